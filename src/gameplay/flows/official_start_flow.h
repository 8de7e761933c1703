#pragma once

#include <cstdint>
#include <string>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/records/json.h"
#include "src/gameplay/flows/online_flow.h"

namespace zenvar {

class GameUI;
class EventHomeScreen;
class OnlineService;
class QuickStartScreen;
class RankedAccessScreen;
class RankedProfileScreen;

// The official-run road from its first step, as the official-run button (and the retry of an
// official result) starts it: the runtime switches, the ranked profile (an incomplete one opens
// the ranked profile form, and the start goes on once it is saved), how the attempt is
// paid (a free attempt, an ad session the server already verified, a rewarded ad or coins),
// the climb's quick start (for coins, as a supporter or for a rewarded ad), then the run
// request; the main controller starts the run from the grant. The rewarded ads themselves are
// the rewarded-ad road's: this road asks for one and takes back the session the server
// verified.
//
// Every start carries the start serial of the moment it began. Backing out of an overlay and
// leaving the event home bump the serial, so an answer that comes back afterwards (a ranked
// access reply, a grant) is dropped instead of reopening an overlay or starting a run from
// whatever screen shows; an attempt the server charged meanwhile stays with the server, and so
// does an ad session verified after the player left: it pays the next attempt. A grant without
// a run id is the failure "official_run_unavailable", never a practice run.
class OfficialStartFlow : public OnlineFlow {
  public:
    static constexpr std::string_view NODE_NAME = "OfficialStartFlow";
    static constexpr int64_t DEFAULT_RANKED_COIN_COST = 300;

    OfficialStartFlow();

    // The official-run button.
    virtual void begin_official_run();
    // The overlays' choices and their ways back.
    void on_ranked_access_selected(const std::string& method);
    void on_quick_start_selected(const std::string& method);
    void cancel_start();
    // The ranked profile form's save, while the form stands in the way of an official start.
    void on_ranked_profile_submitted(const std::string& nickname, const std::string& country_code);
    // The player left the event home: every answer still on its way is dropped.
    void leave_event_home() { ++start_serial_; }
    // Whether the overlays' rewarded-ad choices are served (a rewarded-ad road with ads
    // available); without, such a choice is the error "rewarded_ad_unavailable".
    void set_rewarded_ads_offered(bool offered) { rewarded_ads_offered_ = offered; }
    // A rewarded ad's session the server verified, for the start `serial`: a ranked attempt
    // ("RANKED_RUN") or a quick start ("QUICK_START"). Dropped unless that start is current.
    void use_ad_reward(const std::string& reward_kind, const std::string& session_id,
                       int64_t serial);
    // The start `serial` is the one the player is looking at.
    bool is_start_current(int64_t serial) const { return is_current(serial, active_mode_code()); }

    bool is_requesting_run() const { return requesting_run_; }
    int64_t start_serial() const { return start_serial_; }

    // The grant's looks and reward flags, before the run starts.
    engine::Signal<engine::Json, engine::Json> profile_received;
    // The run to start: seed, official run id, the whole grant as the run context.
    engine::Signal<int64_t, std::string, engine::Json> run_granted;
    // A way back was taken: the event home, with a fresh home state.
    engine::Signal<> home_wanted;
    // A choice to be paid by a rewarded ad: reward kind, reference key, start serial.
    engine::Signal<std::string, std::string, int64_t> rewarded_ad_wanted;

  protected:
    void connect_intents(GameUI& ui) override;

  private:
    engine::Task<void> start(int64_t serial);
    engine::Task<void> continue_ranked_start(int64_t serial);
    engine::Task<void> save_ranked_profile(int64_t serial, std::string nickname,
                                           std::string country_code);
    engine::Task<void> pay_with_coins(int64_t serial);
    engine::Task<void> request_run(int64_t serial, std::string ad_session_id,
                                   std::string quick_start_method,
                                   std::string quick_start_ad_session_id);
    engine::Task<void> load_quick_start_offer(int64_t serial, std::string ad_session_id);
    void offer_quick_start(const engine::Json& offer, std::string ad_session_id,
                           std::string attempt_method);
    // The answer still belongs to the start the player is looking at: no back press or
    // leaving of the event home since, the same event, and no run (a practice run) playing.
    bool is_current(int64_t serial, const std::string& mode_code) const;
    bool is_climb() const;
    std::string active_mode_code() const;
    void show_start_error(std::string_view error_code);
    OnlineService* online() const;
    EventHomeScreen* home_screen() const;
    QuickStartScreen* quick_start_screen() const;
    RankedAccessScreen* ranked_access_screen() const;
    RankedProfileScreen* ranked_profile_screen() const;

    int64_t start_serial_ = 0;
    std::string start_mode_;
    bool requesting_run_ = false;
    // The start serial for which the ranked profile form was opened; -1 when none.
    int64_t profile_form_serial_ = -1;
    std::string pending_ad_session_id_;
    std::string pending_attempt_method_ = "AUTO";
    bool rewarded_ads_offered_ = false;
};

}  // namespace zenvar
