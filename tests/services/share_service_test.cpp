/*
 * Checks sharing of a record card or a plain text through an in-memory platform, with card files
 * written to a temporary folder. A share saves the card first, then hands it to a share sheet, or
 * copies the caption to the clipboard when no sheet is registered. The fixture supplies the
 * platform, folder and clock that every share call takes as its environment. The tests then look
 * at the recorded plugin calls, the clipboard and the files left in the share folder. The clock
 * stands still, so card names and ages are exact.
 */
#include "src/services/share_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/io/file_io.h"
#include "engine/platform/memory_secure_store.h"
#include "engine/platform/platform_services.h"
#include "engine/render/texture.h"
#include "tests/engine/io/temp_dir.h"
#include "tests/fixtures/fake_device.h"
#include "tests/fixtures/fake_share.h"

namespace zenvar {
namespace {

namespace fs = std::filesystem;
using test::FakeDevice;
using test::FakeShareIntentBridge;
using test::FakeSharePlugin;

// Appears unchanged in the names of saved cards, as in "zenvar_record_1780000000123.png".
constexpr int64_t NOW_MS = 1'780'000'000'123;
constexpr int64_t HOUR_MS = 60 * 60 * 1000;

// The platform owns the fake device and the plugins; the tests keep plain pointers to them, valid
// only as long as that platform lives. SetUp can be called again within a test to get a new
// platform without plugins, while the temporary folder and its files stay.
class ShareServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto fake = std::make_unique<FakeDevice>();
        // The pointer has to be taken before the move below, which leaves the unique_ptr empty.
        device = fake.get();
        platform = std::make_unique<engine::PlatformServices>(
            engine::OsInfo{}, std::move(fake), std::make_unique<engine::MemorySecureStore>());
        card = engine::Texture::create(40, 50);
        // The channels are 51, 102 and 204 out of 255, so storing them in 8 bits loses nothing and
        // a pixel of the saved file can be compared exactly.
        card->fill(engine::Color(0.2f, 0.4f, 0.8f, 1.0f));
    }

    // The environment borrows the platform and the clock by address, so it is built anew for each
    // call and picks up a platform replaced by SetUp.
    ShareService::Environment environment() { return {platform.get(), dir.path(), &clock}; }
    std::string share_dir() const { return dir.file("share_cards"); }
    std::vector<std::string> cards() const {
        std::vector<std::string> names;
        // With an error code, a share folder that was never created yields an empty list instead
        // of an exception. The sort below is needed because directory order is unspecified.
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(share_dir(), error)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // Hands the plugin to the platform and returns a pointer of its concrete type, through which
    // the test can read the recorded calls. A refused registration fails the test, though the
    // pointer is still returned.
    template <class T>
    T* add_plugin(std::string_view name, std::unique_ptr<T> plugin) {
        T* raw = plugin.get();
        EXPECT_TRUE(platform->plugins().add(std::string(name), std::move(plugin)));
        return raw;
    }

    engine::test::TempDir dir;
    engine::ManualClock clock{NOW_MS};
    FakeDevice* device = nullptr;
    std::unique_ptr<engine::PlatformServices> platform;
    std::shared_ptr<engine::Texture> card;
};

// Text made only of spaces, tabs and line breaks counts as empty, with or without going through
// share_image.
TEST_F(ShareServiceTest, BlankTextSharesNothingAndLeavesTheClipboardAlone) {
    device->set_clipboard_text("kept");
    for (std::string_view blank : {"", "   ", " \n\t "}) {
        const ShareService::Result result = ShareService::share_text(environment(), blank, "T");
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, ShareService::SHARE_TEXT_EMPTY);
        EXPECT_EQ(device->clipboard_text(), "kept");
    }
    // Through share_image without an image, too.
    EXPECT_EQ(ShareService::share_image(environment(), nullptr, "  ", "T").error,
              ShareService::SHARE_TEXT_EMPTY);
    // The one write is the test's own "kept"; comparing the text alone would miss a share that
    // wrote the same text back.
    EXPECT_EQ(device->clipboard_writes, 1);
}

