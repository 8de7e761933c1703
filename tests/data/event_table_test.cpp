/*
 * Holds the event table together with everything else keyed by event code: the looks, the mode
 * definitions, the home texts, the hub order and the saved records. Two tests walk the static
 * tables against each other. The last one completes a run per event, reads the records file, then
 * starts a second service on the same directory to see the bests come back. A new row in the table
 * therefore needs matching entries in the other tables and in the map of completion calls here.
 */
#include "src/data/event_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/io/config_file.h"
#include "engine/io/paths.h"
#include "src/services/record_service.h"
#include "src/ui/event_looks.h"
#include "src/ui/mode_definitions.h"
#include "tests/engine/io/temp_dir.h"

namespace zenvar {
namespace {

using engine::Json;

// Every event the table holds has its looks with every entry set, found by its code alone,
// and an unknown code has none (the interface then takes the climb's).
TEST(EventTable, EveryRowHasItsLooksWithEveryEntrySet) {
    // Shared by skins and trails across all rows, so a skin prefix may not equal a trail prefix
    // either.
    std::set<std::string_view> prefixes;
    for (const EventFacts& row : EVENT_TABLE) {
        const EventLooks* looks = find_event_looks(row.code);
        ASSERT_NE(looks, nullptr) << row.code;
        EXPECT_EQ(looks->code, row.code);
        EXPECT_NE(looks->portrait_figure, nullptr) << row.code;
        EXPECT_NE(looks->portrait_trail, nullptr) << row.code;
        EXPECT_NE(looks->portrait_style_item, nullptr) << row.code;
        EXPECT_NE(looks->portrait_headwear, nullptr) << row.code;
        EXPECT_NE(looks->hub_figure, nullptr) << row.code;
        EXPECT_NE(looks->thumbnail_skin, nullptr) << row.code;
        EXPECT_NE(looks->thumbnail_trail, nullptr) << row.code;
        EXPECT_NE(looks->thumbnail_crown, nullptr) << row.code;
        for (std::string_view prefix : {looks->skin_id_prefix, looks->trail_id_prefix}) {
            // An empty prefix may occur in several rows: the test stops before the insert and it
            // never enters the set.
            EXPECT_TRUE(prefix.empty() || prefixes.insert(prefix).second)
                << row.code << ": two events own the items of " << prefix;
        }
        EXPECT_NE(looks->result_detail, nullptr) << row.code;
        for (const HudLine& line : {looks->hud.zone_banner, looks->hud.near_miss_toast,
                                    looks->hud.hit_toast, looks->hud.boost_toast}) {
            EXPECT_EQ(line.text_key.empty(), line.duration_ms == 0)
                << row.code << ": a line shows for a while exactly when it has a text";
        }
        // The zone banner's text and the prefix of its zone keys come as a pair, both set or both
        // empty.
        EXPECT_EQ(looks->hud.zone_banner.text_key.empty(), looks->hud.zone_key_prefix.empty())
            << row.code;
        const auto& scores = looks->ranking_preview.world_scores;
        // Ascending when read from the back means the scores run from highest to lowest, with ties
        // allowed, so the last one is the smallest.
        EXPECT_TRUE(std::is_sorted(scores.rbegin(), scores.rend())) << row.code;
        // The lowest score has to stay above zero after two country steps are taken off: with a
        // step of 100, a last score of 200 would fail.
        EXPECT_GT(scores.back() - 2 * looks->ranking_preview.country_step, 0) << row.code;
    }
    EXPECT_EQ(find_event_looks("MOON"), nullptr);
    // Codes match by exact case, so the climb's "UP" isn't found as "up".
    EXPECT_EQ(find_event_looks("up"), nullptr);
    // Compares addresses: an unknown code gets the climb's own entry, not a copy of it.
    EXPECT_EQ(&event_looks_or_climb("MOON"), find_event_looks(CLIMB_EVENT_CODE));
}

// Every event the table holds has the interface's looks and event-home lines, and the hub
// shows exactly the released events, in table order, before the coming cards.
TEST(EventTable, EveryRowAgreesWithTheScreensDefinitions) {
    std::set<std::string_view> codes;
    for (const EventFacts& row : EVENT_TABLE) {
        EXPECT_TRUE(codes.insert(row.code).second) << "two rows for " << row.code;
        const ModeDefinition* looks = find_mode_definition(row.code);
        ASSERT_NE(looks, nullptr) << row.code;
        EXPECT_FALSE(looks->metric_key.empty()) << row.code;
        EXPECT_NE(find_mode_home_texts(row.code), nullptr) << row.code;
        EXPECT_EQ(is_mode_available(row.code), row.released) << row.code;
        // Also an address check, so a known code that silently fell back to the climb's row would
        // fail here.
        EXPECT_EQ(&event_or_climb(row.code), &row);
    }
    for (const ModeDefinition& looks : MODE_DEFINITIONS) {
        const bool coming = std::find(COMING_CARD_CODES.begin(), COMING_CARD_CODES.end(),
                                      looks.code) != COMING_CARD_CODES.end();
        // On two booleans this is an exclusive or: a code that is both an event and a coming card
        // fails, and so does one that is neither.
        EXPECT_NE(coming, find_event(looks.code) != nullptr)
            << looks.code << " is either an event or a coming card";
        if (coming) {
            EXPECT_FALSE(is_mode_available(looks.code)) << looks.code;
        }
    }

    std::vector<std::string_view> expected_order;
    for (const EventFacts& row : EVENT_TABLE) {
        if (row.released) {
            expected_order.push_back(row.code);
        }
    }
    expected_order.insert(expected_order.end(), COMING_CARD_CODES.begin(), COMING_CARD_CODES.end());
    EXPECT_EQ(std::vector<std::string_view>(MODE_DISPLAY_ORDER.begin(), MODE_DISPLAY_ORDER.end()),
              expected_order);
    // The sprint keeps its row, so the checks above still cover it; only the hub order leaves it
    // out.
    EXPECT_FALSE(is_event_released("SPRINT")) << "the sprint is complete but not offered";
}

// Runs the record service on a temporary directory that outlives each service, so a second start
// finds the files the first one wrote.
class EventTableRecordsTest : public ::testing::Test {
  protected:
    // Replacing the tree destroys the previous one together with its service, so a pointer from an
    // earlier call must not be used after the next. Only what is in the directory carries over.
    RecordService* start_service() {
        tree_ = std::make_unique<engine::SceneTree>(clock_);
        return tree_->add_service(
            std::make_unique<RecordService>(engine::Paths(dir_.path(), dir_.path() + "/data")));
    }

