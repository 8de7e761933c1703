#pragma once

#include <string_view>

#include "engine/core/math.h"
#include "engine/ui/confirmation_dialog.h"

namespace zenvar {

// The modal question whether to leave the game, opened and closed by the system back
// request; it stays on top of every other dialog. Confirming emits `confirmed` (the interface then
// quits); cancelling only closes it. Its texts are remembered text keys, so the interface's
// re-texting reaches them.
class AppExitDialog : public engine::ConfirmationDialog {
  public:
    static constexpr engine::Vector2 SIZE_PX{580.0, 300.0};
    static constexpr engine::Vector2 BUTTON_MIN_SIZE_PX{220.0, 66.0};
    static constexpr int TITLE_FONT_SIZE = 23;
    static constexpr int MESSAGE_FONT_SIZE = 21;
    static constexpr int BUTTON_FONT_SIZE = 22;
    static constexpr std::string_view TITLE_KEY = "EXIT_GAME";
    static constexpr std::string_view MESSAGE_KEY = "EXIT_GAME_CONFIRM";
    // The same key as the end-run dialog's confirm button.
    static constexpr std::string_view CONFIRM_KEY = "END_RUN";
    static constexpr std::string_view CANCEL_KEY = "CLOSE";

    AppExitDialog();

    // Closes the dialog when it is open, else opens it centred.
    void toggle();
};

}  // namespace zenvar