// No plugin is registered here, so this is the fallback path: the share succeeds with share_sheet
// false.
TEST_F(ShareServiceTest, OnTheDesktopTheCardIsSavedAndTheCaptionCopied) {
    const ShareService::Result result =
        ShareService::share_image(environment(), card, "My record", "Share");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_FALSE(result.share_sheet);
    EXPECT_EQ(device->clipboard_text(), "My record");
    // The first card of a millisecond has no number after the time.
    EXPECT_EQ(cards(), std::vector<std::string>{"zenvar_record_1780000000123.png"});
    EXPECT_EQ(fs::path(result.card_path).parent_path(), fs::path(share_dir()));
    // Loading the file back proves that it is a complete image and not just a file of the right
    // name.
    auto saved = engine::Texture::load(result.card_path);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->width(), 40);
    EXPECT_EQ(saved->get_pixel(3, 3), card->get_pixel(3, 3));
}

TEST_F(ShareServiceTest, WithoutAnImageOnlyTheTextIsShared) {
    // The plugin offers image and file too, so the text call shows that the absent image decides
    // the operation, not what the plugin can do.
    auto* plugin = add_plugin("Share", std::make_unique<FakeSharePlugin>(true, true, true));
    const ShareService::Result result =
        ShareService::share_image(environment(), nullptr, "caption", "title");
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(result.share_sheet);
    EXPECT_EQ(plugin->calls, std::vector<std::string>{"share_text|caption|title"});
    // With no image there is nothing to save, so not even the share folder's content changes.
    EXPECT_TRUE(cards().empty());
}

