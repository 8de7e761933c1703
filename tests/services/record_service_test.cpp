/*
 * Checks how the result of each event becomes a JSON record part, when it counts as a new personal
 * best, and how the bests survive in a config file. A test prepares the file or leaves it out,
 * starts the service on a fresh tree, calls its complete_ methods, and then looks at the returned
 * JSON, the captured log lines and the file itself. The bests live both in memory and in the file;
 * the file is written only when a record falls, and one that cannot be read properly is first kept
 * under a .corrupt name.
 */
#include "src/services/record_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/io/config_file.h"
#include "engine/io/file_io.h"
#include "engine/io/paths.h"
#include "tests/engine/io/temp_dir.h"

namespace zenvar {
namespace {

using namespace std::string_view_literals;

using engine::Json;

// GoogleTest builds a new fixture for each test, so each has its own folder, log and clock, and no
// record carries over from one test to another.
class RecordServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Logger::instance().set_sink(
            [this](engine::LogLevel, std::string_view m) { logs_.emplace_back(m); });
    }
    // The sink captures this fixture while the logger is shared by the whole process, so it has to
    // be removed before the fixture is destroyed.
    void TearDown() override { engine::Logger::instance().set_sink({}); }

    std::string records_path() const { return dir_.file("zenvarup_records.cfg"); }
    void write_records(const std::string& text) {
        // Binary mode keeps the bytes exactly as given, which the comparisons with the .corrupt
        // copy rely on. The temporary stream closes at the end of the statement, so the service
        // finds the complete file.
        std::ofstream(records_path(), std::ios::binary) << text;
    }
    // A service loaded as the game starts it: a service of the tree's root.
    RecordService* start_service() {
        // Replacing the tree destroys the previous one with its service, so a pointer from an
        // earlier call must not be used after this. The file stays, which makes a second call act
        // as a restart.
        tree_ = std::make_unique<engine::SceneTree>(clock_);
        return tree_->add_service(
            std::make_unique<RecordService>(engine::Paths(dir_.path(), dir_.file("data"))));
    }
    int64_t stored(std::string_view key) {
        // Reads the file anew instead of asking the service, so it shows what was really saved.
        // The fallback of -1 tells a missing key from a best that was written as 0.
        engine::ConfigFile f;
        EXPECT_TRUE(f.load(records_path()).ok);
        return f.get_int("records", key, -1);
    }

    engine::test::TempDir dir_;
    std::vector<std::string> logs_;
    // In milliseconds; the record parts carry whole seconds, so 1767225600123 appears as
    // 1767225600.
    engine::ManualClock clock_{1767225600123};
    // Declared last and so destroyed first, while the clock it was built on still exists.
    std::unique_ptr<engine::SceneTree> tree_;
};

