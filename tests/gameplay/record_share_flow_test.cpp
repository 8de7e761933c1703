/*
 * Drives the sharing of record cards from the press on the button to its outcome: an image saved
 * in the share folder, the caption copied or handed to a share sheet, and a message on the card.
 * Sharing takes several frames because the image has to be drawn first, so each test presses, may
 * change the scene, and then runs three frames. What it did is read from the folder, the test
 * device's clipboard and the label. The last tests leave the flow aside and check the data a
 * public profile gives for its card.
 */
#include "src/gameplay/flows/record_share_flow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/file_io.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "src/services/localization_service.h"
#include "src/services/share_service.h"
#include "src/ui/screens/public_profile_screen.h"
#include "src/ui/screens/result_card_screen.h"
#include "tests/fixtures/fake_share.h"
#include "tests/gameplay/main_test_support.h"

namespace zenvar::test {
namespace {

namespace fs = std::filesystem;

// The verified result card's share button, through the game's own scene: the card image is
// drawn, saved in the share folder and its caption copied (the desktop has no share sheet).
class RecordShareFlowTest : public MainTest {
  protected:
    void SetUp() override {
        MainTest::SetUp();
        start_game();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the card
        // and the flow without checking them again.
        card = main->game_ui()->screen_as<ResultCardScreen>();
        ASSERT_NE(card, nullptr);
        ASSERT_NE(main->flow<RecordShareFlow>(), nullptr);
    }

    // Takes two steps, as in the game: the finished official run first, then the server's verdict
    // on it. The share button and its text are required only after the verdict.
    void show_verified_run(const std::string& run_id) {
        card->show_game_over({{"mode_code", "UP"},
                              {"official", true},
                              {"height_m", 321},
                              {"personal_best_m", 321},
                              {"submission", {{"runId", run_id}}}});
        card->apply_verified_result({{"verified", true},
                                     {"newPersonalRecord", true},
                                     {"countryCode", "KR"},
                                     {"worldRank", 42},
                                     {"countryRank", 3}});
        ASSERT_TRUE(card->share_button()->is_visible());
        ASSERT_FALSE(card->share_text().empty());
    }

