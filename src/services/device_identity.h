#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "engine/records/json.h"
#include "src/services/identity_snapshot.h"
#include "src/services/response.h"

namespace engine {
class ConfigFile;
class ProjectSettings;
class SecureStore;
struct OsInfo;
}  // namespace engine

namespace zenvar {

// The device's active server identity and its home on the device: the identity file (a
// sectioned key-value file with the active section and the two account slots) for the plain
// fields, and the platform's secure store for each section's device secret and access token,
// which never appear in the file; an unreadable file is kept aside before a write replaces it.
// Every secret it handles is registered with the logger so that no log line can carry one.
class DeviceIdentity {
  public:
    static constexpr std::string_view FILE_NAME = "zenvarup_identity.cfg";
    static constexpr std::string_view ACTIVE_SECTION = "online_identity";
    static constexpr std::string_view PERSONAL_SECTION = "personal_identity";
    static constexpr std::string_view OFFICIAL_SECTION = "official_identity";
    static constexpr std::string_view KEY_DEVICE_SECRET = "device_secret";
    static constexpr std::string_view KEY_ACCESS_TOKEN = "access_token";
    static constexpr std::string_view DEFAULT_SLOT_COUNTRY = "KR";
    static constexpr std::string_view DEFAULT_NICKNAME_PREFIX = "Climber-";
    static constexpr size_t INSTALLATION_ID_BYTES = 16;
    static constexpr size_t OFFICIAL_INSTALLATION_ID_BYTES = 24;
    static constexpr std::string_view CORRUPT_SUFFIX = ".corrupt";
    static constexpr mode_t IDENTITY_FILE_MODE = 0644;
    // A device secret or access token longer than this is not one this game can keep: the
    // secure store must be able to read back every slot's pair.
    static constexpr size_t MAX_CREDENTIAL_BYTES = 8192;
    // The error of an identity reply whose token or secret cannot be kept or sent.
    static constexpr std::string_view CREDENTIALS_INVALID = "credentials_invalid";

    static constexpr std::string_view SAVE_FAILURE = "OnlineService could not persist identity: ";
    static constexpr std::string_view SLOT_SAVE_FAILURE =
        "OnlineService could not persist account slot: ";
    static constexpr std::string_view SLOT_CLEAR_FAILURE =
        "OnlineService could not clear account slot: ";
    static constexpr std::string_view SLOT_KEPT = "OnlineService kept the other account in slot ";

    // How a save treats the slot of the active role.
    enum class SlotWrite {
        // Only the active section is written.
        NONE,
        // The slot is written unless it holds another account of this server, whose device
        // secret would be lost: the role the server reports can point at the other slot.
        GUARDED,
        // The active account takes the slot whatever it held: an official claim or a Google
        // link puts a new account on the device, a deletion removes the active one.
        REPLACE,
    };

    DeviceIdentity(std::string file_path, engine::SecureStore& secure_store);

    IdentitySnapshot& active() { return active_; }
    const IdentitySnapshot& active() const { return active_; }
    const std::string& file_path() const { return file_path_; }

    // Loads the active section and answers the server address stored with it. A missing or
    // unreadable file names no address (nothing): the plain fields keep their initial values,
    // and the secrets the secure store holds for the active section are kept. So does a readable
    // file whose active section has no address (empty, only a header, a damaged section name):
    // a copy of it is kept aside, with one warning, and the next save completes the file.
    std::optional<std::string> load_active();

    // Writes the active identity, with `server_base_url` as its address, into the active section
    // and, as `slot` says, into the slot of its role, keeping the file's other sections.
    void save(const std::string& server_base_url, SlotWrite slot = SlotWrite::GUARDED);
    // Writes `snapshot` into a slot unless the slot holds another account of the same server.
    void save_slot(std::string_view section, const IdentitySnapshot& snapshot);
    void clear_slot(std::string_view section);

    // The snapshot stored in a slot, with the slot's defaults for absent keys; nothing when the
    // identity file cannot be read.
    std::optional<IdentitySnapshot> read_slot(std::string_view section) const;
    // The identity file can be read and the slot's device secret is not empty.
    bool slot_holds_device_secret(std::string_view section) const;

    // Every field from `snapshot`; its address, or `current_server` when it has none.
    void apply_snapshot(const IdentitySnapshot& snapshot, const std::string& current_server);
    // Takes the identity exchanges' reply data (registration, refresh, official claim, Google
    // link). The device secret is taken only when `include_device_secret`.
    void apply_identity_response(const engine::Json& data, bool include_device_secret);
    // `reply` unchanged, or a failure ("credentials_invalid", status 0) when it is a success
    // whose access token (or, with `include_device_secret`, device secret) cannot be kept and
    // sent in a header: longer than MAX_CREDENTIAL_BYTES, or holding anything but visible ASCII
    // (CR, LF, NUL, spaces). Such a reply is never applied.
    static Response checked_identity_reply(Response reply, bool include_device_secret);
    // Copies `nickname`, `countryCode`, `rankedProfileComplete`, `accountRole` and
    // `officialBadgeCode` of a profile record, each only when present.
    void apply_profile(const engine::Json& profile);

    // A fresh installation's id, country and nickname where they are missing. False when the
    // system's random generator failed and no installation id could be made.
    bool initialize_installation_defaults(const std::string& detected_country);
    // Forgets the account of another server; the nickname and country stay.
    void reset_for_server_change(bool forget_installation_id, const std::string& current_server);

    static std::string slot_section_for_role(std::string_view role);
    // The development setting when it is two letters, else the region of the system's locale
    // (never the interface language; see engine::locale_region), else "KR".
    static std::string detect_country_code(const engine::ProjectSettings& settings,
                                           const engine::OsInfo& os);

  private:
    // Loads the file before a write; an unreadable one is kept aside as <file>.corrupt and an
    // empty file is given instead. False (with `error`) when it could not be moved.
    bool load_for_update(engine::ConfigFile& file, std::string& error) const;
    void keep_partial_file_aside() const;
    IdentitySnapshot read_section(const engine::ConfigFile& file, std::string_view section,
                                  const IdentitySnapshot& absent) const;
    // The section holds a device secret of another account of `snapshot`'s server.
    bool holds_other_account(const engine::ConfigFile& file, std::string_view section,
                             const IdentitySnapshot& snapshot) const;
    // Writes `snapshot` into a slot as `slot` says; false (with `error`) when storing failed.
    bool write_slot(engine::ConfigFile& file, std::string_view section,
                    const IdentitySnapshot& snapshot, SlotWrite slot, std::string& error);
    bool write_section(engine::ConfigFile& file, std::string_view section,
                       const IdentitySnapshot& snapshot, std::string& error);

    std::string file_path_;
    engine::SecureStore* secure_store_;
    IdentitySnapshot active_;
};

}  // namespace zenvar
