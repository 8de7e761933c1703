/*
 * Opens two dialogs over the test interface and reads the order of the window stack from the top
 * window, the z-indices and, for an always-on-top dialog, from which window takes a tap.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/confirmation_dialog.h"
#include "tests/engine/ui/ui_test_support.h"

namespace engine::test {
namespace {

using WindowStackTest = UiTest;

TEST_F(WindowStackTest, AnAlwaysOnTopWindowStaysAboveWindowsOpenedLater) {
    auto* exit_dialog = add<ConfirmationDialog>();
    exit_dialog->set_always_on_top(true);
    auto* notice = add<AcceptDialog>();
    int notice_confirmations = 0;
    notice->confirmed.connect([&] { ++notice_confirmations; });

    // Opened first, so by opening order alone the notice would end up on top.
    exit_dialog->popup_centered({580, 300});
    notice->popup_centered({400, 200});
    ASSERT_EQ(ui->open_windows().size(), 2u);
    EXPECT_EQ(ui->top_window(), exit_dialog);
    EXPECT_GT(exit_dialog->z_index(), notice->z_index());
    // The notice lies beneath the modal window on top: its button does not take a tap.
    layout();
    tap(notice->ok_button()->global_rect().get_center());
    EXPECT_EQ(notice_confirmations, 0);

    exit_dialog->hide();
    EXPECT_EQ(ui->top_window(), notice);
    // The same tap that counted nothing before now counts one, so the earlier zero came from the
    // dialog above and not from a missed button.
    tap(notice->ok_button()->global_rect().get_center());
    EXPECT_EQ(notice_confirmations, 1);
}

TEST_F(WindowStackTest, OrdinaryWindowsStackInTheOrderTheyOpen) {
    auto* first = add<AcceptDialog>();
    auto* second = add<AcceptDialog>();
    // Opened against the order of creation, so stacking by creation would put the second on top
    // and fail.
    second->popup_centered({300, 200});
    first->popup_centered({300, 200});
    EXPECT_EQ(ui->top_window(), first);
    EXPECT_GT(first->z_index(), second->z_index());
}

}  // namespace
}  // namespace engine::test
