/*
 * Turns a reply body into a small set of answers about a run, so callers test a status instead of
 * reading JSON. A body that is not an object, or a status outside the three names, ends as
 * UNKNOWN, which is neither decided nor a refusal.
 */
#include "src/services/verdict.h"

#include "engine/core/strings.h"

namespace zenvar {

namespace {

Verdict::Status status_of(const std::string& text) {
    const std::string upper = engine::to_upper_ascii(text);
    if (upper == "VERIFYING") {
        return Verdict::Status::VERIFYING;
    }
    if (upper == "VERIFIED") {
        return Verdict::Status::VERIFIED;
    }
    if (upper == "REJECTED") {
        return Verdict::Status::REJECTED;
    }
    return Verdict::Status::UNKNOWN;
}

}  // namespace

Verdict Verdict::from_reply(const engine::Json& body) {
    Verdict verdict;
    if (!body.is_object()) {
        return verdict;
    }
    verdict.status_ = status_of(engine::get_string(body, "status"));
    // A missing flag counts as true, so a VERIFIED body without it is no refusal.
    verdict.verified_flag_ = engine::get_bool(body, "verified", true);
    // A reason that is not text is passed over, so rejection_reason_or() answers its fallback.
    if (const engine::Json* reason = engine::find_value(body, "rejectionReason");
        reason != nullptr && reason->is_string()) {
        verdict.rejection_reason_ = reason->get<std::string>();
    }
    verdict.rewards_ = engine::get_object(body, "rewards");
    verdict.body_ = body;
    return verdict;
}

bool Verdict::is_refusal() const {
    return status_ == Status::REJECTED || (status_ == Status::VERIFIED && !verified_flag_);
}

}  // namespace zenvar
