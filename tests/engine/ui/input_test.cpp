/*
 * Drives a small tree of controls with synthetic touches, mouse moves, keys and IME events, then
 * checks the signals, draw modes, text and scroll offsets that result. Signal handlers add to
 * counters or string lists local to a test, so one comparison covers both how often a signal came
 * and in what order. Rects are set by hand where the tap points are literals; where a container
 * decides the place, the tests lay out first and aim at the centre of a global_rect. The text
 * tests share a fixture with one focused-on-demand field, a fake device for the clipboard and a
 * record of text changes.
 */
#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/strings.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/confirmation_dialog.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/option_button.h"
#include "engine/ui/panel.h"
#include "engine/ui/popup_list.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/text_edit.h"
#include "tests/engine/ui/ui_test_support.h"
#include "tests/fixtures/fake_device.h"

namespace engine::test {
namespace {

using InputUiTest = UiTest;

// Sets position and size directly, so the button's rect is known without a layout pass as long as
// the parent does not arrange its children. The rect is in the parent's coordinates.
Button* button_at(Node* parent, const Rect2& rect, const std::string& text = "Go") {
    auto* b = parent->make_child<Button>(text);
    b->set_position(rect.position);
    b->set_size(rect.size);
    return b;
}

// The button spans x 100 to 300 and y 100 to 180, so (150, 140) lies inside it and (400, 140) lies
// outside to the right.
TEST_F(InputUiTest, ButtonPressesOnAReleaseInsideOnly) {
    Button* b = button_at(ui, {100, 100, 200, 80});
    int presses = 0;
    b->pressed.connect([&] { ++presses; });

    tap({150, 140});
    EXPECT_EQ(presses, 1);

    // Pressed inside, released outside: a change of mind.
    touch_down({150, 140});
    EXPECT_TRUE(b->is_held());
    EXPECT_EQ(b->draw_mode(), Button::DrawMode::Pressed);
    drag({400, 140}, {250, 0});
    // The face follows the finger while the touch is still down: leaving the rect shows Normal
    // before any release arrives.
    EXPECT_EQ(b->draw_mode(), Button::DrawMode::Normal);
    touch_up({400, 140});
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(b->is_held());

    // A cancelled release is never a press.
    touch_down({150, 140});
    // This release is inside the button, so the cancelled flag alone must be what keeps the count
    // at 1.
    InputEvent up = InputEvent::touch(0, {150, 140}, false);
    up.set_cancelled();
    send(up);
    EXPECT_EQ(presses, 1);

    b->set_disabled(true);
    tap({150, 140});
    EXPECT_EQ(presses, 1);
    b->set_disabled(false);
    // The count moving from 1 to 2 shows that the tap made while disabled was dropped, not kept
    // for later, and that a mouse click presses as a tap does.
    click({150, 140});
    EXPECT_EQ(presses, 2);
}

TEST_F(InputUiTest, HidingAnAncestorMidPressDropsTheHeldPress) {
    auto* screen = add<Panel>();
    screen->set_size({720, 1280});
    Button* b = button_at(screen, {100, 100, 200, 80});
    int presses = 0;
    b->pressed.connect([&] { ++presses; });

    touch_down({150, 140});
    ASSERT_TRUE(b->is_held());
    // The hold ends when the ancestor hides, without waiting for a release. The panel is shown
    // again before the finger lifts, so the release lands on a visible button and still must not
    // count.
    screen->hide();
    EXPECT_FALSE(b->is_held());
    screen->show();
    EXPECT_EQ(b->draw_mode(), Button::DrawMode::Normal);
    // The release of the press that was lost belongs to no one.
    touch_up({150, 140});
    EXPECT_EQ(presses, 0);
    tap({150, 140});
    EXPECT_EQ(presses, 1);
}

// Six rows of at least 100 px in a 200 px view leave at least 400 px to scroll, so no offset
// expected here is cut by the end of the list.
TEST_F(InputUiTest, DragScrollCancelsTheReleaseOfTheButtonBeneath) {
    auto* scroll = add<ScrollContainer>();
    scroll->set_size({300, 200});
    scroll->set_touch_drag_scroll(true, 3.0);
    auto* list = scroll->make_child<VBoxContainer>();
    std::vector<Button*> buttons;
    int presses = 0;
    for (int i = 0; i < 6; ++i) {
        auto* b = list->make_child<Button>("Row " + std::to_string(i));
        b->set_custom_minimum_size({0, 100});
        b->pressed.connect([&] { ++presses; });
        buttons.push_back(b);
    }
    struct Case {
        double travel;
        int presses;
        double offset;
    };
    // The dead zone is 3 px. A travel of 2 stays below it, so the button is pressed and the list
    // keeps still. A travel of -3 just reaches it: the press is cancelled and the offset becomes
    // 3, so the limit is inclusive and the step that crosses it counts in full. A travel of -40
    // gives 40 by the same rule.
    for (const Case c : {Case{2, 1, 0}, Case{-3, 0, 3}, Case{-40, 0, 40}}) {
        // The list and the counter outlive one case, so both go back to zero before the next
        // gesture.
        scroll->set_v_scroll(0);
        presses = 0;
        touch_down({100, 150});
        drag({100, 150 + c.travel}, {0, c.travel});
        touch_up({100, 150 + c.travel});
        EXPECT_EQ(presses, c.presses) << c.travel;
        EXPECT_EQ(scroll->v_scroll(), c.offset) << c.travel;
    }
}

TEST_F(InputUiTest, SlowTouchDragsScrollInWholePixelsWithoutStalling) {
    auto* scroll = add<ScrollContainer>();
    scroll->set_size({300, 200});
    scroll->set_touch_drag_scroll(true, 3.0);
    auto* list = scroll->make_child<VBoxContainer>();
    // Content of 600 px in a 200 px view gives 400 px of range, far more than this test scrolls.
    list->make_child<Control>()->set_custom_minimum_size({0, 600});
    layout();
    // Steps of 0.4 px: past the dead zone 13 of them move the list 5.2 px.
    touch_down({100, 150});
    Vector2 at{100, 150};
    // Seven steps add up to 2.8 px and stay in the dead zone; the eighth reaches 3.2 and starts
    // the scroll, which leaves steps 8 to 20, 13 in number. Their 5.2 px show as 5. The fraction
    // has to be carried from step to step: rounding 0.4 on its own gives 0 each time and the list
    // would stand still.
    for (int i = 0; i < 20; ++i) {
        at.y -= 0.4;
        drag(at, {0, -0.4});
    }
    touch_up(at);
    EXPECT_EQ(scroll->v_scroll(), 5);
    // Pushing past the top keeps nothing: the first step back moves the list at once.
    touch_down({100, 150});
    // From offset 5 this asks for -5 and stops at 0. If the 5 px of overshoot were remembered, the
    // following 0.6 px would be spent on paying it back; instead they round to an offset of 1.
    drag({100, 160}, {0, 10});
    drag({100, 159.4}, {0, -0.6});
    touch_up({100, 159.4});
    EXPECT_EQ(scroll->v_scroll(), 1);
}

// The cover and the back button are siblings on the same rect, with the cover added later and so
// hit first. Stop keeps the press. Pass hands it to the parent, not to the sibling behind, so
// nobody consumes it. Ignore takes the cover out of the hit test and the button gets the press.
TEST_F(InputUiTest, MouseFiltersDecideWhoSeesAPress) {
    struct Case {
        Control::MouseFilter top;
        bool consumed;
        bool back_pressed;
    };
    const std::vector<Case> cases = {
        {Control::MouseFilter::Stop, true, false},
        {Control::MouseFilter::Pass, false, false},
        {Control::MouseFilter::Ignore, true, true},
    };
    for (const Case& c : cases) {
        auto* holder = add<Control>();
        // The holder must not consume presses itself, or the Pass case would report true.
        holder->set_mouse_filter(Control::MouseFilter::Pass);
        holder->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
        Button* back = button_at(holder, {0, 0, 300, 300});
        auto* cover = holder->make_child<Control>();
        cover->set_position({0, 0});
        cover->set_size({300, 300});
        cover->set_mouse_filter(c.top);
        bool pressed = false;
        back->pressed.connect([&] { pressed = true; });
        EXPECT_EQ(touch_down({50, 50}), c.consumed) << static_cast<int>(c.top);
        touch_up({50, 50});
        EXPECT_EQ(pressed, c.back_pressed) << static_cast<int>(c.top);
        // The handler refers to this iteration's own flag, and a holder left in place would share
        // the screen with the next case, so it leaves the tree here.
        ui->remove_child(holder);
    }
}

TEST_F(InputUiTest, HigherZIndexIsHitFirst) {
    Button* low = button_at(ui, {0, 0, 200, 200}, "low");
    Button* high = button_at(ui, {0, 0, 200, 200}, "high");
    high->set_z_index(-1);  // drawn below the earlier sibling now
    layout();
    EXPECT_EQ(ui->control_at({10, 10}), low);
    // No layout pass follows this change: the next hit test has to honour the new z-index by
    // itself.
    high->set_z_index(1);
    EXPECT_EQ(ui->control_at({10, 10}), high);
}

TEST_F(InputUiTest, HoverComesFromTheMouseOnly) {
    Button* b = button_at(ui, {0, 0, 200, 100});
    int entered = 0;
    b->mouse_entered.connect([&] { ++entered; });
    // The touch uses the same point as the mouse move below, so the kind of pointer is the one
    // difference between no hover and hover.
    touch_down({50, 50});
    touch_up({50, 50});
    EXPECT_FALSE(b->is_hovered());
    mouse_move({50, 50});
    EXPECT_TRUE(b->is_hovered());
    EXPECT_EQ(b->draw_mode(), Button::DrawMode::Hover);
    mouse_move({60, 50});
    mouse_move({500, 500});
    EXPECT_FALSE(b->is_hovered());
    // The move from (50, 50) to (60, 50) stays inside the button and must not count as a second
    // entry.
    EXPECT_EQ(entered, 1);
}

// The device lists the shapes it was given, repeats included, so the expected lists also pin down
// when the device is told.
TEST_F(InputUiTest, TheHoveredControlChoosesTheCursor) {
    zenvar::test::FakeDevice device;
    ui->set_device(&device);
    auto* card = add<Button>("card");
    card->set_position({100, 100});
    card->set_size({200, 100});
    card->set_default_cursor_shape(CursorShape::PointingHand);
    // Sits at the card's origin and covers screen x 100 to 200 and y 100 to 140. The pointer is
    // over it, yet the card's shape must be used.
    auto* label = card->make_child<Label>("over the card");
    label->set_size({100, 40});
    using Shapes = std::vector<CursorShape>;
    mouse_move({150, 110});  // over the label, which ignores the pointer
    EXPECT_EQ(device.cursor_shapes, Shapes{CursorShape::PointingHand});
    // Changing the shape of the hovered card reaches the device at once and gives the first Arrow.
    // Moving off to empty space gives the second.
    card->set_default_cursor_shape(CursorShape::Arrow);
    mouse_move({600, 900});
    EXPECT_EQ(device.cursor_shapes,
              (Shapes{CursorShape::PointingHand, CursorShape::Arrow, CursorShape::Arrow}));
    // The card is no longer hovered, so its new shape must not reach the device and the list stays
    // at three.
    card->set_default_cursor_shape(CursorShape::PointingHand);
    EXPECT_EQ(device.cursor_shapes.size(), 3u);
    // The fake device is local to this test while the UI root belongs to the fixture, so the
    // pointer is cleared before the device goes away.
    ui->set_device(nullptr);
}

TEST_F(InputUiTest, ModalDialogBlocksEverythingBeneathEvenWhilePaused) {
    Button* beneath = button_at(ui, {0, 0, 720, 1280});
    int beneath_presses = 0;
    beneath->pressed.connect([&] { ++beneath_presses; });
    auto* dialog = add<ConfirmationDialog>();
    dialog->set_title("Leave?");
    dialog->set_text("Your run ends here.");
    EXPECT_FALSE(ui->has_open_window());

    tree.set_paused(true);
    dialog->popup_centered({580, 300});
    frame();
    EXPECT_TRUE(ui->has_open_window());
    // The window passed as the argument is left out of the search, so a dialog can ask whether
    // another one is open.
    EXPECT_FALSE(ui->has_open_window(dialog));
    // Centred in 720 x 1280: (720 - 580) / 2 = 70 and (1280 - 300) / 2 = 490.
    EXPECT_EQ(dialog->rect(), Rect2(70, 490, 580, 300));

    // The point is outside the dialog but over the full-screen button. The events count as
    // consumed although no control under the finger acts on them.
    EXPECT_TRUE(touch_down({10, 10}));
    EXPECT_TRUE(touch_up({10, 10}));
    EXPECT_EQ(beneath_presses, 0);

    int canceled = 0;
    dialog->canceled.connect([&] { ++canceled; });
    const Vector2 cancel = dialog->cancel_button()->global_rect().get_center();
    tap(cancel);
    EXPECT_EQ(canceled, 1);
    EXPECT_FALSE(dialog->is_open());
    // The tree is still paused, so this press getting through shows that the dialog did the
    // blocking, not the pause.
    tap({10, 10});
    EXPECT_EQ(beneath_presses, 1);
}

// Listeners may read the dialog's state when confirmed arrives, so it must come before the hide.
// Accepting and closing share the tail "hidden, visibility" and differ in the first signal.
TEST_F(InputUiTest, ConfirmedReachesListenersBeforeTheDialogIsHidden) {
    auto* dialog = add<ConfirmationDialog>();
    std::vector<std::string> order;
    dialog->confirmed.connect([&] {
        order.push_back(dialog->is_visible() ? "confirmed while open" : "confirmed after hide");
    });
    dialog->window_hidden.connect([&] { order.push_back("hidden"); });
    dialog->visibility_changed.connect([&] { order.push_back("visibility"); });
    dialog->canceled.connect([&] { order.push_back("canceled"); });
    dialog->popup_centered();
    // Drops whatever opening the dialog has recorded, so the comparison covers closing alone.
    order.clear();
    tap(dialog->ok_button()->global_rect().get_center());
    EXPECT_EQ(order, (std::vector<std::string>{"confirmed while open", "hidden", "visibility"}));

    dialog->popup_centered();
    order.clear();
    dialog->request_close();
    EXPECT_EQ(order, (std::vector<std::string>{"canceled", "hidden", "visibility"}));
}

TEST_F(InputUiTest, OptionListOpensAboveADialogAndPicksAnItem) {
    auto* dialog = add<ConfirmationDialog>();
    auto* choice = dialog->content_column()->make_child<OptionButton>();
    choice->set_custom_minimum_size({300, 60});
    for (const char* text : {"Bug", "Account", "Payment", "Other"}) {
        choice->add_item(text);
    }
    choice->set_item_metadata(2, "PAYMENT");
    std::vector<int> picked;
    choice->item_selected.connect([&](int index) { picked.push_back(index); });
    dialog->popup_centered({560, 330});
    layout();
    // Adding items to an empty list leaves the first one selected.
    EXPECT_EQ(choice->selected(), 0);

    tap(choice->global_rect().get_center());
    PopupList* list = choice->popup_list();
    ASSERT_TRUE(list->is_open());
    EXPECT_EQ(ui->top_window(), list);
    // The list has to be drawn and hit above the dialog that contains its button, or its items
    // could not be tapped.
    EXPECT_GT(list->z_index(), dialog->z_index());

    tap(list->item_button(2)->global_rect().get_center());
    EXPECT_EQ(picked, std::vector<int>{2});
    EXPECT_EQ(choice->selected_metadata(), "PAYMENT");
    EXPECT_EQ(choice->text(), "Payment");
    EXPECT_FALSE(list->is_open());
    EXPECT_TRUE(dialog->is_open());

    // A press outside the open list closes only the list.
    tap(choice->global_rect().get_center());
    ASSERT_TRUE(list->is_open());
    // The point is outside the list and also outside the dialog, yet the press closes one window
    // only, and no item is reported as picked.
    tap({5, 5});
    EXPECT_FALSE(list->is_open());
    EXPECT_TRUE(dialog->is_open());
    EXPECT_EQ(picked.size(), 1u);

    choice->set_disabled(true);
    tap(choice->global_rect().get_center());
    EXPECT_FALSE(list->is_open());
}

TEST_F(InputUiTest, CheckBoxReportsToggles) {
    auto* check = add<CheckBox>("Sound");
    check->set_position({0, 0});
    std::vector<bool> states;
    check->toggled.connect([&](bool on) { states.push_back(on); });
    // Gives the check box its size, which the tap points below are worked out from.
    layout();
    tap({10, check->size().y / 2});
    tap({10, check->size().y / 2});
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
}

// Fixture with one field at a known rect, so (100, 80) is inside it and (600, 900) is not.
class TextEntryTest : public UiTest {
  protected:
    void SetUp() override {
        // Runs first because the UI root used on the next lines comes from the base fixture.
        UiTest::SetUp();
        ui->set_device(&device);
        field = add<LineEdit>();
        field->set_position({50, 50});
        field->set_size({300, 60});
        field->text_changed.connect([this](const std::string& t) { changes.push_back(t); });
        layout();
    }

