#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/signal.h"

namespace engine {
class PlatformServices;
class ProjectSettings;
class RewardedAdsPlugin;
class SceneTreeTimer;
}  // namespace engine

namespace zenvar {

// The advertising service, started with the game: asks for the player's advertising consent,
// starts the ad network under a watchdog and plays rewarded ads. Each rewarded ad carries the
// server-side verification values of a reward session the game server opened beforehand, so
// the reward is granted by the game server once the ad network confirms the view to it; this
// service only reports whether the viewer earned the reward. Ads never hold up play: any
// failure leaves ads unavailable for the launch, and each misconfiguration is logged once.
//
// The advertising plugin comes from the platform services; on the desktop there is none, the
// system is neither Android nor iOS, and ads are never available.
class MonetizationService : public engine::Node {
  public:
    static constexpr std::string_view SERVICE_NAME = "MonetizationService";

    // Provider status values.
    static constexpr std::string_view STATUS_NOT_INITIALIZED = "not_initialized";
    static constexpr std::string_view STATUS_UNSUPPORTED_PLATFORM = "unsupported_platform";
    static constexpr std::string_view STATUS_CONFIGURATION_ERROR = "configuration_error";
    static constexpr std::string_view STATUS_PLUGIN_UNAVAILABLE = "plugin_unavailable";
    static constexpr std::string_view STATUS_WRAPPER_UNAVAILABLE = "wrapper_unavailable";
    static constexpr std::string_view STATUS_CONSENT_PENDING = "consent_pending";
    static constexpr std::string_view STATUS_INITIALIZE_UNAVAILABLE = "initialize_unavailable";
    static constexpr std::string_view STATUS_INITIALIZING = "initializing";
    static constexpr std::string_view STATUS_READY = "ready";
    static constexpr std::string_view STATUS_CONSENT_FAILED = "consent_failed";
    static constexpr std::string_view STATUS_INITIALIZATION_TIMEOUT = "initialization_timeout";
    static constexpr std::string_view STATUS_REWARDED_LOAD_FAILED = "rewarded_load_failed";

    // Error codes of `rewarded_ad_finished`.
    static constexpr std::string_view REWARDED_AD_UNAVAILABLE = "rewarded_ad_unavailable";
    static constexpr std::string_view REWARD_NOT_COMPLETED = "reward_not_completed";

    static constexpr double INITIALIZATION_TIMEOUT_S = 35.0;
    static constexpr size_t MIN_IDENTIFIER_CHARS = 24;
    static constexpr std::string_view IDENTIFIER_PREFIX = "ca-app-pub-";

    // Settings. The sample ids are the ad network's published test ids, used by every build
    // that is not a production release.
    static constexpr std::string_view USE_TEST_ADS_SETTING = "monetization/use_test_ads";
    static constexpr std::string_view ANDROID_APP_ID_SETTING = "monetization/android_admob_app_id";
    static constexpr std::string_view IOS_APP_ID_SETTING = "monetization/ios_admob_app_id";
    static constexpr std::string_view ANDROID_REWARDED_UNIT_SETTING =
        "monetization/android_rewarded_ad_unit";
    static constexpr std::string_view IOS_REWARDED_UNIT_SETTING =
        "monetization/ios_rewarded_ad_unit";
    static constexpr std::string_view ANDROID_SAMPLE_APP_ID_SETTING =
        "monetization/android_sample_app_id";
    static constexpr std::string_view IOS_SAMPLE_APP_ID_SETTING = "monetization/ios_sample_app_id";
    static constexpr std::string_view ANDROID_SAMPLE_REWARDED_UNIT_SETTING =
        "monetization/android_sample_rewarded_ad_unit";
    static constexpr std::string_view IOS_SAMPLE_REWARDED_UNIT_SETTING =
        "monetization/ios_sample_rewarded_ad_unit";

    // Both must outlive the service; a null platform is a system without ads.
    MonetizationService(const engine::ProjectSettings& settings,
                        engine::PlatformServices* platform);
    ~MonetizationService() override;

    // Validation and set-up, once per launch.
    void enter_tree() override;

    // Loads a rewarded ad with the verification values and shows it as soon as it has loaded;
    // it ends with exactly one `rewarded_ad_finished`. False when nothing was started (then
    // no signal follows): ads unavailable, an ad already loading or showing, no custom data,
    // no ad unit, or the plugin cannot load rewarded ads.
    bool show_rewarded(const std::string& ssv_user_id, const std::string& custom_data);

    // (true, "") the viewer earned the reward and closed the ad; (false,
    // "reward_not_completed") closed early; (false, "rewarded_ad_unavailable") the ad failed to
    // load or to show.
    engine::Signal<bool, std::string> rewarded_ad_finished;
    // Ads became available (the network finished starting) or stopped being so.
    engine::Signal<bool> availability_changed;

    bool ads_available() const { return ads_available_; }
    const std::string& provider_status() const { return provider_status_; }
    // Each code once, in the order first met.
    const std::vector<std::string>& configuration_issues() const { return configuration_issues_; }
    bool is_rewarded_in_progress() const { return rewarded_loading_ || !rewarded_ad_id_.empty(); }

    // Starts with the prefix, is long enough and is no placeholder.
    static bool is_valid_identifier(std::string_view identifier);

  private:
    bool uses_test_ads() const;
    bool is_android() const;
    bool is_ios() const;
    void validate();
    void validate_identifier(std::string_view setting_key);
    void set_up();
    bool take_plugin();
    void configure_plugin();
    void connect_plugin();
    void connect_consent();
    void connect_rewarded();
    void request_consent();
    void on_consent_info_updated();
    void fail_consent(std::string_view code, std::string_view message);
    void start_initialization();
    void on_watchdog_fired();
    void on_initialization_completed();
    std::string rewarded_unit_id() const;
    void on_rewarded_loaded(const std::string& ad_id);
    void on_rewarded_failed(bool failed_to_load);
    void on_rewarded_dismissed();
    void finish_rewarded(bool client_completed, std::string_view error_code);
    void record_issue(std::string_view code, std::string_view message);
    void set_available(bool available);

    const engine::ProjectSettings& settings_;
    engine::PlatformServices* platform_;
    // Taken from the platform's plugins and kept for the whole launch.
    std::unique_ptr<engine::RewardedAdsPlugin> plugin_;
    std::shared_ptr<engine::SceneTreeTimer> watchdog_;

    bool started_ = false;
    bool ads_available_ = false;
    std::string provider_status_{STATUS_NOT_INITIALIZED};
    std::vector<std::string> configuration_issues_;
    bool initialize_requested_ = false;
    bool ready_ = false;
    bool rewarded_loading_ = false;
    bool reward_earned_ = false;
    // The loaded ad being shown; empty when none.
    std::string rewarded_ad_id_;
};

}  // namespace zenvar
