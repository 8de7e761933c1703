#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/records/json.h"
#include "engine/ui/confirmation_dialog.h"

namespace zenvar {

class GameUI;

// The question before a showcase's or a public profile's link leaves the game: it names the
// host the address itself leads to (never a host named beside it) and opens the address in the
// device's browser only when the player confirms. Only an address that passes the link check
// (https, no user-info, a plain host name) is ever offered or opened.
class ExternalLinkDialog : public engine::ConfirmationDialog {
  public:
    static constexpr engine::Vector2 SIZE_PX{590.0, 300.0};

    explicit ExternalLinkDialog(GameUI& ui);

    // Opens the question for link data ({externalUrl, hostname}). False, and nothing opens,
    // when the address is empty or fails the link check.
    bool show_link(const engine::Json& link_data);
    // The address waiting for the player's answer; empty when none.
    const std::string& pending_url() const { return pending_url_; }
    // The host the question names.
    const std::string& shown_host() const { return shown_host_; }

    // The message carries the host: renewed after a language change.
    void refresh_localization();

  private:
    void open_pending();

    GameUI& ui_;
    std::string pending_url_;
    std::string shown_host_;
};

}  // namespace zenvar