    engine::test::TempDir dir_;
    engine::ManualClock clock_{1767225600123};
    // Declared last and so destroyed first, while the clock and the directory still exist.
    std::unique_ptr<engine::SceneTree> tree_;
};

// The result keys a row names are the keys its event's record part carries, the best lands in
// the records file under the row's key, and a fresh start reads it back for that event alone.
TEST_F(EventTableRecordsTest, EachRowNamesTheKeysItsRecordPartAndTheRecordsFileUse) {
    // The completion calls take different arguments; the lambdas reduce them to a service and a
    // score, so one loop can drive every event.
    const std::map<std::string_view, std::function<Json(RecordService&, int64_t)>> complete = {
        {"UP", [](RecordService& r, int64_t v) { return r.complete_run(v, 1); }},
        {"DODGE", [](RecordService& r, int64_t v) { return r.complete_dodge_run(v, 1); }},
        {"SPRINT", [](RecordService& r, int64_t v) { return r.complete_sprint_run(v, 1, true); }},
        {"SKI_JUMP",
         [](RecordService& r, int64_t v) {
             return r.complete_ski_jump_run(v, 1, "SAFE", 0.5, 0.5, 0.5);
         }},
        {"ARCHERY", [](RecordService& r, int64_t v) { return r.complete_archery_run(v, 1, 1, 1); }},
    };
    // Together with the lookup of each row in the loop, this makes table and map match one to one.
    ASSERT_EQ(complete.size(), EVENT_TABLE.size());

    RecordService* records = start_service();
    std::map<std::string_view, int64_t> values;
    std::set<std::string_view> file_keys;
    int64_t value = 1000;
    for (const EventFacts& row : EVENT_TABLE) {
        ASSERT_TRUE(complete.count(row.code)) << row.code;
        EXPECT_TRUE(file_keys.insert(row.records_file_key).second) << row.code;
        // Each event gets a score of its own, 1001 for the first row, 1002 for the next, so a best
        // stored under another event's key can't pass by chance.
        values[row.code] = ++value;
        const Json part = complete.at(row.code)(*records, value);
        // A part without a mode code reads as the climb's, so only the climb may leave it out.
        EXPECT_EQ(engine::get_string(part, "mode_code", std::string(CLIMB_EVENT_CODE)), row.code);
        EXPECT_EQ(engine::get_int(part, row.result_value_key, -1), value) << row.code;
        // The directory started empty, so the first run of each event is also its best. The
        // default of -1 can't be mistaken for a score.
        EXPECT_EQ(engine::get_int(part, row.result_best_key, -1), value) << row.code;
    }

    engine::ConfigFile file;
    // Loaded before the restart, while the first service is still alive: the bests must already be
    // on disk without waiting for its shutdown, and its path can't be asked for afterwards.
    ASSERT_TRUE(file.load(records->records_path()).ok);
    RecordService* again = start_service();
    for (const EventFacts& row : EVENT_TABLE) {
        EXPECT_EQ(file.get_int(RecordService::SECTION, row.records_file_key, -1), values[row.code])
            << row.code;
        EXPECT_EQ(again->get_personal_best(row.code), values[row.code]) << row.code;
    }
    // No row has this code, and an unknown code reads the climb's best.
    EXPECT_EQ(again->get_personal_best("LAUNCH"), values[CLIMB_EVENT_CODE]);
}

}  // namespace
}  // namespace zenvar
