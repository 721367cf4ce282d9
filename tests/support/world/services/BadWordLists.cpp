/*
 * Builds a handler that answers word-list requests from state shared with this object. A request
 * is recorded, then checked for a fault, then answered with the words of its domain and, if asked
 * for, a hold. Faults and holds are found by the call's number, words by the domain, so they can
 * be set independently.
 */
#include "support/world/services/BadWordLists.h"

#include "platform/value/Coerce.h"
#include "support/world/WorldValues.h"

namespace kalvo::testing {

WorldHandler BadWordLists::handler() const {
    return [state = state_](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        const int32_t domain = call.arguments.empty() ? 0 : toInt32(call.arguments[0]);
        // Recorded before the fault lookup, so requests() includes the failed ones.
        state->requests.push_back(domain);
        // A fault returns early, so a hold set for the same number has no effect.
        if (auto fault = state->faults.find(call.number); fault != state->faults.end())
            return WorldReply::failure(fault->second.first, fault->second.second);
        auto list = makeArray();
        if (auto known = state->words.find(domain); known != state->words.end())
            for (const auto& word : known->second) list->push(Value(Text(word)));
        WorldReply answer = WorldReply::ok(Value(std::static_pointer_cast<Object>(list)));
        if (auto hold = state->holds.find(call.number); hold != state->holds.end()) answer.held(hold->second);
        return answer;
    };
}

void BadWordLists::setWords(int32_t domain, std::vector<std::string> words) {
    std::lock_guard lock(state_->mutex);
    state_->words[domain] = std::move(words);
}

void BadWordLists::holdRequest(int number, const std::string& key) {
    std::lock_guard lock(state_->mutex);
    state_->holds[number] = key;
}

void BadWordLists::failRequest(int number, const std::string& code, const std::string& string) {
    std::lock_guard lock(state_->mutex);
    state_->faults[number] = {code, string};
}

std::vector<int32_t> BadWordLists::requests() const {
    std::lock_guard lock(state_->mutex);
    return state_->requests;
}

}  // namespace kalvo::testing
