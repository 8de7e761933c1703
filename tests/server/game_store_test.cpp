// The game server's store: rankings from its indexes, ties, countries, and what it keeps.
#include "server/game_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/io/temp_dir.h"

namespace zenvar {
namespace {

using engine::Json;
using server::GameStore;

// The token digest is derived from the user id, so a test can look up a player's token without
// storing it.
Json account(const std::string& user_id, const std::string& country, const Json& bests,
             bool deleted = false) {
    return Json{{"userId", user_id},
                {"countryCode", country},
                {"accessTokenHash", "digest-" + user_id},
                {"bests", bests},
                {"deleted", deleted}};
}

// The time is text, yet "9" has to rank before "10", which a plain text comparison would reverse.
Json best(int64_t value, const std::string& at) {
    return Json{{"value", value}, {"at", at}};
}

// Keeps the page's order, which is what the ranking checks compare.
std::vector<std::string> users_of(const std::vector<GameStore::Best>& page) {
    std::vector<std::string> users;
    for (const GameStore::Best& entry : page) {
        users.push_back(entry.user_id);
    }
    return users;
}

class GameStoreRankings : public ::testing::Test {
  protected:
    void SetUp() override {
        // Ties on the value go to the earlier best ("9" was set before "10"), then to the
        // smaller user id.
        for (const Json& record :
             {account("a", "KR", {{"UP", best(500, "10")}, {"SPRINT", best(9000, "1")}}),
              account("b", "JP", {{"UP", best(500, "9")}, {"SPRINT", best(8000, "1")}}),
              account("c", "KR", {{"UP", best(700, "30")}}),
              account("d", "KR", {{"UP", best(500, "10")}}),
              account("e", "JP", {{"UP", best(100, "1")}}),
              account("gone", "KR", {{"UP", best(9999, "1")}}, true),
              account("odd", "KR", {{"NOT_AN_EVENT", best(1, "1")}, {"UP", 5}})}) {
            // The account record and the ranking entries are written by separate calls; a later
            // test changes the bests alone and still finds the account.
            store.put_account(record);
            store.put_bests(record);
        }
        // Committing here puts the records out of reach of the rollback in a later test. A failure
        // stops the test body from running.
        ASSERT_TRUE(store.commit());
    }

