/*
 * Adds a cancel button to the confirm dialog, with its own path that emits `canceled` and then
 * hides.
 */
#include "engine/ui/confirmation_dialog.h"

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"

namespace engine {

ConfirmationDialog::ConfirmationDialog(std::string name) : AcceptDialog(std::move(name)) {
    cancel_ = button_row()->make_child<Button>("Cancel", "Cancel");
    button_row()->move_child(cancel_, 0);
    cancel_->pressed.connect([this] { cancel(); });
}

void ConfirmationDialog::set_cancel_button_text(std::string text) {
    cancel_->set_text(std::move(text));
}

// Unlike request_close(), this does not emit `close_requested`. A hidden dialog ignores the call.
void ConfirmationDialog::cancel() {
    if (!is_visible()) {
        return;
    }
    canceled.emit();
    hide();
}

}  // namespace engine
