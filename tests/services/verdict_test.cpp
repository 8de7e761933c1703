// A verdict is read once from a reply body: its status whatever its case, a refusal by its
// status or its verified flag, and what it carries for the card and the figures.
#include "src/services/verdict.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zenvar {
namespace {

using engine::Json;
using Status = Verdict::Status;

// The rows expect is_known to follow from the status alone, so it has no column of its own, while
// decided and refusal are listed because neither can be told from the other.
TEST(VerdictTest, TheStatusIsReadWhateverItsCaseAndAnythingElseIsUnknown) {
    struct Case {
        Json body;
        Status status;
        bool decided;
        bool refusal;
    };
    // Either sign is enough for a refusal: VERIFIED with a false flag is one, and so is REJECTED
    // with a true flag. VERIFYING with a false flag is not, as nothing has been decided yet. A
    // numeric status, a missing one, an array or a bare string all read as UNKNOWN.
    const std::vector<Case> cases = {
        {{{"status", "VERIFYING"}, {"verified", false}}, Status::VERIFYING, false, false},
        {{{"status", "verified"}}, Status::VERIFIED, true, false},
        {{{"status", "Verified"}, {"verified", true}}, Status::VERIFIED, true, false},
        {{{"status", "VERIFIED"}, {"verified", false}}, Status::VERIFIED, true, true},
        {{{"status", "rejected"}, {"verified", true}}, Status::REJECTED, true, true},
        {{{"status", "ISSUED"}}, Status::UNKNOWN, false, false},
        {{{"status", 3}}, Status::UNKNOWN, false, false},
        {Json::object(), Status::UNKNOWN, false, false},
        {Json::array({{{"status", "VERIFIED"}}}), Status::UNKNOWN, false, false},
        {Json("VERIFIED"), Status::UNKNOWN, false, false},
    };
    for (const Case& c : cases) {
        const Verdict verdict = Verdict::from_reply(c.body);
        EXPECT_EQ(verdict.status(), c.status) << c.body.dump();
        EXPECT_EQ(verdict.is_known(), c.status != Status::UNKNOWN) << c.body.dump();
        EXPECT_EQ(verdict.is_decided(), c.decided) << c.body.dump();
        EXPECT_EQ(verdict.is_refusal(), c.refusal) << c.body.dump();
    }
}

TEST(VerdictTest, ItCarriesTheReasonTheRewardsAndTheWholeBody) {
    const Json body = {{"status", "REJECTED"},
                       {"rejectionReason", "duration_mismatch"},
                       {"rewards", {{"HEIGHT_100", true}}},
                       {"worldRank", 4}};
    const Verdict verdict = Verdict::from_reply(body);
    EXPECT_EQ(verdict.rejection_reason_or("validation_failed"), "duration_mismatch");
    EXPECT_EQ(verdict.rewards(), Json({{"HEIGHT_100", true}}));
    EXPECT_EQ(verdict.body(), body);

    // Values of the wrong type count as absent: the number 7 gives way to the caller's fallback
    // reason, and an array of rewards becomes an empty object, so callers can look rewards up by
    // name either way.
    const Verdict bare = Verdict::from_reply(
        {{"status", "REJECTED"}, {"rejectionReason", 7}, {"rewards", Json::array()}});
    EXPECT_EQ(bare.rejection_reason_or("validation_failed"), "validation_failed");
    EXPECT_EQ(bare.rewards(), Json::object());
    EXPECT_EQ(Verdict::from_reply({{"status", "REJECTED"}, {"rejectionReason", ""}})
                  .rejection_reason_or("validation_failed"),
              "")
        << "a reason given empty stays as given";
}

}  // namespace
}  // namespace zenvar
