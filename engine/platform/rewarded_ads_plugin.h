#pragma once

#include <string>
#include <string_view>

#include "engine/core/signal.h"
#include "engine/platform/plugin.h"

namespace engine {

// Set on the plugin before use.
struct AdsPluginConfig {
    // Real ads; false serves the ad network's test ads.
    bool is_real = false;
    std::string android_test_app_id;
    std::string ios_test_app_id;
    std::string android_app_id;
    std::string ios_app_id;
    std::string android_rewarded_unit_id;
    std::string ios_rewarded_unit_id;
};

// One rewarded ad to load, with the ad network's server-side verification values.
struct RewardedAdRequest {
    std::string user_id;
    std::string custom_data;
    std::string ad_unit_id;
};

// The mobile advertising plugin: user consent, start-up of the ad network, rewarded ads. Every
// answer comes later, on the main thread, as one of the signals below. Some operations are
// optional; a caller uses each only when the plugin offers it.
class RewardedAdsPlugin : public Plugin {
  public:
    static constexpr std::string_view PLUGIN_NAME = "AdMob";

    virtual void configure(const AdsPluginConfig& config) = 0;

    virtual bool offers_consent_update() const = 0;
    // Asks for the consent information; the request carries the same real-or-test switch.
    virtual void update_consent_info(bool is_real) = 0;
    virtual bool is_consent_form_available() const = 0;
    virtual void load_consent_form() = 0;
    virtual void show_consent_form() = 0;

    virtual bool offers_initialize() const = 0;
    virtual void initialize() = 0;

    virtual bool offers_rewarded() const = 0;
    // False when no ad request could be made (then no signal follows).
    virtual bool load_rewarded_ad(const RewardedAdRequest& request) = 0;
    virtual void show_rewarded_ad(const std::string& ad_id) = 0;

    Signal<> initialization_completed;
    Signal<std::string> rewarded_ad_loaded;          // the ad's identifier
    Signal<std::string> rewarded_ad_failed_to_load;  // the network's message
    Signal<std::string> rewarded_ad_failed_to_show;
    Signal<> user_earned_reward;
    Signal<> rewarded_ad_dismissed;
    Signal<> consent_info_updated;
    Signal<std::string> consent_info_update_failed;
    Signal<> consent_form_loaded;
    Signal<std::string> consent_form_dismissed;  // the error, empty when none
    Signal<std::string> consent_form_failed_to_load;
};

}  // namespace engine