// Each event's rule: higher is better except the sprint (lower, and only when completed).
TEST_F(RecordServiceTest, BetterWorseEqualPerEvent) {
    struct Row {
        const char* mode;
        // Worse and better follow the event's own rule: for the sprint 60001 is worse than 60000
        // and 59999 is better, the reverse of the others.
        int64_t first, worse, equal, better;
        // Gives the differently shaped complete_ methods one signature, with fixed values for the
        // arguments that do not decide the record.
        std::function<Json(RecordService&, int64_t)> complete;
    };
    const std::vector<Row> rows = {
        {"UP", 100, 99, 100, 101, [](RecordService& r, int64_t v) { return r.complete_run(v, 1); }},
        {"DODGE", 5000, 4999, 5000, 5001,
         [](RecordService& r, int64_t v) { return r.complete_dodge_run(v, 1); }},
        {"SPRINT", 60000, 60001, 60000, 59999,
         [](RecordService& r, int64_t v) { return r.complete_sprint_run(v, 1, true); }},
        {"SKI_JUMP", 12000, 11999, 12000, 12001,
         [](RecordService& r, int64_t v) {
             return r.complete_ski_jump_run(v, 1, "SAFE", 0.5, 0.5, 0.5);
         }},
        // Archery rank values pass 2^31.
        {"ARCHERY", 3000000000LL, 2999999999LL, 3000000000LL, 3000000001LL,
         [](RecordService& r, int64_t v) { return r.complete_archery_run(v, 100, 5, 1); }},
    };
    RecordService* records = start_service();
    for (const Row& row : rows) {
        const bool sprint = std::string(row.mode) == "SPRINT";
        // Only the two timed events name their bests in ms. The ski jump and archery use the _m
        // keys too, though their values are centimetres and a rank.
        const char* prev_key =
            sprint || std::string(row.mode) == "DODGE" ? "previous_best_ms" : "previous_best_m";
        const char* best_key =
            sprint || std::string(row.mode) == "DODGE" ? "personal_best_ms" : "personal_best_m";
        // The order of the four calls matters, since each is judged against the best left by the
        // ones before. The first has nothing to beat, so its previous best is 0.
        const Json first = row.complete(*records, row.first);
        EXPECT_TRUE(first["is_new_record"].get<bool>()) << row.mode;
        EXPECT_EQ(first[prev_key].get<int64_t>(), 0) << row.mode;
        EXPECT_EQ(records->get_personal_best(row.mode), row.first);

        const Json worse = row.complete(*records, row.worse);
        const Json equal = row.complete(*records, row.equal);
        // An equal result is no record: the best must be strictly beaten.
        for (const Json& r : {worse, equal}) {
            EXPECT_FALSE(r["is_new_record"].get<bool>()) << row.mode;
            EXPECT_EQ(r[prev_key].get<int64_t>(), row.first) << row.mode;
            EXPECT_EQ(r[best_key].get<int64_t>(), row.first) << row.mode;
        }
        const Json better = row.complete(*records, row.better);
        EXPECT_TRUE(better["is_new_record"].get<bool>()) << row.mode;
        EXPECT_EQ(better[best_key].get<int64_t>(), row.better) << row.mode;
        EXPECT_EQ(records->get_personal_best(row.mode), row.better) << row.mode;
    }
    // The code "LAUNCH" and a call without a mode both give the climb's best.
    EXPECT_EQ(records->get_personal_best("LAUNCH"), 101);
    EXPECT_EQ(records->get_personal_best(), 101);
    EXPECT_EQ(stored("personal_best_m"), 101);
    EXPECT_EQ(stored("dodge_personal_best_ms"), 5001);
    EXPECT_EQ(stored("sprint_personal_best_ms"), 59999);
    EXPECT_EQ(stored("ski_jump_personal_best_cm_v2"), 12001);
    EXPECT_EQ(stored("archery_personal_best_rank_v1"), 3000000001LL);

    // A fresh start reads every best back from the file.
    RecordService* again = start_service();
    EXPECT_EQ(again->get_personal_best("ARCHERY"), 3000000001LL);
    EXPECT_EQ(again->get_personal_best("SPRINT"), 59999);
}

TEST_F(RecordServiceTest, ClimbRecordPartKeysInOrder) {
    RecordService* records = start_service();
    // A height of -7 is raised to 0, and 0 does not beat the starting best of 0, so no record is
    // made. Comparing the dumped text also fixes the order of the keys, which a comparison of JSON
    // values might miss.
    EXPECT_EQ(engine::dump_json(records->complete_run(-7, 42)),
              R"({"height_m":0,"previous_best_m":0,"personal_best_m":0,"is_new_record":false,)"
              R"("seed":42,"finished_at_unix":1767225600})");
    EXPECT_FALSE(std::filesystem::exists(records_path()));  // no record, no write
}

TEST_F(RecordServiceTest, SprintNotCompletedNeverRecords) {
    RecordService* records = start_service();
    // An unfinished sprint keeps its duration of 180000 but reports a completion time of 0, and
    // the collision count of -3 is raised to 0. Were the duration compared, a run stopped by the
    // time limit could become a best.
    const Json r = records->complete_sprint_run(180000, 9, false, -3, "TIME_LIMIT");
    EXPECT_EQ(engine::dump_json(r),
              R"({"mode_code":"SPRINT","completed":false,"completion_ms":0,"duration_ms":180000,)"
              R"("previous_best_ms":0,"personal_best_ms":0,"is_new_record":false,)"
              R"("collision_count":0,"failure_reason":"TIME_LIMIT","seed":9,)"
              R"("finished_at_unix":1767225600})");
    EXPECT_FALSE(std::filesystem::exists(records_path()));
    // A best of 0 means that none exists yet, so a completed time of 0 is raised to 1 and can be
    // stored as a real one.
    const Json zero = records->complete_sprint_run(0, 9, true);
    EXPECT_EQ(zero["completion_ms"].get<int64_t>(), 1);
    EXPECT_TRUE(zero["is_new_record"].get<bool>());
}

