/*
 * Keeps one in-memory identity, active_, and persists it in two places: plain fields go to
 * sections of a config file, while the device secret and access token go to the secure store under
 * the same section name. Besides the active section, the file holds a slot per kind of account,
 * chosen by role. Each write reloads the file, changes sections in memory and saves the whole
 * file, so sections it does not touch survive. Server replies are to be passed through
 * checked_identity_reply before apply_identity_response, which does no credential checks itself.
 * Changes to active_ reach the disk only through save.
 */
#include "src/services/device_identity.h"

#include <algorithm>
#include <utility>

#include "engine/core/crypto.h"
#include "engine/core/locale_region.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/io/config_file.h"
#include "engine/io/file_io.h"
#include "engine/io/project_settings.h"
#include "engine/platform/os_info.h"
#include "engine/platform/secure_store.h"

namespace zenvar {

using engine::Json;

namespace {

// Length of the nickname's tail, taken from the end of the installation id.
constexpr size_t NICKNAME_SUFFIX_CHARS = 6;
constexpr size_t COUNTRY_CODE_CHARS = 2;

// An empty string means that there is no secret, so it is not registered with the logger.
void remember_secret(const std::string& secret) {
    if (!secret.empty()) {
        engine::Logger::register_secret(secret);
    }
}

// Called wherever secrets enter or leave a snapshot (read, write, apply), so the logger knows them
// before any later message is written.
void remember_secrets(const IdentitySnapshot& snapshot) {
    remember_secret(snapshot.device_secret);
    remember_secret(snapshot.access_token);
}

// An absent or empty value is fine (a reply may carry no new token); a present one must be a
// string of visible ASCII that fits the store.
bool is_keepable_credential(const Json& record, std::string_view key) {
    // The has_key test comes first so that a missing key is never indexed.
    if (!engine::has_key(record, key)) {
        return true;
    }
    const Json& value = record[std::string(key)];
    if (!value.is_string()) {
        return true;
    }
    const std::string& text = value.get_ref<const std::string&>();
    if (text.size() > DeviceIdentity::MAX_CREDENTIAL_BYTES) {
        return false;
    }
    // Accepts bytes 0x21 to 0x7E only: "ab c" fails at the space, and line breaks, DEL and every
    // byte of a non-ASCII character fail too. An empty text passes, as all_of is true for an empty
    // range. The cast keeps the comparison the same whether or not char is signed.
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u > 0x20 && u < 0x7F;
    });
}

// Leaves the field as it was when the key is absent or its value is not a string, so a partial
// reply updates only what it carries.
void copy_string(const Json& record, std::string_view key, std::string& field) {
    if (engine::has_key(record, key) && record[std::string(key)].is_string()) {
        field = record[std::string(key)].get<std::string>();
    }
}

}  // namespace

DeviceIdentity::DeviceIdentity(std::string file_path, engine::SecureStore& secure_store)
    : file_path_(std::move(file_path)), secure_store_(&secure_store) {}

// Fills `file` with the current contents, or leaves it empty when there is no file yet. False
// means that an unreadable file could not be moved away; callers must then not save.
bool DeviceIdentity::load_for_update(engine::ConfigFile& file, std::string& error) const {
    const engine::LoadResult loaded = file.load(file_path_);
    if (loaded.ok) {
        return true;
    }
    file.clear();
    if (loaded.missing || !engine::file_exists(file_path_)) {
        return true;
    }
    // The damaged file has to leave its path before this returns true, because the caller's next
    // save writes to that same path and would replace it.
    const std::string aside = file_path_ + std::string(CORRUPT_SUFFIX);
    const engine::WriteResult moved = engine::set_aside_file(file_path_, CORRUPT_SUFFIX);
    if (!moved.ok) {
        error = moved.error;
        return false;
    }
    engine::log_warn("OnlineService kept the unreadable identity file as " + aside);
    return true;
}

