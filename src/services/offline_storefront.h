#pragma once

#include <string_view>
#include <vector>

#include "engine/records/json.h"

namespace zenvar {

class CosmeticCatalog;

// The storefront an event's shop shows before the game server has said anything: no coins, the
// event's default loadout, its starter items and premium looks owned, and the client's own
// catalog. Only ever shown; nothing of it is sent, cached or applied to a figure.
class OfflineStorefront {
  public:
    explicit OfflineStorefront(const CosmeticCatalog& catalog) : catalog_(catalog) {}

    // A fresh storefront record of the event (one of the five event codes), sharing nothing with
    // earlier calls.
    engine::Json build(std::string_view mode_code) const;

    // The loadout of a player of that event who has equipped nothing yet.
    static engine::Json default_loadout(std::string_view mode_code);
    // The items a player of that event owns before the server says otherwise, in order.
    static std::vector<std::string_view> starter_ids(std::string_view mode_code);

  private:
    const CosmeticCatalog& catalog_;
};

}  // namespace zenvar
