#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input_event.h"
#include "engine/input/input_router.h"
#include "engine/io/file_io.h"
#include "engine/platform/memory_secure_store.h"
#include "engine/platform/platform_services.h"
#include "engine/render/renderer.h"
#include "engine/render/text_server.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "src/services/localization_service.h"
#include "src/ui/game_ui.h"
#include "src/ui/mode_definitions.h"
#include "src/ui/ui_screen.h"
#include "tests/engine/io/temp_dir.h"
#include "tests/fixtures/fake_device.h"

namespace zenvar::test {

// A screen that records what the shell asks of it and carries one button.
class RecordingScreen : public UiScreen {
  public:
    RecordingScreen(GameUI& ui, ScreenId id, std::vector<std::string>* log = nullptr)
        : UiScreen(ui, id), log_(log) {
        button = make_child<engine::Button>("Action");
        button->set_anchors_and_offsets_preset(engine::LayoutPreset::Center);
        button->set_custom_minimum_size({200, 80});
        button->set_grow_direction(engine::GrowDirection::Both, engine::GrowDirection::Both);
        button->pressed.connect([this] { ++presses; });
    }

    void apply_active_mode(const ModeDefinition& mode) override {
        modes_applied.emplace_back(mode.code);
    }
    void refresh_after_locale_change() override {
        ++locale_refreshes;
        if (log_ != nullptr) {
            log_->push_back(name());
        }
    }

    engine::Button* button = nullptr;
    int presses = 0;
    int locale_refreshes = 0;
    std::vector<std::string> modes_applied;

  private:
    std::vector<std::string>* log_;
};

// A heads-up display stand-in: touches pass through it to the game, except on its end-run
// button in the top-right corner, whose press opens the end-run "dialog".
class FakeHud : public RecordingScreen, public EndRunControl {
  public:
    explicit FakeHud(GameUI& ui) : RecordingScreen(ui, ScreenId::Hud) {
        set_mouse_filter(MouseFilter::Ignore);
        end_run = make_child<engine::Button>("EndRun");
        end_run->set_anchors_and_offsets_preset(engine::LayoutPreset::TopRight);
        end_run->set_custom_minimum_size({96, 96});
        end_run->set_grow_direction(engine::GrowDirection::Begin, engine::GrowDirection::End);
        end_run->pressed.connect([this] { open_end_run(); });
    }

    engine::Control* end_run_button() const override { return end_run; }
    bool is_end_run_active() const override { return end_run_active; }
    void open_end_run() override {
        if (end_run_active) {
            return;
        }
        end_run_active = true;
        ++end_run_opened;
    }

    engine::Button* end_run = nullptr;
    bool end_run_active = false;
    int end_run_opened = 0;
};

inline const char* const TEST_TRANSLATIONS = R"({
  "EXIT_GAME": {"en": "Leave the game?", "ko": "게임을 종료할까요?"},
  "EXIT_GAME_CONFIRM": {"en": "Your progress on this device is kept.",
                        "ko": "이 기기의 기록은 그대로 남습니다."},
  "END_RUN": {"en": "End", "ko": "종료"},
  "CLOSE": {"en": "Close", "ko": "닫기"},
  "REIGN": {"en": "Reign %s", "ko": "재위 %s"},
  "SOUND_ON": {"en": "Sound on", "ko": "소리 켬"},
  "SOUND_OFF": {"en": "Sound off", "ko": "소리 끔"},
  "HAPTICS_ON": {"en": "Haptics on", "ko": "진동 켬"},
  "HAPTICS_OFF": {"en": "Haptics off", "ko": "진동 끔"}
})";

