#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/task.h"
#include "src/services/response.h"

namespace zenvar {

class OnlineService;

// The rankings' and profiles' road: the ranked profile and access, the world and country
// rankings, the rank showcases, the public profiles and the supporters' hall. Every query value
// and path segment is percent-encoded; `mode` is the session's active event.
class RankingsClient {
  public:
    static constexpr int64_t RANKING_LIMIT_DEFAULT = 50;
    static constexpr int64_t RANKING_LIMIT_MAX = 100;
    static constexpr int64_t SEARCH_LIMIT_DEFAULT = 10;
    static constexpr int64_t SEARCH_LIMIT_MAX = 20;
    static constexpr int64_t SUPPORTERS_LIMIT_DEFAULT = 25;
    static constexpr int64_t SUPPORTERS_LIMIT_MAX = 50;

    explicit RankingsClient(OnlineService& session) : session_(&session) {}

    engine::Task<Response> fetch_ranked_profile();
    // On success the identity takes the reply's nickname, country and ranked-profile flag.
    engine::Task<Response> update_ranked_profile(std::string next_nickname,
                                                 std::string next_country_code);
    engine::Task<Response> fetch_ranked_access();
    // Limits are clamped to 1..100 and offsets to at least 0.
    engine::Task<Response> fetch_world_ranking(int64_t limit = RANKING_LIMIT_DEFAULT,
                                               int64_t offset = 0);
    // The ranking of the identity's own country.
    engine::Task<Response> fetch_country_ranking(int64_t limit = RANKING_LIMIT_DEFAULT,
                                                 int64_t offset = 0);
    engine::Task<Response> fetch_my_rank_showcases();
    // The body holds only the fields that are given.
    engine::Task<Response> update_rank_showcase(std::string role,
                                                std::optional<std::string> message,
                                                std::optional<std::string> external_url);
    // Link data, handed on only for an https address without user-info whose own host is the
    // reply's `hostname` (answered as the address names it); else 0 "showcase_link_unavailable".
    engine::Task<Response> resolve_rank_showcase_link(std::string showcase_id);
    engine::Task<Response> report_rank_showcase(std::string showcase_id, std::string reason);
    // The player's own profile for an empty id.
    engine::Task<Response> fetch_public_profile(std::string profile_id = "");
    // The query is trimmed; the limit clamped to 1..20.
    engine::Task<Response> search_public_profiles(std::string query,
                                                  int64_t limit = SEARCH_LIMIT_DEFAULT);
    // The limit clamped to 1..50, the offset to at least 0.
    engine::Task<Response> fetch_supporters_hall(int64_t limit = SUPPORTERS_LIMIT_DEFAULT,
                                                 int64_t offset = 0);
    engine::Task<Response> update_public_profile(std::string message, std::string external_url);
    // Checked as resolve_rank_showcase_link; refused with 0 "profile_link_unavailable".
    engine::Task<Response> resolve_public_profile_link(std::string profile_id);
    engine::Task<Response> report_public_profile(std::string profile_id, std::string reason);
    engine::Task<Response> send_profile_reaction(std::string profile_id, std::string reaction);

  private:
    OnlineService* session_;
};

}  // namespace zenvar
