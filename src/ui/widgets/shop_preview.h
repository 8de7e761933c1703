#pragma once

#include "engine/records/json.h"

namespace zenvar {

// The shop's try-on loadout: a private copy of the equipped loadout that tapped items are laid
// over, with the king look of the storefront and of the last tried-on ranking reward. Nothing
// here is equipped or sent; the next storefront shown replaces it.
class ShopPreview {
  public:
    // A fresh start from a storefront's equipped loadout and its king flag.
    void reset(const engine::Json& equipped, bool world_king_active);

    // Lays one catalog item over the loadout: false, and nothing visible changes, for an item
    // without id or category or of a category the preview does not know.
    bool apply_item(const engine::Json& item);

    const engine::Json& loadout() const { return loadout_; }
    // The storefront's flag, the last tried-on king reward, or a king crown in the loadout.
    bool king_look() const;
    bool king_override() const { return king_override_; }

  private:
    engine::Json loadout_ = engine::Json::object();
    bool base_world_king_ = false;
    bool king_override_ = false;
};

}  // namespace zenvar