    zenvar::test::FakeDevice device;
    LineEdit* field = nullptr;
    // One entry for each text_changed signal, holding the text it carried.
    std::vector<std::string> changes;
};

TEST_F(TextEntryTest, FocusShowsTheSoftKeyboardUntilAPressElsewhere) {
    EXPECT_FALSE(keyboard.is_shown());
    tap({100, 80});
    EXPECT_TRUE(field->has_focus());
    EXPECT_TRUE(keyboard.is_shown());
    EXPECT_EQ(keyboard.last_rect, field->global_rect());
    tap({600, 900});
    EXPECT_FALSE(field->has_focus());
    EXPECT_FALSE(keyboard.is_shown());

    field->grab_focus();
    EXPECT_TRUE(keyboard.is_shown());
    // Hiding a focused field must drop the focus too, and the keyboard goes with it.
    field->hide();
    EXPECT_FALSE(field->has_focus());
    EXPECT_FALSE(keyboard.is_shown());
}

// The limit counts code points, not bytes: a Hangul syllable takes three bytes in UTF-8 and counts
// as one.
TEST_F(TextEntryTest, TypingKeepsTheCodePointLimit) {
    field->set_max_length(5);
    field->grab_focus();
    type_text("한국");
    // Two code points plus these four make six, so the last is cut and the rest is kept. At the
    // limit, the "!" that follows changes nothing and sends no signal.
    type_text("어텍스트");
    EXPECT_EQ(field->text(), "한국어텍스");
    type_text("!");
    EXPECT_EQ(changes, (std::vector<std::string>{"한국", "한국어텍스"}));
    key(SDLK_BACKSPACE);
    EXPECT_EQ(field->text(), "한국어텍");
    key(SDLK_HOME);
    // Four code points remain after the backspace, so the emoji fits as the fifth. It goes in at
    // the start, and the caret moves by one.
    type_text("🙂");
    EXPECT_EQ(field->text(), "🙂한국어텍");
    EXPECT_EQ(field->caret_column(), 1u);
    // set_text is not an edit by the user.
    changes.clear();
    field->set_text("abcdefgh");
    EXPECT_EQ(field->text(), "abcde");
    EXPECT_TRUE(changes.empty());
}

TEST_F(TextEntryTest, PasteInsertsClipboardTextOnOneLine) {
    device.set_clipboard_text("CODE\n1234");
    field->grab_focus();
    type_text("x");
    // A one-line field turns the line break in the clipboard into a space.
    key(SDLK_v, KMOD_LCTRL);
    EXPECT_EQ(field->text(), "xCODE 1234");
    field->set_max_length(6);
    field->set_text("");
    // The nine characters on the clipboard are cut to six, and the signal carries the text after
    // the cut.
    field->paste();
    EXPECT_EQ(field->text(), "CODE 1");
    EXPECT_EQ(changes.back(), "CODE 1");
}

TEST_F(TextEntryTest, ImeCompositionShowsUntilCommitted) {
    field->grab_focus();
    // A composition is kept apart from the text: a newer one replaces it, and committed text
    // clears it. Until then no change is reported.
    send(InputEvent::text_editing("ㅎ", 1, 0));
    EXPECT_EQ(field->ime_composition(), "ㅎ");
    send(InputEvent::text_editing("하", 1, 0));
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(changes.empty());
    type_text("한");
    EXPECT_EQ(field->ime_composition(), "");
    EXPECT_EQ(field->text(), "한");
    EXPECT_EQ(changes, std::vector<std::string>{"한"});
    // Without focus the field takes no text.
    field->release_focus();
    type_text("x");
    EXPECT_EQ(field->text(), "한");
}

TEST_F(TextEntryTest, TheSoftKeyboardFollowsAFocusedFieldMadeReadOnlyAndEditableAgain) {
    auto* area = add<TextEdit>();
    area->set_position({0, 200});
    area->set_size({400, 200});
    layout();
    for (TextField* f : std::vector<TextField*>{field, area}) {
        f->grab_focus();
        ASSERT_TRUE(keyboard.is_shown());
        // The field keeps its focus while read-only, which is why making it editable again brings
        // the keyboard back without a new grab_focus.
        f->set_editable(false);
        EXPECT_FALSE(keyboard.is_shown());
        f->set_editable(true);
        EXPECT_TRUE(keyboard.is_shown());
        EXPECT_EQ(keyboard.last_rect, f->global_rect());
    }
}

TEST_F(TextEntryTest, EnterSubmitsAndCanConfirmADialog) {
    auto* dialog = add<AcceptDialog>();
    auto* code = dialog->content_column()->make_child<LineEdit>();
    // Links Enter in this field to the dialog's confirmation; the field still sends its own
    // text_submitted.
    dialog->register_text_enter(code);
    std::vector<std::string> submitted;
    code->text_submitted.connect([&](const std::string& t) { submitted.push_back(t); });
    int confirmed = 0;
    dialog->confirmed.connect([&] { ++confirmed; });
    dialog->popup_centered({500, 300});
    layout();
    tap(code->global_rect().get_center());
    ASSERT_TRUE(code->has_focus());
    type_text("ABC");
    key(SDLK_RETURN);
    EXPECT_EQ(submitted, std::vector<std::string>{"ABC"});
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(dialog->is_open());
    EXPECT_FALSE(keyboard.is_shown());
}

TEST_F(TextEntryTest, LongTextScrollsToKeepTheCaretInView) {
    field->grab_focus();
    // Sixty wide letters do not fit in 300 px, so the view has to move to show the caret at the
    // end.
    type_text(std::string(60, 'W'));
    EXPECT_GT(field->scroll_offset(), 0.0);
    key(SDLK_HOME);
    EXPECT_EQ(field->scroll_offset(), 0.0);
}

TEST_F(TextEntryTest, AShortTextSetBeforeTheFieldHasItsWidthShowsFromItsStart) {
    auto* dialog = ui->make_child<AcceptDialog>();
    auto* code = dialog->content_column()->make_child<LineEdit>();
    // The text is set before any layout. An offset worked out for a field with no width must not
    // survive once the real width is known.
    code->set_text("ABC");
    dialog->popup_centered({500, 300});
    layout();
    EXPECT_EQ(code->scroll_offset(), 0.0);
}

TEST_F(TextEntryTest, MultiLineFieldReportsEveryEditAndTakesSetTextFromItsHandler) {
    auto* area = add<TextEdit>();
    area->set_position({0, 200});
    area->set_size({400, 200});
    int calls = 0;
    area->text_changed.connect([&] {
        ++calls;
        // Counts code points, since "ö" takes two bytes. The call to set_text inside the handler
        // sends no signal of its own, so the handler does not run again.
        if (utf8_length(area->text()) > 10) {
            area->set_text(utf8_prefix(area->text(), 10));
        }
    });
    layout();
    tap({100, 300});
    ASSERT_TRUE(area->has_focus());
    type_text("hello");
    key(SDLK_RETURN);
    EXPECT_EQ(area->text(), "hello\n");
    device.set_clipboard_text("wörld and more");
    key(SDLK_v, KMOD_LCTRL);
    EXPECT_EQ(area->text(), "hello\nwörl");
    // One call each for the typed word, Enter and the paste. The paste brings the text from 6 to
    // 20 code points, and the handler cuts it to 10.
    EXPECT_EQ(calls, 3);
    // The caret is pulled back to the end of the shortened text. It is counted from the start of
    // the text, not of the line, where it would be 4.
    EXPECT_EQ(area->caret_column(), 10u);
    key(SDLK_BACKSPACE);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(area->text(), "hello\nwör");
}

}  // namespace
}  // namespace engine::test