TEST_F(RecordServiceTest, OtherEventPartsCleanTheirInputs) {
    RecordService* records = start_service();
    // Negative times and counts become 0, while the combo of 4 stays even though the near misses
    // end up at 0.
    EXPECT_EQ(engine::dump_json(records->complete_dodge_run(-5, 3, -1, 4)),
              R"({"mode_code":"DODGE","survival_ms":0,"previous_best_ms":0,"personal_best_ms":0,)"
              R"("is_new_record":false,"near_misses":0,"best_near_miss_combo":4,"seed":3,)"
              R"("finished_at_unix":1767225600})");
    // Qualities are limited to the range 0 to 1, so 1.4 becomes 1.0 and -0.2 becomes 0.0. Errors
    // cannot be negative, so -3 becomes 0, but offsets keep their sign, as -12 and -37 show.
    EXPECT_EQ(engine::dump_json(records->complete_ski_jump_run(12345, 8, "TELEMARK", 1.4, -0.2,
                                                               0.75, -3, -12, 40, 40, 5, -37)),
              R"({"mode_code":"SKI_JUMP","height_m":12345,"distance_cm":12345,)"
              R"("previous_best_m":0,"personal_best_m":12345,"is_new_record":true,)"
              R"("landing_quality":"TELEMARK","speed_quality":1.0,"speed_error_ms":0,)"
              R"("speed_offset_ms":-12,"takeoff_quality":0.0,"takeoff_error_ms":40,)"
              R"("takeoff_offset_ms":40,"landing_quality_value":0.75,"landing_error_ms":5,)"
              R"("landing_offset_ms":-37,"balance_quality":0.75,"seed":8,)"
              R"("finished_at_unix":1767225600})");
    // 2147483648 is one more than a signed 32-bit integer can hold, so the rank has to stay 64
    // bits wide all the way to the JSON. The score of -1 becomes 0.
    EXPECT_EQ(engine::dump_json(records->complete_archery_run(2147483648LL, -1, 250, 5)),
              R"({"mode_code":"ARCHERY","height_m":2147483648,"rank_value":2147483648,)"
              R"("score_centi":0,"total_error_q":250,"previous_best_m":0,)"
              R"("personal_best_m":2147483648,"is_new_record":true,"seed":5,)"
              R"("finished_at_unix":1767225600})");
}

// A first start has no file yet, so its absence is normal and must not produce a warning.
TEST_F(RecordServiceTest, AMissingFileIsSilent) {
    RecordService* none = start_service();
    EXPECT_EQ(none->get_personal_best(), 0);
    EXPECT_TRUE(logs_.empty());
}

TEST_F(RecordServiceTest, UnreadableFileIsKeptAsideBeforeTheFirstWrite) {
    // The section header lacks its closing bracket, so the parse fails. The readable lines after
    // it are not rescued: the ski jump's 9000 is stored as 0 after the rewrite.
    const std::string garbage =
        "[records\npersonal_best_m=250\nski_jump_personal_best_cm_v2=9000\n";
    write_records(garbage);
    RecordService* records = start_service();
    EXPECT_EQ(records->get_personal_best(), 0);
    ASSERT_EQ(logs_.size(), 1u);
    // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
    // rest of the message open.
    EXPECT_EQ(logs_[0].rfind("RecordService could not load the local record file: ", 0), 0u);
    // Nothing is touched until there is something to write.
    records->complete_run(3, 1);
    ASSERT_TRUE(std::filesystem::exists(records_path() + ".corrupt"));
    EXPECT_EQ(engine::read_file(records_path() + ".corrupt").bytes, garbage);
    EXPECT_EQ(stored("personal_best_m"), 3);
    EXPECT_EQ(stored("ski_jump_personal_best_cm_v2"), 0);
    EXPECT_EQ(logs_.size(), 2u);  // the load warning and the one line about the kept file

    // Later records write normally and leave the kept file alone.
    records->complete_run(4, 1);
    EXPECT_EQ(stored("personal_best_m"), 4);
    EXPECT_EQ(engine::read_file(records_path() + ".corrupt").bytes, garbage);
    EXPECT_EQ(logs_.size(), 2u);
}

