#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/io/paths.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_library.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "src/services/record_service.h"
#include "src/ui/game_ui.h"
#include "src/ui/screens/event_home_screen.h"
#include "src/ui/screens/hud_screen.h"
#include "src/ui/screens/result_card_screen.h"
#include "src/ui/screens/world_hub_screen.h"
#include "tests/ui/game_ui_test_support.h"

namespace zenvar::test {

// The interface as the game builds it, with all its screens, over the packaged texts and
// images; the personal bests come from a RecordService in the test's folder.
class ScreenTest : public GameUiTest {
  protected:
    void SetUp() override {
        GameUiTest::SetUp();
        tree.add_service(
            std::make_unique<engine::TextureLibrary>(engine::Paths::default_data_dir()));
        records = tree.add_service(
            std::make_unique<RecordService>(engine::Paths(dir.path(), ZENVAR_SOURCE_DIR), &clock));
    }

    std::string translations_file() override {
        return std::string(ZENVAR_SOURCE_DIR) + "/localization/translations.json";
    }

    GameUI* start_screens(bool has_display = false) {
        GameUI::Config config;
        config.preferences_file = dir.file("zenvar_preferences.cfg");
        config.has_display = has_display;
        ui = tree.root()->make_child<GameUI>(config);
        ui->set_viewport_size({720, 1280});
        frame();
        return ui;
    }

    // The four screens the game builds, as the main controller reaches them.
    WorldHubScreen* hub_screen() const { return ui->screen_as<WorldHubScreen>(); }
    EventHomeScreen* home_screen() const { return ui->screen_as<EventHomeScreen>(); }
    HudScreen* hud_screen() const { return ui->screen_as<HudScreen>(); }
    ResultCardScreen* result_card() const { return ui->screen_as<ResultCardScreen>(); }

    // The text of a key in the active language, as the screens look it up.
    std::string t(std::string_view key, const std::vector<engine::FormatValue>& values = {}) {
        return texts->text(key, values);
    }

    // Draws the whole tree and keeps it as a PNG among the test artefacts.
    void screenshot(const std::string& file) { render(file); }

    RecordService* records = nullptr;
};

}  // namespace zenvar::test
