#pragma once

#include <string_view>

namespace engine {

// The names a program built on the engine goes by. The program passes them in at start; the
// engine spells none of its own.
struct ProductNames {
    // The window's title.
    std::string_view window_title;
    // The program's name at the head of its usage and error lines.
    std::string_view program_name;
    // The user data folder's name under the platform's application data home.
    std::string_view data_folder;
    // The desktop credentials file's name inside the user data folder.
    std::string_view credentials_file;
};

}  // namespace engine
