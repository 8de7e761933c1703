// The rankings with their top-3 details, a public profile and each rankings dialog, in English
// and Japanese, kept as PNGs for a person to look at; a long nickname and a long message stay
// inside their rows.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "src/ui/dialogs/external_link_dialog.h"
#include "src/ui/dialogs/report_dialog.h"
#include "src/ui/dialogs/showcase_editor_dialog.h"
#include "src/ui/screens/public_profile_screen.h"
#include "src/ui/screens/rankings_screen.h"
#include "src/ui/widgets/mobile_drag_scroll_container.h"
#include "src/ui/widgets/ranking_row.h"
#include "tests/ui/screen_test_support.h"

namespace zenvar::test {
namespace {

using engine::Json;
using List = RankingsScreen::List;

// W is about the widest letter in proportional fonts, so this name takes more width than ordinary
// ones of the same length.
const char* const LONG_NICKNAME = "WWWWWWWWWWWWWWWWWWWWWWWW";
// The spaces matter: they give the label places to wrap, and the rankings test demands more than
// one line of it.
const char* const LONG_MESSAGE =
    "Eighty characters of a message that goes on and on to see that it wraps inside!!";

// Builds eight entries ranked 1 to 8. With with_long set, the country argument is ignored: the
// countries alternate KR and JP, and the first entry gets the long nickname. Without it, each
// entry carries the given country, as a country list would.
Json page(const char* country, bool with_long) {
    static constexpr const char* NAMES[] = {"Skylark", "\u661f\u91ce\u3072\u304b\u308a",
                                            "Valkyr",  "Mapache",
                                            "Kestrel", "Orla",
                                            "Tigre",   "Lumi"};
    Json entries = Json::array();
    for (int i = 0; i < 8; ++i) {
        // Heights fall by 410 per rank, from 4820 at i = 0 to 1950 at i = 7, so they agree with
        // the rank order. The player's own row is i = 5, which is rank 6, the same worldRank that
        // HOME reports.
        Json entry = {{"profileId", "p" + std::to_string(i)},
                      {"nickname", with_long && i == 0 ? LONG_NICKNAME : NAMES[i]},
                      {"countryCode", with_long ? (i % 2 == 0 ? "KR" : "JP") : country},
                      {"rank", i + 1},
                      {"heightM", 4820 - i * 410},
                      {"isSelf", i == 5},
                      {"isOfficial", i == 2}};
        // The top three cover different details: a long message with a long link host, an empty
        // message with a link but no host name, and a short message without a link.
        if (i < 3) {
            entry["showcase"] = {
                {"id", "s" + std::to_string(i)},
                {"message", i == 0 ? LONG_MESSAGE : (i == 1 ? "" : "Berlin climbs together.")},
                {"hasLink", i != 2},
                {"linkHostname", i == 0 ? "a-very-long-host-name-for-a-link.example" : ""}};
        }
        entries.push_back(entry);
    }
    return Json{{"entries", entries}};
}

const Json HOME = {
    {"profile", {{"countryCode", "KR"}, {"nickname", "Mina"}, {"publicProfileId", "me"}}},
    {"ranks", {{"worldRank", 6}, {"countryRank", 2}}}};

const Json ROLES = {
    {"roles", Json::array({Json{{"role", "WORLD_TOP_100"},
                                {"message", "Climbing every morning"},
                                {"permissions", {{"message", true}}},
                                {"moderationStatus", "PENDING"}}})},
    {"career", {{"entries", Json::array({Json{{"code", "UP_TOP_100"}, {"count", 1}}})}}}};

// Matches entry p1 of the long page in id, country (JP, since i = 1 is odd) and world rank 2, but
// swaps in the long nickname and message to strain the profile layout. The reaction total of 16 is
// the sum of 12 and 4.
Json profile() {
    return Json{
        {"profileId", "p1"},
        {"countryCode", "JP"},
        {"nickname", LONG_NICKNAME},
        {"worldRank", 2},
        {"countryRank", 1},
        {"personalBestM", 4310},
        {"premiumSupporter", {{"active", true}, {"presentationPriority", "PREMIUM_SUPPORTER"}}},
        {"message", LONG_MESSAGE},
        {"hasLink", true},
        {"linkHostname", "hoshi.example"},
        {"shareCard", {{"nickname", LONG_NICKNAME}, {"personalBestM", 4310}, {"worldRank", 2}}},
        {"career", {{"entries", Json::array({Json{{"code", "UP_TOP_100"}, {"count", 3}}})}}},
        {"reactions",
         {{"counts", {{"NICE", 12}, {"AMAZING", 4}}},
          {"viewerSent", Json::array({"NICE"})},
          {"total", 16}}}};
}

// The parameter is a language code, so each TEST_P below runs once per language.
class RankingsScreenshotTest : public ScreenTest,
                               public ::testing::WithParamInterface<const char*> {
  protected:
    // The language is chosen after the base set-up and before the screens start, so they come up
    // in the language under test.
    void SetUp() override {
        ScreenTest::SetUp();
        texts->set_language(GetParam());
        start_screens();
    }
    // The language is part of the name, for example ui_rankings_ja.png, so the runs do not
    // overwrite each other's pictures.
    std::string file(const std::string& name) const {
        return "ui_" + name + "_" + GetParam() + ".png";
    }
    RankingsScreen& rankings() const { return *ui->screen_as<RankingsScreen>(); }
    void show_rankings() {
        rankings().show_rankings(HOME, page("KR", true), page("KR", false), "", ROLES);
        frames(2);
    }
    // Compares global rectangles, so the two controls may sit at different depths of the tree.
    // Each edge has half a pixel of slack for rounding: with an outer right edge at 700, an inner
    // one at 700.4 passes and 700.6 fails. The checks do not abort, so a single call can report
    // several edges.
    static void expect_inside(const engine::Control* inner, const engine::Control* outer,
                              const std::string& what) {
        const engine::Rect2 a = inner->global_rect();
        const engine::Rect2 b = outer->global_rect();
        EXPECT_GE(a.position.x, b.position.x - 0.5) << what;
        EXPECT_LE(a.position.x + a.size.x, b.position.x + b.size.x + 0.5) << what;
        EXPECT_GE(a.position.y, b.position.y - 0.5) << what;
        EXPECT_LE(a.position.y + a.size.y, b.position.y + b.size.y + 0.5) << what;
    }
};

TEST_P(RankingsScreenshotTest, RankingsWithTopThreeDetails) {
    show_rankings();
    ui->update_layout();
    const RankingRow* first = rankings().rows(List::WorldTop)[0];
    // Stops here if the row has no details, because the message label and link button read below
    // belong to them.
    ASSERT_TRUE(first->has_details());
    expect_inside(first->identity_button(), rankings().scroll(), "the first row");
    expect_inside(first->identity_button(), first, "the long nickname");
    expect_inside(first->message_label(), first, "the long message");
    expect_inside(first->link_button(), first, "the long link host");
    // Being inside the row is not enough, as a message cut to a single line would pass that too;
    // it has to wrap.
    EXPECT_GT(first->message_label()->visible_lines().size(), 1u);
    screenshot(file("rankings"));
}

TEST_P(RankingsScreenshotTest, PublicProfile) {
    show_rankings();
    open_public_profile(*ui, "p1");
    ui->screen_as<PublicProfileScreen>()->show_public_profile(profile());
    frames(2);
    const auto& screen = *ui->screen_as<PublicProfileScreen>();
    // Rectangles are read next, so the layout has to be up to date with the profile just shown.
    ui->update_layout();
    expect_inside(screen.message_label(), screen.message_panel(), "the long message");
    expect_inside(screen.name_label(), screen.hero_panel(), "the long nickname");
    screenshot(file("public_profile"));
}

TEST_P(RankingsScreenshotTest, EachDialog) {
    show_rankings();
    rankings().open_showcase_editor();
    frames(2);
    screenshot(file("showcase_editor"));
    // Each dialog is closed before the next one opens, so that a picture shows one dialog and not
    // a stack of them.
    rankings().showcase_editor()->hide();
    rankings().show_external_link_confirmation({{"externalUrl", "https://hoshi.example/climb"}});
    frames(2);
    screenshot(file("external_link"));
    rankings().link_dialog()->cancel();
    rankings().open_report_dialog("s1");
    frames(2);
    screenshot(file("report"));
}

// The generator names the runs after their language, so they end in /en and /ja instead of an
// index.
INSTANTIATE_TEST_SUITE_P(Languages, RankingsScreenshotTest, ::testing::Values("en", "ja"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace zenvar::test
