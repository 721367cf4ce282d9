#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "support/world/TestWorld.h"

namespace kalvo::testing {

// The bad-word lists of "ProfileService" (ProfileService::badWords()): "getBadWords" (domain id)
// answers the list set for that domain, in its order, and an empty list for a domain without one.
// A request can be held or failed on demand. The handler keeps the lists alive, so the world may
// outlive this object.
class BadWordLists {
public:
    static constexpr const char* operation = "getBadWords";

    // The list of domain, for the requests that arrive from now on.
    void setWords(int32_t domain, std::vector<std::string> words);
    // Request `number` (1 the first) is answered, as the lists stood when it arrived, once key
    // is released (TestWorld::release).
    void holdRequest(int number, const std::string& key);
    // Request `number` is answered with this fault.
    void failRequest(int number, const std::string& code, const std::string& string);
    // The domain of every request, in order of arrival.
    std::vector<int32_t> requests() const;
    // The handler of operation.
    WorldHandler handler() const;

private:
    struct State {
        std::mutex mutex;
        std::map<int32_t, std::vector<std::string>> words;
        std::map<int, std::string> holds;
        std::map<int, std::pair<std::string, std::string>> faults;
        std::vector<int32_t> requests;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace kalvo::testing
