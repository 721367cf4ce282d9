/*
 * Registers a word-list handler with the world on construction and answers from this object's own
 * members. The setters and the handler share one mutex, so lists, faults and holds may be changed
 * while requests arrive.
 */
#include "support/world/services/BadWordsService.h"

#include "platform/value/Coerce.h"
#include "support/world/WorldValues.h"

namespace kalvo::testing {

BadWordsService::BadWordsService(TestWorld& world) : world_(world) {
    // The handler captures this, so the object must live as long as the world can still call it.
    world_.setHandler(destination, operation, [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        // A request without arguments is treated as one for domain 0.
        const int32_t domain = call.arguments.empty() ? 0 : toInt32(call.arguments[0]);
        requests_.push_back(domain);
        // The fault is looked up before the list and the hold, so a request given both fails
        // without waiting.
        if (auto fault = faults_.find(call.number); fault != faults_.end())
            return WorldReply::failure(fault->second.first, fault->second.second);
        auto list = makeArray();
        if (auto known = words_.find(domain); known != words_.end())
            for (const auto& word : known->second) list->push(Value(Text(word)));
        WorldReply answer = WorldReply::ok(Value(std::static_pointer_cast<Object>(list)));
        if (auto hold = holds_.find(call.number); hold != holds_.end()) answer.held(hold->second);
        return answer;
    });
}

void BadWordsService::setWords(int32_t domain, std::vector<std::string> words) {
    std::lock_guard lock(mutex_);
    words_[domain] = std::move(words);
}

void BadWordsService::holdRequest(int number, const std::string& key) {
    std::lock_guard lock(mutex_);
    holds_[number] = key;
}

void BadWordsService::failRequest(int number, const std::string& code, const std::string& string) {
    std::lock_guard lock(mutex_);
    faults_[number] = {code, string};
}

std::vector<int32_t> BadWordsService::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

}  // namespace kalvo::testing
