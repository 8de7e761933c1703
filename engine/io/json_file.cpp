/*
 * Connects the file layer to the JSON parser and printer, passing the file layer's missing flag
 * and error text through to the caller.
 */
#include "engine/io/json_file.h"

namespace engine {

JsonReadResult read_json_file(const std::string& path) {
    JsonReadResult result;
    ReadResult read = read_file(path);
    if (!read.ok) {
        result.missing = read.missing;
        result.error = std::move(read.error);
        return result;
    }
    auto value = parse_json(read.bytes);
    if (!value) {
        result.error = path + ": not valid JSON";
        return result;
    }
    result.ok = true;
    result.value = std::move(*value);
    return result;
}

WriteResult write_json_file(const std::string& path, const Json& value, int indent) {
    std::string text = dump_json(value, indent);
    // Indented text ends with a newline; a negative indent writes exactly what dump_json returned.
    if (indent >= 0) {
        text.push_back('\n');
    }
    return atomic_write(path, text);
}

}  // namespace engine
