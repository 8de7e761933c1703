#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/records/json.h"

namespace zenvar {

// The server's verdict on one official run, read once from the body of its reply (to the
// submission, to a status question or to a retry).
class Verdict {
  public:
    // UNKNOWN: no status, or one the server does not give runs (a body from a server in
    // trouble, or from a proxy in front of it).
    enum class Status { UNKNOWN, VERIFYING, VERIFIED, REJECTED };

    // The status is read whatever its case.
    static Verdict from_reply(const engine::Json& body);

    Status status() const { return status_; }
    bool is_known() const { return status_ != Status::UNKNOWN; }
    // VERIFIED or REJECTED: nothing more will come for the run.
    bool is_decided() const { return status_ == Status::VERIFIED || status_ == Status::REJECTED; }
    // REJECTED, or VERIFIED with the verified flag false.
    bool is_refusal() const;
    // The server's reason for a refusal, or `fallback` when it gave none.
    std::string rejection_reason_or(std::string_view fallback) const {
        return rejection_reason_.value_or(std::string(fallback));
    }
    // The new reward flags (an object, empty without any).
    const engine::Json& rewards() const { return rewards_; }
    // The whole body, for the result card's lines.
    const engine::Json& body() const { return body_; }

  private:
    Status status_ = Status::UNKNOWN;
    bool verified_flag_ = true;
    std::optional<std::string> rejection_reason_;
    engine::Json rewards_ = engine::Json::object();
    engine::Json body_ = engine::Json::object();
};

}  // namespace zenvar
