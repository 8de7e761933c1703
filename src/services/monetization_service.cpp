/*
 * Brings rewarded ads up in one chain driven by the plugin's signals, then runs one ad at a time.
 * Entering the tree checks the production settings, takes the plugin from the platform and
 * connects its signals; consent then leads to initialization, and only a completed initialization
 * makes ads available. The provider status gates that chain: consent answers are ignored unless it
 * is still consent_pending. A rewarded ad moves from rewarded_loading_ to rewarded_ad_id_, and the
 * handlers use these two to drop signals that belong to no running ad. Nothing here retries a
 * failed step.
 */
#include "src/services/monetization_service.h"

#include <array>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/io/project_settings.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/rewarded_ads_plugin.h"

namespace zenvar {

namespace {

constexpr std::string_view PLACEHOLDER_MARK = "REPLACE";
constexpr std::string_view SETTING_GROUP = "monetization/";

// All four are compared whatever the platform, so an Android sample id entered in an iOS setting
// is refused too.
constexpr std::array<std::string_view, 4> SAMPLE_ID_SETTINGS = {
    MonetizationService::ANDROID_SAMPLE_APP_ID_SETTING,
    MonetizationService::IOS_SAMPLE_APP_ID_SETTING,
    MonetizationService::ANDROID_SAMPLE_REWARDED_UNIT_SETTING,
    MonetizationService::IOS_SAMPLE_REWARDED_UNIT_SETTING,
};

}  // namespace

MonetizationService::MonetizationService(const engine::ProjectSettings& settings,
                                         engine::PlatformServices* platform)
    : engine::Node(std::string(SERVICE_NAME)), settings_(settings), platform_(platform) {}

// Defined here because plugin_ deletes a type the header only forward-declares; a unique_ptr needs
// the complete type at that point.
MonetizationService::~MonetizationService() = default;

// Checks the form only. The prefix has 11 characters, so the minimum of 24 leaves at least 13
// after it; the placeholder mark is searched for anywhere in the text and is case-sensitive.
bool MonetizationService::is_valid_identifier(std::string_view identifier) {
    return identifier.starts_with(IDENTIFIER_PREFIX) && identifier.size() >= MIN_IDENTIFIER_CHARS &&
           identifier.find(PLACEHOLDER_MARK) == std::string_view::npos;
}

// Follows the release kind alone. The use_test_ads setting does not switch the ids; in a
// production release it only raises an issue that stops the set-up.
bool MonetizationService::uses_test_ads() const {
    return !settings_.is_production_release();
}

// A null platform answers no here and in is_ios(), which is how set_up() comes to report an
// unsupported platform.
bool MonetizationService::is_android() const {
    return platform_ != nullptr && platform_->os().is_android();
}

bool MonetizationService::is_ios() const {
    return platform_ != nullptr && platform_->os().is_ios();
}

void MonetizationService::enter_tree() {
    if (started_) {
        return;
    }
    // Set before the work, so entering the tree again neither validates nor takes the plugin a
    // second time.
    started_ = true;
    // Validation has to come before set_up(), which reads the recorded issues to decide whether a
    // production release may go on.
    if (settings_.is_production_release()) {
        validate();
    }
    set_up();
}

void MonetizationService::validate() {
    // The default is true, so a production release without this setting counts as having test ads
    // on; it must be set to false explicitly.
    if (settings_.get_bool(USE_TEST_ADS_SETTING, true)) {
        record_issue("production_test_ads_enabled",
                     "Production export has test ads enabled. Ads will remain disabled until this "
                     "is changed.");
    }
    if (is_android()) {
        validate_identifier(ANDROID_APP_ID_SETTING);
        validate_identifier(ANDROID_REWARDED_UNIT_SETTING);
    } else {
        validate_identifier(IOS_APP_ID_SETTING);
        validate_identifier(IOS_REWARDED_UNIT_SETTING);
    }
}

// A production id must be a real one: a sample id of the ad network counts as missing.
void MonetizationService::validate_identifier(std::string_view setting_key) {
    const std::string value = settings_.get_string(setting_key);
    bool valid = is_valid_identifier(value);
    for (std::string_view sample_key : SAMPLE_ID_SETTINGS) {
        valid = valid && value != settings_.get_string(sample_key);
    }
    if (!valid) {
        // The group prefix is cut off to form the issue code: "monetization/ios_admob_app_id"
        // gives "missing_ios_admob_app_id". Keys passed in must therefore begin with that group.
        const std::string code = "missing_" + std::string(setting_key.substr(SETTING_GROUP.size()));
        record_issue(
            code, "Production AdMob identifier is missing or invalid: " + std::string(setting_key));
    }
}

// Each early return leaves a status that names the reason and keeps ads unavailable. The platform
// check comes first, so a desktop production release reports unsupported_platform even when issues
// were recorded.
void MonetizationService::set_up() {
    if (!is_android() && !is_ios()) {
        provider_status_ = STATUS_UNSUPPORTED_PLATFORM;
        return;
    }
    if (settings_.is_production_release() && !configuration_issues_.empty()) {
        provider_status_ = STATUS_CONFIGURATION_ERROR;
        return;
    }
    if (!take_plugin()) {
        return;
    }
    configure_plugin();
    // The signals are connected and the status is set before consent is requested:
    // start_initialization() does nothing unless the status is consent_pending, and an answer
    // raised during the request would otherwise be lost.
    connect_plugin();
    provider_status_ = STATUS_CONSENT_PENDING;
    request_consent();
}

// The platform's plugin is ours for the launch. One registered under the name that is not an
// advertising plugin is left where it is.
bool MonetizationService::take_plugin() {
    const std::string_view name = engine::RewardedAdsPlugin::PLUGIN_NAME;
    if (platform_ == nullptr || !platform_->plugins().has(name)) {
        provider_status_ = STATUS_PLUGIN_UNAVAILABLE;
        record_issue("admob_plugin_unavailable",
                     "AdMob native singleton was not loaded; ads are disabled for this launch.");
        return false;
    }
    // The type is checked while the plugin is still registered, so a plugin of another kind is not
    // removed. This check is also what makes the static_cast below valid.
    if (platform_->plugins().find_as<engine::RewardedAdsPlugin>(name) == nullptr) {
        provider_status_ = STATUS_WRAPPER_UNAVAILABLE;
        record_issue("admob_wrapper_unavailable",
                     "The AdMob plugin's wrapper could not be created; ads are disabled for this "
                     "launch.");
        return false;
    }
    std::unique_ptr<engine::Plugin> taken = platform_->plugins().remove(name);
    // release() hands the ownership over to plugin_, so the plugin is deleted with this service.
    plugin_.reset(static_cast<engine::RewardedAdsPlugin*>(taken.release()));
    return true;
}

void MonetizationService::configure_plugin() {
    engine::AdsPluginConfig config;
    config.is_real = !uses_test_ads();
    config.android_test_app_id = settings_.get_string(ANDROID_SAMPLE_APP_ID_SETTING);
    config.ios_test_app_id = settings_.get_string(IOS_SAMPLE_APP_ID_SETTING);
    config.android_app_id = settings_.get_string(ANDROID_APP_ID_SETTING);
    config.ios_app_id = settings_.get_string(IOS_APP_ID_SETTING);
    config.android_rewarded_unit_id = settings_.get_string(ANDROID_REWARDED_UNIT_SETTING);
    config.ios_rewarded_unit_id = settings_.get_string(IOS_REWARDED_UNIT_SETTING);
    plugin_->configure(config);
}

void MonetizationService::connect_plugin() {
    plugin_->initialization_completed.connect(this, [this] { on_initialization_completed(); });
    connect_consent();
    connect_rewarded();
}

void MonetizationService::connect_consent() {
    engine::RewardedAdsPlugin& p = *plugin_;
    p.consent_info_updated.connect(this, [this] { on_consent_info_updated(); });
    p.consent_info_update_failed.connect(this, [this](const std::string&) {
        fail_consent("admob_consent_failed",
                     "Ad consent could not be established; ads are disabled for this launch.");
    });
    p.consent_form_loaded.connect(this, [this] {
        // A form that arrives after consent has failed or initialization has begun is not shown.
        if (provider_status_ == STATUS_CONSENT_PENDING) {
            plugin_->show_consent_form();
        }
    });
    p.consent_form_dismissed.connect(this, [this](const std::string& error) {
        // An empty error text means the form was completed. start_initialization() checks the
        // status itself, so a late dismissal has no effect.
        if (error.empty()) {
            start_initialization();
            return;
        }
        fail_consent("admob_consent_form_failed",
                     "Ad consent form did not complete; ads are disabled for this launch.");
    });
    p.consent_form_failed_to_load.connect(this, [this](const std::string&) {
        fail_consent("admob_consent_form_failed",
                     "Ad consent form could not load; ads are disabled for this launch.");
    });
}

void MonetizationService::connect_rewarded() {
    engine::RewardedAdsPlugin& p = *plugin_;
    p.rewarded_ad_loaded.connect(this, [this](const std::string& id) { on_rewarded_loaded(id); });
    // Both failures end the ad the same way; the flag only decides whether the provider status
    // changes to rewarded_load_failed.
    p.rewarded_ad_failed_to_load.connect(this,
                                         [this](const std::string&) { on_rewarded_failed(true); });
    p.rewarded_ad_failed_to_show.connect(this,
                                         [this](const std::string&) { on_rewarded_failed(false); });
    p.user_earned_reward.connect(this, [this] {
        // The reward is only noted here and reported at the dismissal. One raised while no ad is
        // loading or showing is ignored, so it cannot count for a later ad.
        if (is_rewarded_in_progress()) {
            reward_earned_ = true;
        }
    });
    p.rewarded_ad_dismissed.connect(this, [this] { on_rewarded_dismissed(); });
}

void MonetizationService::request_consent() {
    // A plugin without a consent update goes straight to initialization, with the status still at
    // consent_pending as that step requires.
    if (!plugin_->offers_consent_update()) {
        start_initialization();
        return;
    }
    plugin_->update_consent_info(!uses_test_ads());
}

void MonetizationService::on_consent_info_updated() {
    if (provider_status_ != STATUS_CONSENT_PENDING) {
        return;
    }
    if (plugin_->is_consent_form_available()) {
        plugin_->load_consent_form();
        return;
    }
    start_initialization();
}

// Consent answers count only while consent is being asked.
void MonetizationService::fail_consent(std::string_view code, std::string_view message) {
    if (provider_status_ != STATUS_CONSENT_PENDING) {
        return;
    }
    set_available(false);
    provider_status_ = STATUS_CONSENT_FAILED;
    record_issue(code, message);
}

void MonetizationService::start_initialization() {
    if (initialize_requested_ || provider_status_ != STATUS_CONSENT_PENDING) {
        return;
    }
    if (!plugin_->offers_initialize()) {
        provider_status_ = STATUS_INITIALIZE_UNAVAILABLE;
        record_issue("admob_initialize_unavailable", "AdMob initialize method is unavailable.");
        return;
    }
    // The flag, the status and the watchdog are in place before initialize() is called. A
    // completion raised from within that call is then accepted, cancels the timer and leaves the
    // status at ready instead of having it overwritten by initializing.
    initialize_requested_ = true;
    provider_status_ = STATUS_INITIALIZING;
    // The watchdog counts on through a paused game.
    if (tree() != nullptr) {
        watchdog_ = tree()->create_timer(INITIALIZATION_TIMEOUT_S, engine::TimerMode::Always);
        watchdog_->timeout.connect(this, [this] { on_watchdog_fired(); });
    }
    plugin_->initialize();
}

void MonetizationService::on_watchdog_fired() {
    if (ready_) {
        return;
    }
    set_available(false);
    provider_status_ = STATUS_INITIALIZATION_TIMEOUT;
    // The issue stays in the list even if a late completion makes the service ready afterwards.
    record_issue("admob_initialization_timeout",
                 "AdMob did not initialize within 35 seconds; gameplay continues with ads "
                 "disabled.");
}

// A completion that comes after the watchdog still makes ads available.
void MonetizationService::on_initialization_completed() {
    if (!initialize_requested_ || ready_) {
        return;
    }
    ready_ = true;
    if (watchdog_) {
        watchdog_->cancel();
    }
    // The status changes before the signal goes out, so listeners of availability_changed already
    // read ready.
    provider_status_ = STATUS_READY;
    set_available(true);
}

std::string MonetizationService::rewarded_unit_id() const {
    if (uses_test_ads()) {
        return settings_.get_string(is_ios() ? IOS_SAMPLE_REWARDED_UNIT_SETTING
                                             : ANDROID_SAMPLE_REWARDED_UNIT_SETTING);
    }
    return settings_.get_string(is_ios() ? IOS_REWARDED_UNIT_SETTING
                                         : ANDROID_REWARDED_UNIT_SETTING);
}

bool MonetizationService::show_rewarded(const std::string& ssv_user_id,
                                        const std::string& custom_data) {
    const std::string unit_id = rewarded_unit_id();
    // ads_available_ is checked, not the provider status: after a failed load the status reads
    // rewarded_load_failed, yet a new ad may still be started.
    if (!ads_available_ || !plugin_ || is_rewarded_in_progress() || custom_data.empty() ||
        unit_id.empty() || !plugin_->offers_rewarded()) {
        return false;
    }
    reward_earned_ = false;
    // Set before the load call because on_rewarded_loaded() drops an ad that arrives while nothing
    // is loading. A refused load takes it back, so the next call is not blocked.
    rewarded_loading_ = true;
    if (!plugin_->load_rewarded_ad({ssv_user_id, custom_data, unit_id})) {
        rewarded_loading_ = false;
        return false;
    }
    return true;
}

void MonetizationService::on_rewarded_loaded(const std::string& ad_id) {
    if (!rewarded_loading_) {
        return;
    }
    rewarded_loading_ = false;
    // A load that reports no id cannot be shown and ends as unavailable, without changing the
    // provider status.
    if (ad_id.empty()) {
        finish_rewarded(false, REWARDED_AD_UNAVAILABLE);
        return;
    }
    // Stored before showing, since the reward, failure and dismissal handlers recognise the
    // running ad by it.
    rewarded_ad_id_ = ad_id;
    plugin_->show_rewarded_ad(ad_id);
}

void MonetizationService::on_rewarded_failed(bool failed_to_load) {
    if (!is_rewarded_in_progress()) {
        return;
    }
    rewarded_loading_ = false;
    rewarded_ad_id_.clear();
    if (failed_to_load) {
        provider_status_ = STATUS_REWARDED_LOAD_FAILED;
    }
    finish_rewarded(false, REWARDED_AD_UNAVAILABLE);
}

void MonetizationService::on_rewarded_dismissed() {
    // An ad that failed to show has already cleared its id, so a dismissal following it does not
    // report a second result.
    if (rewarded_ad_id_.empty()) {
        return;
    }
    rewarded_ad_id_.clear();
    rewarded_loading_ = false;
    finish_rewarded(reward_earned_, reward_earned_ ? std::string_view() : REWARD_NOT_COMPLETED);
}

// Callers clear the loading flag and the ad id first, so a listener may start the next ad from
// within this signal.
void MonetizationService::finish_rewarded(bool client_completed, std::string_view error_code) {
    reward_earned_ = false;
    rewarded_ad_finished.emit(client_completed, std::string(error_code));
}

void MonetizationService::record_issue(std::string_view code, std::string_view message) {
    // The code alone identifies an issue; a second one with the same code is neither stored nor
    // logged, even if its message differs.
    for (const std::string& known : configuration_issues_) {
        if (known == code) {
            return;
        }
    }
    configuration_issues_.emplace_back(code);
    engine::log_warn("Monetization [" + std::string(code) + "]: " + std::string(message));
}

void MonetizationService::set_available(bool available) {
    // Signals only real changes: a failure before ads were ever available raises nothing.
    if (ads_available_ == available) {
        return;
    }
    ads_available_ = available;
    availability_changed.emit(available);
}

}  // namespace zenvar
