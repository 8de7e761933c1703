/*
 * Keeps credentials as a JSON object of sections, each mapping keys to strings, with an in-memory
 * copy that is read from disk once, on first use. Reads are answered from that copy. A change is
 * made on a duplicate of it, which save() writes out whole and then adopts, so a failed write
 * leaves the earlier state in memory. Loading also decides whether the file on disk must be moved
 * aside, and save() does that before it replaces anything, so every operation has to load before
 * it saves.
 */
#include "engine/platform/file_secure_store.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <utility>

#include "engine/core/log.h"
#include "engine/io/file_io.h"

namespace engine {

namespace {

constexpr int FORMAT_VERSION = 1;

// Keeps only sections that are objects and values that are strings.
Json clean_sections(const Json& raw) {
    // Sections left with no string value are dropped too, so a stored section is never empty. For
    // example {"a":{"k":"v","n":5},"b":3} becomes {"a":{"k":"v"}}: "n" is not a string and "b" is
    // not an object.
    Json sections = Json::object();
    if (!raw.is_object()) {
        return sections;
    }
    for (const auto& [name, keys] : raw.items()) {
        if (!keys.is_object()) {
            continue;
        }
        Json clean = Json::object();
        for (const auto& [key, value] : keys.items()) {
            if (value.is_string()) {
                clean[key] = value;
            }
        }
        if (!clean.empty()) {
            sections[name] = std::move(clean);
        }
    }
    return sections;
}

// Whether text is well-formed UTF-8 (the JSON file can hold nothing else unchanged).
bool is_utf8(std::string_view text) {
    // Each pass consumes one character: the lead byte gives the number of continuation bytes and
    // the top bits of the code point. E2 82 AC starts with 2, then 2<<6|2 = 130, then 130<<6|0x2C
    // = 0x20AC. Empty text passes.
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            // Leads C0 and C1 are left out because they could only encode values below 0x80, which
            // is why the overlong test further down needs no two-byte case.
            extra = 1;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            code = lead & 0x07;
        } else {
            return false;
        }
        // The last continuation byte sits at i + extra, so this must be checked before the loop
        // indexes it; a character cut off by the end of the text is refused.
        if (i + extra >= text.size()) {
            return false;
        }
        for (size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        // A correct byte pattern can still carry a forbidden value: E0 80 80 decodes to 0, which
        // needs one byte, and F4 90 80 80 to 0x110000, past the last code point. Surrogates D800
        // to DFFF are refused as well.
        const bool overlong = (extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000);
        if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

}  // namespace

FileSecureStore::FileSecureStore(std::string path) : path_(std::move(path)) {}

void FileSecureStore::load_once() {
    if (loaded_) {
        return;
    }
    // Set before the read, so a failure is not retried: this object makes one attempt, and later
    // calls work from whatever that attempt left in sections_.
    loaded_ = true;
    const ReadResult read = read_file(path_, MAX_FILE_BYTES);
    // A missing file leaves unreadable_file_ false, since there is nothing to keep before the
    // first write.
    if (read.missing) {
        return;
    }
    if (!read.ok) {
        unreadable_file_ = true;
        log_warn("FileSecureStore: cannot read the credentials file; it reads as empty: " +
                 read.error);
        return;
    }
    const std::optional<Json> parsed = parse_json(read.bytes);
    // A missing or non-numeric version reads as 0, which differs from FORMAT_VERSION, so such a
    // file takes the unexpected-form path as well.
    if (!parsed || !parsed->is_object() || get_int(*parsed, "version", 0) != FORMAT_VERSION) {
        unreadable_file_ = true;
        // Its sections, when they still read, are what the accounts on this device sign in
        // with: they are taken, and the file is still kept aside before the next write.
        const Json* sections = parsed ? find_value(*parsed, "sections") : nullptr;
        if (sections != nullptr && sections->is_object()) {
            sections_ = clean_sections(*sections);
            log_warn("FileSecureStore: the credentials file " + path_ +
                     " is not in the expected form; the credentials it still holds are kept");
            return;
        }
        log_warn("FileSecureStore: the credentials file " + path_ +
                 " is not in the expected form; it reads as empty");
        return;
    }
    sections_ = clean_sections(get_object(*parsed, "sections"));
    // A file someone made readable by others goes back to owner-only. Only the file itself: a
    // link in its place is never followed to change something elsewhere.
    struct stat info {};
    // The mask 077 picks out the group and other bits: 0644 leaves 044 and is tightened, 0600
    // leaves 0 and is not touched.
    if (::lstat(path_.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 077) != 0) {
        ::chmod(path_.c_str(), FILE_MODE);
    }
}

std::optional<std::string> FileSecureStore::get(std::string_view section, std::string_view key) {
    load_once();
    // get_object yields an empty object for an absent section, so an unknown section and an
    // unknown key both end in nullopt.
    const Json keys = get_object(sections_, section);
    if (!has_key(keys, key)) {
        return std::nullopt;
    }
    const Json* value = find_value(keys, key);
    if (value == nullptr || !value->is_string()) {
        return std::nullopt;
    }
    return value->get<std::string>();
}

WriteResult FileSecureStore::set(std::string_view section, std::string_view key,
                                 std::string_view value) {
    // dump_json replaces invalid bytes instead of failing, so without this check a credential
    // could come back from disk different from the one stored.
    if (!is_utf8(section) || !is_utf8(key) || !is_utf8(value)) {
        return {false, "secure store accepts UTF-8 text only"};
    }
    load_once();
    Json next = sections_;
    next[std::string(section)][std::string(key)] = std::string(value);
    return save(std::move(next));
}

WriteResult FileSecureStore::erase(std::string_view section, std::string_view key) {
    load_once();
    const std::string name(section);
    // Nothing to erase means no write, so the file on disk, even an unreadable one, stays where it
    // is.
    if (!sections_.contains(name) || !sections_[name].contains(std::string(key))) {
        return {true, ""};
    }
    Json next = sections_;
    next[name].erase(std::string(key));
    // Removes the section along with its last key, matching what clean_sections would do at the
    // next load.
    if (next[name].empty()) {
        next.erase(name);
    }
    return save(std::move(next));
}

WriteResult FileSecureStore::erase_section(std::string_view section) {
    load_once();
    const std::string name(section);
    if (!sections_.contains(name)) {
        return {true, ""};
    }
    Json next = sections_;
    next.erase(name);
    return save(std::move(next));
}

WriteResult FileSecureStore::set_aside_unreadable_file() {
    // The flag is set only by load_once(), so a caller that saved without loading first would
    // overwrite a file nobody had looked at.
    if (!unreadable_file_) {
        return {true, ""};
    }
    const std::string aside = path_ + std::string(CORRUPT_SUFFIX);
    struct stat info {};
    if (::lstat(path_.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        // Gone since, or not a file at all (a link included): there is nothing to keep, and the
        // write that follows answers for what is in the way.
        unreadable_file_ = false;
        return {true, ""};
    }
    // On failure the flag stays set, so this write is abandoned and the next one tries the move
    // again.
    if (!set_aside_file(path_, CORRUPT_SUFFIX).ok) {
        return {false, "the unreadable credentials file could not be kept as " + aside};
    }
    ::chmod(aside.c_str(), FILE_MODE);
    unreadable_file_ = false;
    log_warn("FileSecureStore: kept the unreadable credentials file as " + aside);
    return {true, ""};
}

WriteResult FileSecureStore::save(Json next) {
    // The steps run in order and each failure returns at once: the folder must exist for the
    // write, and the old file must be out of the way before atomic_write replaces what is at
    // path_.
    if (WriteResult dirs = make_dirs(parent_dir(path_)); !dirs.ok) {
        return dirs;
    }
    if (WriteResult aside = set_aside_unreadable_file(); !aside.ok) {
        return aside;
    }
    Json document = Json::object();
    document["version"] = FORMAT_VERSION;
    document["sections"] = next;
    const std::string bytes = dump_json(document);
    if (bytes.size() > MAX_FILE_BYTES) {
        // Written, it would be refused at the next start and every credential lost with it.
        return {false, "the credentials would exceed the " + std::to_string(MAX_FILE_BYTES) +
                           " bytes the store can read back"};
    }
    WriteResult written = atomic_write(path_, bytes, FILE_MODE);
    if (written.ok) {
        sections_ = std::move(next);
    }
    return written;
}

}  // namespace engine