// Which share sheet takes a card, by what the platform offers.
TEST_F(ShareServiceTest, TheCardGoesToTheFirstShareSheetThatTakesIt) {
    struct Case {
        const char* name;
        bool bridge;
        bool bridge_activity;
        // What "NativeShare" and "Share" offer (text, image, file); absent when null.
        std::vector<bool> native;
        // An empty vector leaves the plugin unregistered; otherwise the loop reads exactly three
        // flags by index, so a row must give all three. {true, false, false} is a plugin that
        // takes text only and so cannot take a card.
        std::vector<bool> share;
        std::string native_call;  // the operation expected of each, "" for none
        std::string share_call;
        // Whether the bridge must have received an intent. A bridge without an activity is
        // registered but must be passed over.
        bool intent;
    };
    const std::vector<Case> cases = {
        {"bridge first", true, true, {true, true, true}, {}, "", "", true},
        {"bridge without activity",
         true,
         false,
         {false, true, false},
         {},
         "share_image",
         "",
         false},
        {"native before share",
         false,
         false,
         {false, true, false},
         {true, true, true},
         "share_image",
         "",
         false},
        {"image before file", false, false, {}, {false, true, true}, "", "share_image", false},
        {"file only", false, false, {}, {false, false, true}, "", "share_file", false},
        {"offering neither is passed over",
         false,
         false,
         {true, false, false},
         {false, false, true},
         "",
         "share_file",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Plugins of the previous row must not stay registered, so each row starts with a new
        // platform and device. The earlier device is destroyed with its platform, and SetUp also
        // points the device member at the new one.
        SetUp();
        FakeShareIntentBridge* bridge = nullptr;
        if (c.bridge) {
            bridge = add_plugin(engine::ShareIntentBridge::NAME,
                                std::make_unique<FakeShareIntentBridge>(c.bridge_activity));
        }
        FakeSharePlugin* native = nullptr;
        FakeSharePlugin* share = nullptr;
        if (!c.native.empty()) {
            native = add_plugin("NativeShare", std::make_unique<FakeSharePlugin>(
                                                   c.native[0], c.native[1], c.native[2]));
        }
        if (!c.share.empty()) {
            share = add_plugin(
                "Share", std::make_unique<FakeSharePlugin>(c.share[0], c.share[1], c.share[2]));
        }
        const ShareService::Result result =
            ShareService::share_image(environment(), card, "caption", "title");
        ASSERT_TRUE(result.ok);
        EXPECT_TRUE(result.share_sheet);
        // A share sheet receives the caption itself, so the clipboard must stay untouched.
        EXPECT_EQ(device->clipboard_writes, 0);
        EXPECT_EQ(bridge != nullptr && !bridge->intents.empty(), c.intent);
        // Gives the operation name of the first recorded call:
        // "share_file|/path|image/png|caption|title" becomes "share_file". An absent plugin and
        // one that was never called both give "", which is how the table writes "none".
        const auto call_of = [](FakeSharePlugin* plugin) {
            if (plugin == nullptr || plugin->calls.empty()) {
                return std::string();
            }
            return plugin->calls.front().substr(0, plugin->calls.front().find('|'));
        };
        EXPECT_EQ(call_of(native), c.native_call);
        EXPECT_EQ(call_of(share), c.share_call);
    }
}

TEST_F(ShareServiceTest, APluginOfferingOnlyFilesGetsTheAbsolutePathAndThePngType) {
    auto* share = add_plugin("Share", std::make_unique<FakeSharePlugin>(false, false, true));
    const ShareService::Result result =
        ShareService::share_image(environment(), card, "caption", "title");
    ASSERT_TRUE(result.ok);
    ASSERT_EQ(share->calls.size(), 1u);
    // Another app receives this path, and a relative one would depend on the working directory of
    // the process.
    EXPECT_TRUE(fs::path(result.card_path).is_absolute());
    EXPECT_EQ(share->calls[0], "share_file|" + result.card_path + "|image/png|caption|title");
}

TEST_F(ShareServiceTest, TheSendIntentStreamsTheCardFromTheShareFolderAlone) {
    auto* bridge =
        add_plugin(engine::ShareIntentBridge::NAME, std::make_unique<FakeShareIntentBridge>());
    // Both shares go through the same bridge, so the intents are recorded in this order: the card
    // at index 0, the text at index 1.
    ASSERT_TRUE(ShareService::share_image(environment(), card, "caption", "title").ok);
    ASSERT_TRUE(ShareService::share_text(environment(), "just text", "title").ok);
    ASSERT_EQ(bridge->intents.size(), 2u);

    const engine::ShareIntent& image = bridge->intents[0];
    EXPECT_EQ(image.mime_type, "image/png");
    EXPECT_EQ(image.text, "caption");
    EXPECT_EQ(image.chooser_title, "title");
    EXPECT_EQ(image.file_provider_authority, "com.example.zenvar.fileprovider");
    EXPECT_EQ(image.clip_label, "Zenvar record");
    EXPECT_TRUE(image.grant_read_permission);
    // Read access covers the share folder only. Its parent is the folder given to the environment,
    // which can hold other files of the user, so the next check rules that one out.
    EXPECT_EQ(fs::path(image.granted_folder), fs::path(share_dir()));
    EXPECT_NE(fs::path(image.granted_folder), fs::path(dir.path()));
    EXPECT_EQ(fs::path(image.stream_path).parent_path(), fs::path(share_dir()));

    const engine::ShareIntent& text = bridge->intents[1];
    EXPECT_EQ(text.mime_type, "text/plain");
    EXPECT_EQ(text.text, "just text");
    // A text intent carries no file and therefore must ask for no folder and no read permission.
    EXPECT_TRUE(text.stream_path.empty());
    EXPECT_TRUE(text.granted_folder.empty());
    EXPECT_FALSE(text.grant_read_permission);
}

// A file where the share folder should be cannot be replaced (this holds for root too,
// unlike a folder without write permission).
TEST_F(ShareServiceTest, ACardThatCannotBeSavedIsAFailureAndSharesNothing) {
    ASSERT_TRUE(engine::atomic_write(share_dir(), "not a folder").ok);
    // The plugin would accept anything, so its empty call list shows that the card is saved before
    // a sheet is tried and that a failed save ends the share. Neither the sheet nor the clipboard
    // gets the caption on its own.
    auto* share = add_plugin("Share", std::make_unique<FakeSharePlugin>(true, true, true));
    device->set_clipboard_text("kept");

    const ShareService::Result result =
        ShareService::share_image(environment(), card, "caption", "title");
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.share_sheet);
    EXPECT_EQ(result.error, ShareService::CARD_SAVE_FAILED);
    EXPECT_TRUE(result.card_path.empty());
    EXPECT_TRUE(share->calls.empty());
    EXPECT_EQ(device->clipboard_text(), "kept");
}

TEST_F(ShareServiceTest, AClipboardThatRefusesTheCaptionIsAFailure) {
    // Without a plugin the clipboard is the only way out for the caption. Saving the card is not
    // enough for success when the copy fails, and share_text meets the same failure.
    device->set_clipboard_works(false);
    const ShareService::Result result =
        ShareService::share_image(environment(), card, "caption", "title");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, ShareService::CLIPBOARD_FAILED);
    EXPECT_FALSE(ShareService::share_text(environment(), "caption", "title").ok);
}

