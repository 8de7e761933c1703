#pragma once

#include <string>

#include "engine/core/task.h"
#include "src/services/response.h"

namespace zenvar {

class OnlineService;

// The home and live operations' road: the home state, the news (live operations and
// announcements) and the rewards around them (attendance, coupons, reward mails and rewarded-ad
// sessions).
class LiveOpsClient {
  public:
    explicit LiveOpsClient(OnlineService& session) : session_(&session) {}

    // Keeps the reply as the last home state, takes its switches and profile fields; a reply
    // for an event that is no longer active answers 0 "stale_mode_response" and changes nothing.
    engine::Task<Response> fetch_home_state();
    // Another event's home state for the hub's cards; changes nothing.
    engine::Task<Response> fetch_home_state_for_mode(std::string mode_code);
    engine::Task<Response> fetch_live_operations();
    engine::Task<Response> mark_announcement_seen(std::string announcement_id);
    engine::Task<Response> claim_attendance();
    engine::Task<Response> redeem_coupon(std::string code);
    engine::Task<Response> claim_reward_mail(std::string mail_id);
    // Refused with 503 and the runtime error while ads are closed.
    engine::Task<Response> create_ad_reward_session(std::string reward_kind,
                                                    std::string reference_key);
    engine::Task<Response> fetch_ad_reward_session(std::string session_id);

  private:
    OnlineService* session_;
};

}  // namespace zenvar
