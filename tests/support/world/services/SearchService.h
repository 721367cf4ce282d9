#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/world/TestWorld.h"

namespace kalvo::testing {

// The destination "SearchService", as far as the side bar's matches ask it: "getProfileMatches"
// (token, pool size) answers a ProfileMatchResult {nextToken, profileIds} with the next page of
// the ids set here: the token "" is the first page, the nextToken of a page ("page1", "page2",
// ...) the one after it; past the end the list is empty. The tokens asked are recorded; the
// service can be set to fail every request ("Server.Error").
class SearchService {
public:
    static constexpr const char* destination = "SearchService";
    static constexpr const char* matchesOperation = "getProfileMatches";

    explicit SearchService(TestWorld& world);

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
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace kalvo::testing
