#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input_event.h"
#include "engine/input/input_router.h"
#include "engine/render/text_server.h"
#include "engine/ui/soft_keyboard.h"
#include "engine/ui/ui_root.h"

namespace engine::test {

// Records the soft keyboard's state changes.
class RecordingKeyboard : public SoftKeyboard {
  public:
    void show(const Rect2& caret_rect) override {
        shown_ = true;
        last_rect = caret_rect;
        ++show_calls;
    }
    void hide() override {
        shown_ = false;
        ++hide_calls;
    }
    bool is_shown() const override { return shown_; }

    Rect2 last_rect;
    int show_calls = 0;
    int hide_calls = 0;

  private:
    bool shown_ = false;
};

// A scene tree with the text server, the input router and a 720 x 1280 interface layer.
// Input goes through the router's stages as it does in the game.
class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        text = tree.add_service(std::make_unique<TextServer>(TextServer::default_fonts_dir()));
        ASSERT_NE(text, nullptr);
        ASSERT_TRUE(text->load().ok);
        router = tree.add_service(std::make_unique<InputRouter>());
        ui = tree.root()->make_child<UiRoot>();
        ui->set_viewport_size({720, 1280});
        ui->set_soft_keyboard(&keyboard);
    }

    template <class T, class... A>
    T* add(A&&... args) {
        return ui->make_child<T>(std::forward<A>(args)...);
    }

    void layout() { ui->update_layout(); }
    // One frame, as the game runs it (layout happens in the deferred calls).
    void frame() { tree.step(1.0 / 60.0); }

    bool send(InputEvent event) {
        layout();
        return router->dispatch(event);
    }
    bool touch_down(Vector2 p, int index = 0) { return send(InputEvent::touch(index, p, true)); }
    bool touch_up(Vector2 p, int index = 0) { return send(InputEvent::touch(index, p, false)); }
    bool drag(Vector2 p, Vector2 relative, int index = 0) {
        return send(InputEvent::drag(index, p, relative));
    }
    void tap(Vector2 p) {
        touch_down(p);
        touch_up(p);
    }
    bool mouse_move(Vector2 p) { return send(InputEvent::mouse_motion(p, {}, 0)); }
    bool click(Vector2 p) {
        send(InputEvent::mouse_button(InputEvent::MouseButtonIndex::Left, p, true));
        return send(InputEvent::mouse_button(InputEvent::MouseButtonIndex::Left, p, false));
    }
    bool key(int32_t keycode, uint16_t modifiers = 0) {
        return send(InputEvent::key(keycode, true, false, modifiers));
    }
    bool type_text(const std::string& s) { return send(InputEvent::text_input(s)); }

    // Declared before the tree, which refers to them until it is destroyed.
    RecordingKeyboard keyboard;
    ManualClock clock;
    SceneTree tree{clock};
    TextServer* text = nullptr;
    InputRouter* router = nullptr;
    UiRoot* ui = nullptr;
};

}  // namespace engine::test
