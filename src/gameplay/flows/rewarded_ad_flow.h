#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "src/gameplay/flows/online_flow.h"

namespace zenvar {

class GameUI;
class MonetizationService;
class OnlineService;
class ResultCardScreen;
struct Response;

// The rewarded-ad road: a ranked attempt, a climb's quick start, a finished run's coins
// doubled, or a free cosmetic, each paid for by one watched ad. The game server grants the
// reward, never the device: the flow opens an ad reward session on the server, shows the ad
// with the session's server-side verification values (the ad network confirms the view to the
// server directly), then asks the server a bounded number of times whether the session is
// verified. Only a verified session is used. A session the server verifies after the flow gave
// up stays with the server: the next ranked access names it, and the next session opened for
// the same reward answers "verified" at once.
//
// One reward at a time. Every wait is followed by the reward's own check that it still
// belongs to what the player sees: the official start it was asked for (the start serial),
// the result card of its run, or the shop; a reward whose check fails is dropped.
class RewardedAdFlow : public OnlineFlow {
  public:
    static constexpr std::string_view NODE_NAME = "RewardedAdFlow";
    static constexpr int VERIFICATION_CHECKS = 12;
    static constexpr double VERIFICATION_INTERVAL_S = 0.5;

    static constexpr std::string_view RANKED_RUN = "RANKED_RUN";
    static constexpr std::string_view QUICK_START = "QUICK_START";
    static constexpr std::string_view DOUBLE_RUN_COIN = "DOUBLE_RUN_COIN";
    static constexpr std::string_view FREE_COSMETIC = "FREE_COSMETIC";

    static constexpr std::string_view REWARDED_AD_UNAVAILABLE = "rewarded_ad_unavailable";
    static constexpr std::string_view REWARD_NOT_COMPLETED = "reward_not_completed";
    static constexpr std::string_view REWARD_SERVER_PENDING = "reward_server_pending";
    static constexpr std::string_view VERIFIED_STATUS = "verified";

    RewardedAdFlow();

    // A ranked attempt ("RANKED_RUN", the event's code) or a quick start ("QUICK_START",
    // "UP") for the official start `start_serial`; `still_expected` tells whether the player
    // is still on that start. The verified session goes out through `official_reward_verified`.
    void begin_official_reward(std::string reward_kind, std::string reference_key,
                               int64_t start_serial, StaleReplyGuard::Expectation still_expected);
    // The result card's double-coin button, for the run shown there.
    void on_rewarded_coin_pressed(std::string run_id);
    // A rewarded item's watch button in the shop.
    void on_rewarded_cosmetic_pressed(std::string cosmetic_id);
    // The advertising service's end of the ad.
    void on_rewarded_ad_finished(bool client_completed, std::string error_code);

    // A reward flow is under way (its session being opened, its ad showing or verified).
    bool has_active_reward() const { return is_in_flight() || !active_session_id_.empty(); }

    // The server verified an official reward's session: the start may use it.
    engine::Signal<std::string, std::string, int64_t>
        official_reward_verified;  // reward_kind, session_id, start_serial
    // The server credited coins or a cosmetic: what shows them wants refreshing.
    engine::Signal<std::string> reward_granted;  // reward_kind

  protected:
    void connect_intents(GameUI& ui) override;

  private:
    struct Reward {
        std::string kind;
        std::string reference_key;
        int64_t start_serial = -1;
        StaleReplyGuard::Expectation still_expected;
    };

    void begin(Reward reward);
    engine::Task<void> open_and_show(Reward reward);
    engine::Task<void> verify(Reward reward, std::string session_id, bool client_completed,
                              std::string error_code);
    void use_verified(const Reward& reward, const std::string& session_id);
    void show_pending(const Reward& reward);
    void show_failure(const Reward& reward, std::string_view error_code);
    void clear_active_reward();
    bool is_official(const Reward& reward) const;
    OnlineService* online() const;
    MonetizationService* ads() const;
    ResultCardScreen* result_card() const;

    // The reward whose ad shows or is being verified; no session id while none.
    Reward active_reward_;
    std::string active_session_id_;
};

}  // namespace zenvar