// Each value that is missing from the section or the secure store is taken from `absent`, so the
// caller decides what an empty slot looks like. The role is normalized even when it comes from
// `absent`.
IdentitySnapshot DeviceIdentity::read_section(const engine::ConfigFile& file,
                                              std::string_view section,
                                              const IdentitySnapshot& absent) const {
    IdentitySnapshot snapshot;
    snapshot.installation_id = file.get_string(section, "installation_id", absent.installation_id);
    snapshot.server_base_url = file.get_string(section, "server_base_url", absent.server_base_url);
    snapshot.device_secret =
        secure_store_->get(section, KEY_DEVICE_SECRET).value_or(absent.device_secret);
    snapshot.access_token =
        secure_store_->get(section, KEY_ACCESS_TOKEN).value_or(absent.access_token);
    snapshot.user_id = file.get_string(section, "user_id", absent.user_id);
    snapshot.public_profile_id =
        file.get_string(section, "public_profile_id", absent.public_profile_id);
    snapshot.nickname = file.get_string(section, "nickname", absent.nickname);
    snapshot.country_code = file.get_string(section, "country_code", absent.country_code);
    snapshot.ranked_profile_complete =
        file.get_bool(section, "ranked_profile_complete", absent.ranked_profile_complete);
    snapshot.account_role = IdentitySnapshot::normalized_role(
        file.get_string(section, "account_role", absent.account_role));
    snapshot.official_badge_code =
        file.get_string(section, "official_badge_code", absent.official_badge_code);
    snapshot.account_deleted_locally =
        file.get_bool(section, "account_deleted_locally", absent.account_deleted_locally);
    remember_secrets(snapshot);
    return snapshot;
}

// Changes `file` in memory only, but the secure store at once. The caller still has to save the
// file when this returns true.
bool DeviceIdentity::write_section(engine::ConfigFile& file, std::string_view section,
                                   const IdentitySnapshot& snapshot, std::string& error) {
    remember_secrets(snapshot);
    // Erasing first drops any key that is not written again below, so the section holds exactly
    // this snapshot.
    file.erase_section(section);
    file.set_string(section, "installation_id", snapshot.installation_id);
    file.set_string(section, "server_base_url", snapshot.server_base_url);
    file.set_string(section, "user_id", snapshot.user_id);
    file.set_string(section, "public_profile_id", snapshot.public_profile_id);
    file.set_string(section, "nickname", snapshot.nickname);
    file.set_string(section, "country_code", snapshot.country_code);
    file.set_bool(section, "ranked_profile_complete", snapshot.ranked_profile_complete);
    file.set_string(section, "account_role", snapshot.account_role);
    file.set_string(section, "official_badge_code", snapshot.official_badge_code);
    file.set_bool(section, "account_deleted_locally", snapshot.account_deleted_locally);
    // An empty secret is erased rather than stored, so "holds a device secret" stays a plain
    // look-up.
    const std::pair<std::string_view, const std::string*> secrets[] = {
        {KEY_DEVICE_SECRET, &snapshot.device_secret},
        {KEY_ACCESS_TOKEN, &snapshot.access_token},
    };
    // Stops at the first failure and returns false, which keeps the callers from saving the file.
    for (const auto& [key, value] : secrets) {
        const engine::WriteResult written = value->empty()
                                                ? secure_store_->erase(section, key)
                                                : secure_store_->set(section, key, *value);
        if (!written.ok) {
            error = written.error;
            return false;
        }
    }
    return true;
}

// True only when the slot has a device secret for the same server and both user id and secret
// differ. A slot holding user "u1" with secret "a" is another account for a snapshot of "u2" with
// "b", but not for "u2" with "a". A slot for a different server does not count, so a guarded write
// replaces it.
bool DeviceIdentity::holds_other_account(const engine::ConfigFile& file, std::string_view section,
                                         const IdentitySnapshot& snapshot) const {
    const IdentitySnapshot held = read_section(file, section, IdentitySnapshot{});
    return !held.device_secret.empty() && held.server_base_url == snapshot.server_base_url &&
           held.user_id != snapshot.user_id && held.device_secret != snapshot.device_secret;
}

bool DeviceIdentity::write_slot(engine::ConfigFile& file, std::string_view section,
                                const IdentitySnapshot& snapshot, SlotWrite slot,
                                std::string& error) {
    if (slot == SlotWrite::NONE) {
        return true;
    }
    // Keeping the slot counts as success, so save still stores the active section. The warning is
    // keyed by its text and so is given once per section.
    if (slot == SlotWrite::GUARDED && holds_other_account(file, section, snapshot)) {
        const std::string message = std::string(SLOT_KEPT) + std::string(section);
        engine::warn_once(message, message);
        return true;
    }
    return write_section(file, section, snapshot, error);
}

// Fills active_ but hands the stored address back separately and leaves active_.server_base_url
// empty, so the caller can compare servers before adopting one. An empty optional means that the
// file failed to load or has no address.
std::optional<std::string> DeviceIdentity::load_active() {
    engine::ConfigFile file;
    const engine::LoadResult loaded = file.load(file_path_);
    if (!loaded.ok) {
        file.clear();
    }
    // Runs even after a failed load: the file is then empty and plain fields take their defaults,
    // but secrets are still read from the secure store.
    active_ = read_section(file, ACTIVE_SECTION, IdentitySnapshot{});
    std::string stored_address = std::move(active_.server_base_url);
    active_.server_base_url.clear();
    if (!loaded.ok) {
        return std::nullopt;
    }
    // Every save writes the active section with its address: a file without it (empty, only a
    // header, a damaged section name) was damaged, not written for another server.
    if (!file.has_key(ACTIVE_SECTION, "server_base_url")) {
        keep_partial_file_aside();
        return std::nullopt;
    }
    return stored_address;
}

