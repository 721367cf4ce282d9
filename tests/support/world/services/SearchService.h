#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/value/Value.h"
#include "support/world/TestWorld.h"

namespace kalvo::testing {

// The destination "SearchService", as far as the side bar's matches ask it: "getProfileMatches"
// (token, pool size) answers a ProfileMatchResult {nextToken, profileIds} with the next page of
// the ids set here: the token "" is the first page, the nextToken of a page ("page1", "page2",
// ...) the one after it; past the end the list is empty. The tokens asked are recorded; the
// service can be set to fail every request ("Server.Error").
// "searchProfilesSortedByNick" (ProfileSearchRequest, page, items per page) answers a Page of the
// compact profiles whose names begin with the nickname (any case), by name, from the profiles the
// world's profile service knows; each request is recorded.
class SearchService {
public:
    static constexpr const char* destination = "SearchService";
    static constexpr const char* matchesOperation = "getProfileMatches";

    explicit SearchService(TestWorld& world);

    // The compact profiles whose names begin with the text, in name order.
    using ProfileSource = std::function<std::vector<Value>(const std::string& nickname)>;
    void setProfileSource(ProfileSource source);
    // "nickname city withPicOnly minAge maxAge sex page size" of each nickname search.
    std::vector<std::string> nicknameSearches() const;

    // The users proposed, in order.
    void setMatches(std::vector<int32_t> profileIds);
    void setFailing(bool failing);
    // The tokens of every request, in order of arrival.
    std::vector<std::string> tokens() const;

private:
    struct State {
        std::mutex mutex;
        std::vector<int32_t> ids;
        std::vector<std::string> tokens;
        bool failing = false;
        ProfileSource profiles;
        std::vector<std::string> nicknameSearches;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace kalvo::testing
