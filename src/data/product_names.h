#pragma once

#include "engine/core/product_names.h"

namespace zenvar {

// The names the game goes by, which the engine takes at start. The folder and file names are
// where players' records and credentials already live: they never change.
inline constexpr engine::ProductNames PRODUCT_NAMES{
    .window_title = "Zenvar Up",
    .program_name = "zenvarup",
    .data_folder = "zenvarup",
    .credentials_file = "zenvarup_credentials.json",
};

}  // namespace zenvar
