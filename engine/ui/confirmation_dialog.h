#pragma once

#include <string>

#include "engine/ui/accept_dialog.h"

namespace engine {

// A dialog with a cancel button before the confirm button. Cancelling emits `canceled`, then
// hides the dialog.
class ConfirmationDialog : public AcceptDialog {
  public:
    explicit ConfirmationDialog(std::string name = "");

    Button* cancel_button() const { return cancel_; }
    void set_cancel_button_text(std::string text);
    void cancel();

  private:
    Button* cancel_ = nullptr;
};

}  // namespace engine