// A scene tree as the game has it around the interface: text, input routing, the platform
// with a recording device, and the texts service over a small table. The interface itself is
// added by start_ui, without a display unless asked (no splash then).
class GameUiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        text_server = tree.add_service(
            std::make_unique<engine::TextServer>(engine::TextServer::default_fonts_dir()));
        ASSERT_NE(text_server, nullptr);
        ASSERT_TRUE(text_server->load().ok);
        router = tree.add_service(std::make_unique<engine::InputRouter>());
        auto fake = std::make_unique<FakeDevice>();
        device = fake.get();
        platform = tree.add_service(std::make_unique<engine::PlatformServices>(
            engine::OsInfo{}, std::move(fake), std::make_unique<engine::MemorySecureStore>()));
        LocalizationService::Config texts_config;
        texts_config.translations_file = translations_file();
        texts_config.preferences_file = dir.file("zenvarup_preferences.cfg");
        texts_config.device_locale = "en";
        texts = tree.add_service(std::make_unique<LocalizationService>(texts_config));
        ASSERT_NE(texts, nullptr);
    }

    // The texts the interface shows: a small table of the test's own by default.
    virtual std::string translations_file() {
        const std::string table = dir.file("translations.json");
        EXPECT_TRUE(engine::atomic_write(table, TEST_TRANSLATIONS).ok);
        return table;
    }

    GameUI* start_ui(bool has_display = false) {
        GameUI::Config config;
        config.preferences_file = dir.file("zenvar_preferences.cfg");
        config.has_display = has_display;
        config.build_screens = false;
        ui = tree.root()->make_child<GameUI>(config);
        ui->set_viewport_size({720, 1280});
        return ui;
    }

    template <class T, class... A>
    T* install(A&&... args) {
        return ui->install_screen(std::make_unique<T>(*ui, std::forward<A>(args)...));
    }

    // Draws the whole tree on a 720 x 1280 software surface, keeps it as a PNG among the test
    // artefacts and hands it back for pixel checks (null when it could not be drawn).
    std::shared_ptr<engine::Texture> render(const std::string& file) {
        ui->update_layout();
        auto renderer = engine::Renderer::create_software(720, 1280, text_server);
        EXPECT_NE(renderer, nullptr);
        if (renderer == nullptr) {
            return nullptr;
        }
        renderer->draw_tree(tree);
        auto image = renderer->read_pixels();
        EXPECT_NE(image, nullptr);
        if (image != nullptr) {
            EXPECT_TRUE(image->save_png(std::string(ZENVAR_TEST_ARTIFACTS) + "/" + file).ok);
        }
        return image;
    }

    void frame() { tree.step(1.0 / 60.0); }
    // Frames of 1/60 s with the clock moving along, as the game runs them.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock.advance_us(16667);
            frame();
        }
    }

    bool send(engine::InputEvent event) {
        ui->update_layout();
        return router->dispatch(event);
    }
    bool back() { return send(engine::InputEvent::back()); }
    bool touch_down(engine::Vector2 p) { return send(engine::InputEvent::touch(0, p, true)); }
    bool touch_up(engine::Vector2 p) { return send(engine::InputEvent::touch(0, p, false)); }
    void tap(engine::Vector2 p) {
        touch_down(p);
        touch_up(p);
    }
    void tap(const engine::Control* control) {
        ui->update_layout();
        tap(control->global_rect().get_center());
    }
    void click(const engine::Control* control) {
        ui->update_layout();
        const engine::Vector2 p = control->global_rect().get_center();
        using Mouse = engine::InputEvent::MouseButtonIndex;
        send(engine::InputEvent::mouse_button(Mouse::Left, p, true));
        send(engine::InputEvent::mouse_button(Mouse::Left, p, false));
    }

    engine::test::TempDir dir;
    engine::ManualClock clock;
    engine::SceneTree tree{clock};
    engine::TextServer* text_server = nullptr;
    engine::InputRouter* router = nullptr;
    engine::PlatformServices* platform = nullptr;
    FakeDevice* device = nullptr;
    LocalizationService* texts = nullptr;
    GameUI* ui = nullptr;
};

}  // namespace zenvar::test