    GameStore store;
};

TEST_F(GameStoreRankings, PagesRanksAndPlacesAroundAPlayerFollowTheOrder) {
    // c leads with 700. b, a and d tie at 500: b has the earlier time, and a comes before d by id.
    // e is last with 100.
    const std::vector<std::string> world = {"c", "b", "a", "d", "e"};
    EXPECT_EQ(users_of(store.ranking("UP", "", 0, 100)), world);
    // Five of the seven records count: "gone" is deleted, and the UP entry of "odd" is a bare
    // number instead of a best.
    EXPECT_EQ(store.ranked_count("UP", ""), 5);
    for (size_t i = 0; i < world.size(); ++i) {
        // Ranks start at 1 while page offsets start at 0, hence the + 1.
        EXPECT_EQ(store.rank_of("UP", "", world[i]), static_cast<int64_t>(i) + 1) << world[i];
    }
    // The places around d (4th): one above and one below.
    EXPECT_EQ(users_of(store.ranking("UP", "", store.rank_of("UP", "", "d") - 2, 3)),
              (std::vector<std::string>{"a", "d", "e"}));
    // An offset equal to the number of ranked players gives an empty page, not an error.
    EXPECT_EQ(users_of(store.ranking("UP", "", 5, 10)), std::vector<std::string>{});

    EXPECT_EQ(users_of(store.ranking("UP", "KR", 0, 100)),
              (std::vector<std::string>{"c", "a", "d"}));
    EXPECT_EQ(store.ranked_count("UP", "KR"), 3);
    // Ranks within a country count just its own players: d is 4th overall but 3rd here, as b
    // belongs to JP. A rank of 0 means not ranked.
    EXPECT_EQ(store.rank_of("UP", "KR", "d"), 3);
    EXPECT_EQ(store.rank_of("UP", "JP", "e"), 2);
    EXPECT_EQ(store.rank_of("UP", "JP", "a"), 0) << "not of that country";
    for (const char* unranked : {"gone", "odd", "nobody"}) {
        EXPECT_EQ(store.rank_of("UP", "", unranked), 0) << unranked;
    }

    // The sprint ranks the fastest time first.
    EXPECT_EQ(users_of(store.ranking("SPRINT", "", 0, 10)), (std::vector<std::string>{"b", "a"}));
    // at(0) throws on an empty page, so a missing entry fails the test instead of reading past the
    // end.
    const GameStore::Best first = store.ranking("UP", "", 0, 1).at(0);
    EXPECT_EQ(first.value, 700);
    EXPECT_EQ(first.country_code, "KR");
    EXPECT_EQ(first.at, "30");
}

TEST_F(GameStoreRankings, ANewBestMovesThePlayerAndAnUndoneChangeLeavesNoTrace) {
    // Moves e from 100 to 600 points, between c and b, and from JP to KR in one change. Both
    // rankings must follow before any commit.
    store.put_bests(account("e", "KR", {{"UP", best(600, "40")}}));
    EXPECT_EQ(store.rank_of("UP", "", "e"), 2) << "a change reads what it wrote";
    EXPECT_EQ(store.rank_of("UP", "KR", "e"), 2);
    store.rollback();
    EXPECT_EQ(store.rank_of("UP", "", "e"), 5);
    // The country is undone as well: e is back in JP, so it has no rank in KR.
    EXPECT_EQ(store.rank_of("UP", "KR", "e"), 0);

    // Deleted bests take c out of the ranking, but put_bests leaves the account alone, so its
    // token still finds the user below.
    store.put_bests(account("c", "KR", {}, true));
    ASSERT_TRUE(store.commit());
    EXPECT_EQ(users_of(store.ranking("UP", "", 0, 2)), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(store.user_for_token("digest-c"), "c");
    EXPECT_EQ(store.user_for_token("digest-nobody"), "");
}

TEST(GameStore, ADatabaseFileKeepsTheDocumentAcrossOpenings) {
    // Declared before the stores, so it is destroyed after them and the directory outlives the
    // open database.
    engine::test::TempDir dir;
    const std::string path = dir.file("state.db");
    // Includes an empty object and an empty array, which must come back as such and not as null or
    // missing keys.
    const Json document = {{"version", 1},
                           {"serial", 7},
                           {"operations", {{"maintenanceMode", false}}},
                           {"accounts", {{"u", account("u", "KR", {{"UP", best(5, "1")}})}}},
                           {"runs", {{"run-1", {{"owner", "u"}}}}},
                           {"adSessions", Json::object()},
                           {"requestIds", {{"r", "run-1"}}},
                           {"reports", Json::array({"first", "second"})},
                           {"supportReports", Json::array()}};
    {
        // The inner scope closes this store before the second one opens the file, so what the
        // second reads must have come from disk.
        GameStore store;
        ASSERT_TRUE(store.open(path).ok);
        EXPECT_TRUE(store.load_document().is_null()) << "a new database holds no state";
        // The second argument is a source path that the store remembers with the document;
        // imported() answers for that path alone.
        store.put_document(document, "/somewhere/state.json");
        ASSERT_TRUE(store.commit());
    }
    GameStore store;
    ASSERT_TRUE(store.open(path).ok);
    EXPECT_EQ(store.load_document(), document);
    EXPECT_TRUE(store.imported("/somewhere/state.json"));
    EXPECT_FALSE(store.imported("/elsewhere/state.json"));
    // No put_bests was called, so storing the document must have filled the rankings too.
    EXPECT_EQ(store.rank_of("UP", "KR", "u"), 1);
}

}  // namespace
}  // namespace zenvar