// A file that parses but that this game cannot have written: the warning says so at the start,
// and the file is kept aside before the next write, like an unreadable one.
TEST_F(RecordServiceTest, ADamagedFileThatStillParsesIsReportedAndKeptAside) {
    // The rows hold a quoted number, a malformed one, a boolean, a fraction, a wrong section, a
    // value too large for a double, a negative best and embedded zero bytes. The sv suffix keeps
    // the length of the last one, which a plain C string would cut at the first zero byte.
    const std::string_view damaged[] = {
        "[records]\npersonal_best_m=\"250\"\n"sv,
        "[records]\npersonal_best_m=25x0\ndodge_personal_best_ms=777\n"sv,
        "[records]\npersonal_best_m=true\n"sv,
        "[records]\npersonal_best_m=12.5\n"sv,
        "[elsewhere]\npersonal_best_m=250\n"sv,
        "[records]\npersonal_best_m=1e400\n"sv,
        "[records]\npersonal_best_m=-5\ndodge_personal_best_ms=777\n"sv,
        "[records]\ndodge_personal_best_ms=777\n\0\0personal_best_m=36\n"sv,
    };
    for (const std::string_view text_view : damaged) {
        const std::string text(text_view);
        logs_.clear();
        // Removes the copy kept by the previous row, so each row has to produce its own.
        std::filesystem::remove(records_path() + ".corrupt");
        write_records(text);
        RecordService* records = start_service();
        EXPECT_EQ(records->get_personal_best(), 0) << text;
        ASSERT_EQ(logs_.size(), 1u) << text;
        EXPECT_EQ(logs_[0].rfind(RecordService::DAMAGED_WARNING, 0), 0u) << logs_[0];
        // The first new record triggers the write, and before it the damaged bytes are put aside
        // unchanged.
        records->complete_run(3, 1);
        EXPECT_EQ(engine::read_file(records_path() + ".corrupt").bytes, text);
        EXPECT_EQ(stored("personal_best_m"), 3) << text;
    }
    // Whole numbers, a real without a fraction included, are a sound file.
    logs_.clear();
    write_records("[records]\npersonal_best_m=250.0\ndodge_personal_best_ms=3\n");
    EXPECT_EQ(start_service()->get_personal_best(), 250);
    EXPECT_TRUE(logs_.empty());
}

TEST_F(RecordServiceTest, UnknownKeysSurviveARewrite) {
    write_records("[records]\npersonal_best_m=10\nfuture_key=\"x\"\n[other]\na=1\n");
    // The service carries what it does not know through a rewrite, whether an extra key in its own
    // section or a whole other section, so data written by something else is not lost.
    RecordService* records = start_service();
    records->complete_run(11, 1);
    engine::ConfigFile f;
    ASSERT_TRUE(f.load(records_path()).ok);
    EXPECT_EQ(f.get_string("records", "future_key"), "x");
    EXPECT_EQ(f.get_int("other", "a", 0), 1);
    // A best that was never set is written as 0 along with the new one; -1 would mean that the key
    // is missing.
    EXPECT_EQ(f.get_int("records", "archery_personal_best_rank_v1", -1), 0);
}

TEST_F(RecordServiceTest, UnwritableFileWarnsAndKeepsTheBestInMemory) {
    // A plain file stands where the user data folder should be.
    dir_.write("blocker", "x");
    // Built by hand because start_service() always uses the temporary folder itself, which can be
    // written.
    tree_ = std::make_unique<engine::SceneTree>(clock_);
    RecordService* records = tree_->add_service(
        std::make_unique<RecordService>(engine::Paths(dir_.file("blocker"), dir_.file("data"))));
    EXPECT_TRUE(logs_.empty());
    const Json r = records->complete_run(50, 1);
    EXPECT_TRUE(r["is_new_record"].get<bool>());
    EXPECT_EQ(records->get_personal_best(), 50);
    ASSERT_FALSE(logs_.empty());
    EXPECT_EQ(logs_.back().rfind("RecordService could not save the local record file: ", 0), 0u);
    // The failed save did not undo the record: a later run of 40 is still judged against the 50
    // held in memory.
    EXPECT_EQ(records->complete_run(40, 1)["personal_best_m"].get<int64_t>(), 50);
}

}  // namespace
}  // namespace zenvar