// Copies instead of moving, so the file stays in place. A failed copy only changes the wording of
// the warning.
void DeviceIdentity::keep_partial_file_aside() const {
    const engine::WriteResult copied =
        engine::copy_aside_file(file_path_, CORRUPT_SUFFIX, IDENTITY_FILE_MODE);
    const std::string what = copied.ok
                                 ? "kept a copy as " + file_path_ + std::string(CORRUPT_SUFFIX)
                                 : "could not keep a copy (" + copied.error + ")";
    engine::log_warn("OnlineService found the identity file " + file_path_ + " without its [" +
                     std::string(ACTIVE_SECTION) + "] server address; " + what +
                     ", and kept the queues, caches and secrets");
}

void DeviceIdentity::save(const std::string& server_base_url, SlotWrite slot) {
    active_.server_base_url = server_base_url;
    engine::ConfigFile file;
    std::string error;
    // The steps short-circuit: a failure in any of them skips the later ones and the file save.
    // The active section and the slot for its role land in the same save. On failure active_ keeps
    // its new values in memory and a warning is logged.
    bool written =
        load_for_update(file, error) && write_section(file, ACTIVE_SECTION, active_, error) &&
        write_slot(file, slot_section_for_role(active_.account_role), active_, slot, error);
    if (written) {
        const engine::WriteResult stored = file.save(file_path_);
        written = stored.ok;
        error = stored.error;
    }
    if (!written) {
        engine::log_warn(std::string(SAVE_FAILURE) + error);
    }
}

// Stores a snapshot in a slot without touching active_. The write is guarded, so a slot that holds
// another account on the same server stays as it is.
void DeviceIdentity::save_slot(std::string_view section, const IdentitySnapshot& snapshot) {
    engine::ConfigFile file;
    std::string error;
    bool written = load_for_update(file, error) &&
                   write_slot(file, section, snapshot, SlotWrite::GUARDED, error);
    if (written) {
        const engine::WriteResult stored = file.save(file_path_);
        written = stored.ok;
        error = stored.error;
    }
    if (!written) {
        engine::log_warn(std::string(SLOT_SAVE_FAILURE) + error);
    }
}

void DeviceIdentity::clear_slot(std::string_view section) {
    engine::ConfigFile file;
    engine::WriteResult result;
    if (load_for_update(file, result.error)) {
        file.erase_section(section);
        result = file.save(file_path_);
    }
    // Secrets are erased only after the file was saved without the section; if that save fails,
    // they stay with the section that is still on disk.
    if (result.ok) {
        result = secure_store_->erase_section(section);
    }
    if (!result.ok) {
        engine::log_warn(std::string(SLOT_CLEAR_FAILURE) + result.error);
    }
}

// Empty only when the file cannot be loaded. A section that does not exist still yields a
// snapshot, made of the defaults below, so a returned value does not prove that the slot is in
// use; slot_holds_device_secret tests that.
std::optional<IdentitySnapshot> DeviceIdentity::read_slot(std::string_view section) const {
    engine::ConfigFile file;
    if (!file.load(file_path_).ok) {
        return std::nullopt;
    }
    IdentitySnapshot absent;
    absent.country_code = std::string(DEFAULT_SLOT_COUNTRY);
    if (section == OFFICIAL_SECTION) {
        absent.account_role = std::string(IdentitySnapshot::ROLE_OFFICIAL);
    }
    return read_section(file, section, absent);
}

bool DeviceIdentity::slot_holds_device_secret(std::string_view section) const {
    const std::optional<IdentitySnapshot> slot = read_slot(section);
    return slot && !slot->device_secret.empty();
}

// Replaces the whole active identity in memory. A snapshot without an address takes the current
// server's, and the role is normalized again because a snapshot can come from any caller.
void DeviceIdentity::apply_snapshot(const IdentitySnapshot& snapshot,
                                    const std::string& current_server) {
    active_ = snapshot;
    active_.account_role = IdentitySnapshot::normalized_role(snapshot.account_role);
    if (active_.server_base_url.empty()) {
        active_.server_base_url = current_server;
    }
    remember_secrets(active_);
}