// The manual clock does not advance between the three shares, so the time alone cannot tell the
// cards apart.
TEST_F(ShareServiceTest, CardsSavedInTheSameMillisecondGetNamesOfTheirOwn) {
    std::vector<std::string> paths;
    for (int i = 0; i < 3; ++i) {
        const ShareService::Result result =
            ShareService::share_image(environment(), card, "caption", "title");
        ASSERT_TRUE(result.ok);
        paths.push_back(result.card_path);
    }
    // Numbering starts at 2 for the second card. The plain name sorts first because '.' comes
    // before '_' in byte order.
    EXPECT_EQ(cards(), (std::vector<std::string>{"zenvar_record_1780000000123.png",
                                                 "zenvar_record_1780000000123_2.png",
                                                 "zenvar_record_1780000000123_3.png"}));
    // The returned paths are checked apart from the folder: three files could exist while two
    // results named the same one.
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(std::unique(paths.begin(), paths.end()), paths.end());
}

TEST_F(ShareServiceTest, WritingACardRemovesTheCardsOlderThanADay) {
    // Nothing has been shared yet, so the test has to create the folder for its old files.
    ASSERT_TRUE(engine::make_dirs(share_dir()).ok);
    // Age is written into the name, not the file time, since all these files are created now. 25
    // hours before NOW_MS gives "zenvar_record_1779910000123.png"; a second attempt adds "_2".
    const auto old_card = [](int64_t age_ms, int attempt = 1) {
        return ShareService::card_file_name(NOW_MS - age_ms, attempt);
    };
    // One millisecond past the limit is already too old. The name with ".tmp-" is only an hour old
    // and must go all the same: it is an unfinished write, not a card.
    const std::vector<std::string> stale = {old_card(25 * HOUR_MS), old_card(25 * HOUR_MS, 2),
                                            old_card(ShareService::CARD_MAX_AGE_MS + 1),
                                            old_card(HOUR_MS) + ".tmp-0123456789ab"};
    // A card of exactly the maximum age stays. The other names are not card names, because of a
    // letter after the digits, a different prefix or another extension, and must survive however
    // old their digits would make them.
    const std::vector<std::string> kept = {old_card(23 * HOUR_MS),
                                           old_card(ShareService::CARD_MAX_AGE_MS),
                                           "zenvar_record_notes.png",
                                           "zenvar_record_12x.png",
                                           "holiday.png",
                                           "zenvar_record_1.txt"};
    for (const std::string& name : stale) {
        ASSERT_TRUE(engine::atomic_write(share_dir() + "/" + name, "old").ok);
    }
    for (const std::string& name : kept) {
        ASSERT_TRUE(engine::atomic_write(share_dir() + "/" + name, "keep").ok);
    }
    // This file lies beside the share folder, not in it, and the removal must not reach it.
    const std::string identity = dir.file("zenvarup_credentials.cfg");
    ASSERT_TRUE(engine::atomic_write(identity, "secret").ok);

    const ShareService::Result result =
        ShareService::share_image(environment(), card, "caption", "title");
    ASSERT_TRUE(result.ok);
    std::vector<std::string> expected = kept;
    // The card just written belongs in the folder as well. Expected names are sorted because
    // cards() returns them sorted.
    expected.push_back(fs::path(result.card_path).filename().string());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(cards(), expected);
    EXPECT_TRUE(engine::file_exists(identity));
}

// Covers both directions: building a name from time and attempt, and reading the time back.
// Attempt 1 adds no number, attempt 4 adds "_4".
TEST(ShareServiceNames, CardNamesCarryTheirMillisecond) {
    EXPECT_EQ(ShareService::card_file_name(1700000000000, 1), "zenvar_record_1700000000000.png");
    EXPECT_EQ(ShareService::card_file_name(1700000000000, 4), "zenvar_record_1700000000000_4.png");
    struct Case {
        const char* name;
        // Empty when the name is not that of a finished card. An underscore must be followed by
        // digits, the 23-digit time does not fit into int64_t, and a temporary name is refused
        // although it contains a full card name.
        std::optional<int64_t> ms;
    };
    const Case cases[] = {
        {"zenvar_record_1700000000000.png", 1700000000000},
        {"zenvar_record_1700000000000_12.png", 1700000000000},
        {"zenvar_record_1700000000000_.png", std::nullopt},
        {"zenvar_record_1700000000000_x.png", std::nullopt},
        {"zenvar_record_.png", std::nullopt},
        {"zenvar_record_17a.png", std::nullopt},
        {"zenvar_record_99999999999999999999999.png", std::nullopt},
        {"zenvar_record_1700000000000.png.tmp-0123456789ab", std::nullopt},
        {"other_1700000000000.png", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShareService::card_time_ms(c.name), c.ms) << c.name;
    }
}

}  // namespace
}  // namespace zenvar