    std::vector<std::string> saved_cards() const {
        std::vector<std::string> names;
        std::error_code error;
        // With an error code the iterator does not throw: a missing folder, or a plain file in its
        // place, gives an empty list, which is what the tests for a dropped share look for.
        for (const auto& entry : fs::directory_iterator(dir.file("share_cards"), error)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }
    std::string text(std::string_view key) const {
        return tree.service<LocalizationService>()->text(key);
    }
    std::string error_text(std::string_view code) const {
        return tree.service<LocalizationService>()->error_text(code);
    }

    ResultCardScreen* card = nullptr;
};

TEST_F(RecordShareFlowTest, SharingTheVerifiedResultSavesTheCardAndCopiesTheCaption) {
    show_verified_run("run-1");
    card->share_button()->pressed.emit();
    // A second press while the first share waits for its image does nothing more.
    card->share_button()->pressed.emit();
    EXPECT_TRUE(main->flow<RecordShareFlow>()->is_in_flight());
    frames(3);
    EXPECT_FALSE(main->flow<RecordShareFlow>()->is_in_flight());
    const std::vector<std::string> cards = saved_cards();
    ASSERT_EQ(cards.size(), 1u);
    auto image = engine::Texture::load(dir.file("share_cards/" + cards[0]));
    ASSERT_TRUE(image);
    // The saved picture has the card's full size of 1080 by 1350, a 4:5 portrait, whatever the
    // window measures.
    EXPECT_EQ(image->width(), 1080);
    EXPECT_EQ(image->height(), 1350);
    EXPECT_EQ(device->clipboard_text(), card->share_text());
    EXPECT_EQ(card->verification_label()->text(), text("RECORD_CARD_COPIED"));
}

TEST_F(RecordShareFlowTest, AShareSheetTakesTheCardAndTheCaptionWithTheSheetsTitle) {
    auto plugin = std::make_unique<FakeSharePlugin>(true, true, false);
    // The plugin registry takes ownership in the next step, so the raw pointer is kept first to
    // read the recorded calls later.
    FakeSharePlugin* sheet = plugin.get();
    ASSERT_TRUE(
        tree.service<engine::PlatformServices>()->plugins().add("NativeShare", std::move(plugin)));
    show_verified_run("run-1");
    card->share_button()->pressed.emit();
    frames(3);
    const std::vector<std::string> cards = saved_cards();
    ASSERT_EQ(cards.size(), 1u);
    // The sheet is given an absolute path, so the expected one is made absolute too.
    const std::string path = (fs::absolute(dir.file("share_cards/" + cards[0]))).string();
    EXPECT_EQ(sheet->calls,
              std::vector<std::string>{"share_image|" + path + "|" + card->share_text() + "|" +
                                       text("SHARE_RECORD_CARD")});
    // With a sheet taking the caption, the player's clipboard is left as it was.
    EXPECT_EQ(device->clipboard_writes, 0);
    EXPECT_EQ(card->verification_label()->text(), text("RECORD_CARD_SHARED"));
}

TEST_F(RecordShareFlowTest, ACardThatMovedOnBeforeTheImageWasReadySharesNothing) {
    show_verified_run("run-1");
    card->share_button()->pressed.emit();
    // The next run's card (or a newer verdict) replaces the one the share was made from.
    card->show_game_over({{"mode_code", "UP"}, {"height_m", 12}});
    frames(3);
    EXPECT_TRUE(saved_cards().empty());
    EXPECT_EQ(device->clipboard_writes, 0);
    EXPECT_NE(card->verification_label()->text(), text("RECORD_CARD_COPIED"));

    show_verified_run("run-2");
    card->share_button()->pressed.emit();
    // The second way to move on: the card's content stays the same, but its screen is no longer
    // shown.
    main->game_ui()->show_only_screen(ScreenId::Home);
    frames(3);
    // Still empty after both halves, so neither the replaced card nor the hidden one was saved.
    EXPECT_TRUE(saved_cards().empty());
    EXPECT_EQ(device->clipboard_writes, 0);
}

TEST_F(RecordShareFlowTest, ACardThatCannotBeSavedSaysSoAndCopiesNothing) {
    // A plain file under the folder's name keeps the folder from being made, so the save fails on
    // every platform without touching permissions.
    ASSERT_TRUE(engine::atomic_write(dir.file("share_cards"), "a file, not a folder").ok);
    show_verified_run("run-1");
    card->share_button()->pressed.emit();
    frames(3);
    EXPECT_EQ(device->clipboard_writes, 0);
    EXPECT_EQ(card->verification_label()->text(), error_text(ShareService::CARD_SAVE_FAILED));
    // The failure needs a text of its own; the general error message would not tell the player
    // that the card could not be saved.
    EXPECT_NE(card->verification_label()->text(), error_text("generic"));
}

// The record card data of a public profile, drawn from its share card.
class PublicProfileShareTest : public RecordShareFlowTest {
  protected:
    PublicProfileScreen* profile_screen() const {
        return main->game_ui()->screen_as<PublicProfileScreen>();
    }
    // The nickname appears both in the profile and in the share card, so a test can tell which of
    // the two was used.
    void show_profile(const std::string& id, engine::Json share_card) {
        profile_screen()->show_public_profile({{"profileId", id},
                                               {"nickname", "Hoshi"},
                                               {"countryCode", "JP"},
                                               {"linkHostname", "hoshi.example"},
                                               {"shareExternalUrl", "https://hoshi.example/me"},
                                               {"shareCard", std::move(share_card)}});
    }
};

TEST_F(PublicProfileShareTest, TheProfilesCardIsDrawnFromItsShareCard) {
    ASSERT_NE(profile_screen(), nullptr);
    // Two gaps to fill: the empty nickname falls back to the profile's "Hoshi", and the null rank
    // becomes a dash instead of a number.
    show_profile("p2", {{"nickname", ""}, {"personalBestM", 4310}, {"worldRank", nullptr}});
    const engine::Json data = profile_screen()->share_card_data();
    EXPECT_EQ(data["nickname"], "Hoshi");
    EXPECT_EQ(data["country"], "JP");
    EXPECT_EQ(data["record"], main->game_ui()->format_record(4310));
    EXPECT_EQ(data["world_rank"], "\u2014");
    EXPECT_EQ(data["state"], text("OFFICIAL_RECORD_VERIFIED"));
    EXPECT_EQ(data["next_goal"], "");
    EXPECT_EQ(data["profile_link_hostname"], "hoshi.example");
    EXPECT_EQ(profile_screen()->share_caption(),
              profile_screen()->share_text_label()->text() + "\nhttps://hoshi.example/me");

    // With both given, the card's own "Kai" wins over the profile's "Hoshi", and 1200 is grouped
    // as "1,200".
    show_profile("p3", {{"nickname", "Kai"}, {"personalBestM", 10}, {"worldRank", 1200}});
    EXPECT_EQ(profile_screen()->share_card_data()["nickname"], "Kai");
    EXPECT_EQ(profile_screen()->share_card_data()["world_rank"], "1,200");
    // A profile without a share card yields empty data, not a card full of fallbacks.
    show_profile("p4", engine::Json::object());
    EXPECT_TRUE(profile_screen()->share_card_data().empty());
}

}  // namespace
}  // namespace zenvar::test