// Failed replies and replies without an object pass through unchanged. One bad credential refuses
// the whole reply, so active_ is never updated from part of it. Pass the same
// include_device_secret here as to apply_identity_response: when it is false the device secret is
// neither checked nor applied.
Response DeviceIdentity::checked_identity_reply(Response reply, bool include_device_secret) {
    if (!reply.ok || !reply.data.is_object()) {
        return reply;
    }
    const bool keepable =
        is_keepable_credential(reply.data, "accessToken") &&
        (!include_device_secret || is_keepable_credential(reply.data, "deviceSecret"));
    if (keepable) {
        return reply;
    }
    engine::log_warn(
        "OnlineService refused an identity reply: its access token or device secret is longer "
        "than " +
        std::to_string(MAX_CREDENTIAL_BYTES) + " bytes or holds characters a header cannot carry");
    return Response::refusal(0, std::string(CREDENTIALS_INVALID));
}

void DeviceIdentity::apply_identity_response(const Json& data, bool include_device_secret) {
    copy_string(data, "userId", active_.user_id);
    copy_string(data, "publicProfileId", active_.public_profile_id);
    // Assigned on each reply, unlike the neighbouring fields, which keep their old value when the
    // reply has none.
    active_.access_token = engine::get_string(data, "accessToken");
    if (include_device_secret) {
        copy_string(data, "deviceSecret", active_.device_secret);
    }
    remember_secrets(active_);
    apply_profile(engine::get_object(data, "profile"));
}

// Merges into active_: a field that is absent or of the wrong type keeps its present value.
void DeviceIdentity::apply_profile(const Json& profile) {
    copy_string(profile, "nickname", active_.nickname);
    copy_string(profile, "countryCode", active_.country_code);
    if (engine::has_key(profile, "rankedProfileComplete") &&
        profile["rankedProfileComplete"].is_boolean()) {
        active_.ranked_profile_complete = profile["rankedProfileComplete"].get<bool>();
    }
    if (engine::has_key(profile, "accountRole") && profile["accountRole"].is_string()) {
        active_.account_role =
            IdentitySnapshot::normalized_role(profile["accountRole"].get<std::string>());
    }
    copy_string(profile, "officialBadgeCode", active_.official_badge_code);
}

// Fills only what is missing, and the id must come first because the nickname is built from it.
// Returns false when there is still no id, in which case no nickname is made either.
bool DeviceIdentity::initialize_installation_defaults(const std::string& detected_country) {
    if (active_.installation_id.empty()) {
        active_.installation_id = engine::random_hex(INSTALLATION_ID_BYTES);
    }
    // Tests the length alone, so any two-character value is kept.
    if (active_.country_code.size() != COUNTRY_CODE_CHARS) {
        active_.country_code = detected_country;
    }
    const std::string& id = active_.installation_id;
    if (active_.nickname.empty() && !id.empty()) {
        // The id "00ab12cd34ef" has 12 characters, so `from` is 6 and the suffix becomes "CD34EF".
        // An id of 6 characters or fewer is used whole; subtracting without the test would wrap
        // around for a shorter one.
        const size_t from =
            id.size() > NICKNAME_SUFFIX_CHARS ? id.size() - NICKNAME_SUFFIX_CHARS : 0;
        active_.nickname =
            std::string(DEFAULT_NICKNAME_PREFIX) + engine::to_upper_ascii(id.substr(from));
    }
    return !id.empty();
}

// Drops what belongs to the account on the old server but keeps nickname and country. A forgotten
// installation id stays empty until initialize_installation_defaults makes a new one; a nickname
// already set is not rebuilt from it. Nothing is written to disk here.
void DeviceIdentity::reset_for_server_change(bool forget_installation_id,
                                             const std::string& current_server) {
    if (forget_installation_id) {
        active_.installation_id.clear();
    }
    active_.device_secret.clear();
    active_.access_token.clear();
    active_.user_id.clear();
    active_.public_profile_id.clear();
    active_.ranked_profile_complete = false;
    active_.account_role = std::string(IdentitySnapshot::ROLE_PLAYER);
    active_.official_badge_code.clear();
    active_.account_deleted_locally = false;
    active_.server_base_url = current_server;
}

// Every role other than the official one maps to the personal section.
std::string DeviceIdentity::slot_section_for_role(std::string_view role) {
    return std::string(role == IdentitySnapshot::ROLE_OFFICIAL ? OFFICIAL_SECTION
                                                               : PERSONAL_SECTION);
}

// A valid country code in the project settings wins over the system locale; the default country is
// used when the locale yields no region.
std::string DeviceIdentity::detect_country_code(const engine::ProjectSettings& settings,
                                                const engine::OsInfo& os) {
    const std::string configured = settings.get_string("online/development_country_code");
    if (engine::is_country_code(configured)) {
        return engine::to_upper_ascii(configured);
    }
    const std::string region = engine::locale_region(os.system_locale);
    return region.empty() ? std::string(DEFAULT_SLOT_COUNTRY) : region;
}

}  // namespace zenvar
