/*
 * Holds the server's switches over built-in defaults and turns them into one error code per
 * operation.
 */
#include "src/services/runtime_controls.h"

#include "src/data/event_table.h"

namespace zenvar {

using engine::Json;

namespace {

constexpr std::string_view COPIED_KEYS[] = {
    "maintenanceMode", "officialRunsEnabled", "adsEnabled",      "updateRequired",
    "minimumBuild",    "minimumAndroidBuild", "minimumIosBuild", "updatedAt",
};

}  // namespace

// The platform minimum builds and updatedAt have no default, so values() lacks them until apply()
// copies them in.
RuntimeControls::RuntimeControls()
    : values_({{"maintenanceMode", false},
               {"officialRunsEnabled", true},
               {"adsEnabled", true},
               {"updateRequired", false},
               {"minimumBuild", std::string(CLIENT_BUILD)}}) {}

void RuntimeControls::apply(const Json& operations) {
    if (!operations.is_object()) {
        return;
    }
    // Only listed keys are taken over, so other fields of the server's object never reach
    // values().
    for (std::string_view key : COPIED_KEYS) {
        if (const Json* value = engine::find_value(operations, key)) {
            values_[std::string(key)] = *value;
        }
    }
}

// The first match wins: with both updateRequired and maintenanceMode set, the answer is
// "client_update_required". These two close every operation, while the later checks each close
// just their own.
std::string RuntimeControls::operation_error(std::string_view operation) const {
    if (engine::get_bool(values_, "updateRequired", false)) {
        return "client_update_required";
    }
    if (engine::get_bool(values_, "maintenanceMode", false)) {
        return "maintenance_mode";
    }
    if (operation == OPERATION_OFFICIAL_RUNS &&
        !engine::get_bool(values_, "officialRunsEnabled", true)) {
        return "official_runs_paused";
    }
    if (operation == OPERATION_ADS && !engine::get_bool(values_, "adsEnabled", true)) {
        return "ads_paused";
    }
    return "";
}

}  // namespace zenvar
