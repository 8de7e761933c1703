#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/task.h"
#include "engine/records/json.h"
#include "src/gameplay/flows/online_flow.h"
#include "src/services/share_service.h"

namespace zenvar {

class GameUI;
class UiScreen;

// Shares a record card: draws the card image of the screen's share data off screen, waits
// for it, and hands it with its caption to the share service; the screen then says whether
// the share sheet took it, the caption was copied, or why nothing was shared. One share at a
// time; when the screen no longer shows what the card was made from once the image is
// ready, the share is dropped.
class RecordShareFlow : public OnlineFlow {
  public:
    static constexpr std::string_view NODE_NAME = "RecordShareFlow";
    // The title of the share sheet.
    static constexpr std::string_view TITLE_KEY = "SHARE_RECORD_CARD";
    static constexpr std::string_view CARD_RENDER_FAILED = "share_card_render_failed";

    // `user_data_dir` holds the share cards folder; `studio_host` is printed on every card.
    RecordShareFlow(std::string user_data_dir, std::string studio_host);

    // The verified result card's share button: its caption and card, while the card still
    // shows the same verdict.
    void share_verified_result();
    // The public profile's share button: its caption and card, while the profile screen still
    // shows the same profile.
    void share_public_profile();

  protected:
    void connect_intents(GameUI& ui) override;

  private:
    using Present = std::function<void(const ShareService::Result&)>;

    engine::Task<void> share(Request request, engine::NodeRef<UiScreen> host, engine::Json data,
                             std::string caption, Present present);
    ShareService::Environment environment() const;

    std::string user_data_dir_;
    std::string studio_host_;
};

}  // namespace zenvar
