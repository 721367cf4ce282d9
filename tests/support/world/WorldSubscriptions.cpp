#include "support/world/WorldSubscriptions.h"

#include <chrono>
#include <memory>

#include "platform/remoting/AsyncMessage.h"

namespace kalvo::testing {

using platform::AbstractMessage;
using platform::AsyncMessage;

void WorldSubscriptions::subscribe(const std::string& flexClientId, const std::string& clientId,
                                   const std::string& destination, const std::string& subtopic) {
    Subscription s{flexClientId, clientId, destination, {}, true};
    if (!subtopic.empty()) {
        s.subtopics.insert(subtopic);
        s.whole = false;
    }
    subscriptions_.push_back(std::move(s));
}

void WorldSubscriptions::changeSubtopics(const std::string& flexClientId, const std::string& clientId,
                                         const std::string& destination, const std::vector<std::string>& added,
                                         const std::vector<std::string>& removed) {
    Subscription* s = nullptr;
    // A consumer's id is unique within its client only: two clients may well draw the same.
    for (auto& sub : subscriptions_)
        if (sub.flexClientId == flexClientId && sub.clientId == clientId && sub.destination == destination) s = &sub;
    if (!s) {
        subscriptions_.push_back({flexClientId, clientId, destination, {}, false});
        s = &subscriptions_.back();
    }
    for (const auto& t : added) s->subtopics.insert(t);
    for (const auto& t : removed) s->subtopics.erase(t);
}

void WorldSubscriptions::unsubscribe(const std::string& flexClientId, const std::string& clientId) {
    std::erase_if(subscriptions_,
                  [&](const Subscription& s) { return s.flexClientId == flexClientId && s.clientId == clientId; });
}

void WorldSubscriptions::disconnect(const std::string& flexClientId) {
    std::erase_if(subscriptions_, [&](const Subscription& s) { return s.flexClientId == flexClientId; });
}

void WorldSubscriptions::setProfile(const std::string& flexClientId, int32_t profileId) {
    clientProfiles_[flexClientId] = profileId;
}

void WorldSubscriptions::fanOut(const std::string& destination, const std::string& subtopic, const Value& message,
                                int32_t onlyProfile, const std::function<std::string()>& newId) {
    auto source = message.as<AsyncMessage>();
    if (!source) return;
    for (const auto& s : subscriptions_) {
        if (s.destination != destination) continue;
        if (onlyProfile != 0) {
            auto who = clientProfiles_.find(s.flexClientId);
            if (who == clientProfiles_.end() || who->second != onlyProfile) continue;
        }
        if (!subtopic.empty() && !s.whole && !s.subtopics.count(subtopic)) continue;
        auto copy = std::make_shared<AsyncMessage>();
        copy->body = source->body;
        copy->timestamp = source->timestamp;
        for (const auto& [name, value] : source->headers->members().entries()) copy->headers->set(name, value);
        if (!subtopic.empty()) copy->setHeader(AsyncMessage::SUBTOPIC_HEADER, Value(subtopic));
        copy->removeHeader(AbstractMessage::FLEX_CLIENT_ID_HEADER);
        copy->removeHeader(AbstractMessage::ENDPOINT_HEADER);
        copy->clientId = Text(s.clientId);
        copy->destination = Text(destination);
        copy->messageId = Text(newId());
        queues_[s.flexClientId].push_back(Value(copy));
    }
}

int WorldSubscriptions::subscriberCount(const std::string& destination, const std::string& subtopic,
                                        const std::string& flexClientId) const {
    int n = 0;
    for (const auto& s : subscriptions_)
        if (s.destination == destination && (flexClientId.empty() || s.flexClientId == flexClientId) &&
            (s.whole || subtopic.empty() || s.subtopics.count(subtopic)))
            ++n;
    return n;
}

void WorldSubscriptions::dropSubscribers(const std::string& destination) {
    for (const auto& s : subscriptions_)
        if (s.destination == destination) droppedClients_.insert(s.flexClientId);
    std::erase_if(subscriptions_, [&](const Subscription& s) { return s.destination == destination; });
}

bool WorldSubscriptions::answerable(const std::string& flexClientId) const {
    auto it = queues_.find(flexClientId);
    return (it != queues_.end() && !it->second.empty()) || droppedClients_.count(flexClientId) > 0;
}

bool WorldSubscriptions::poll(const std::string& flexClientId, std::vector<Value>& messages) {
    if (droppedClients_.erase(flexClientId)) return false;
    if (auto it = queues_.find(flexClientId); it != queues_.end()) {
        for (auto& v : it->second) messages.push_back(std::move(v));
        it->second.clear();
    }
    return true;
}

bool WorldSubscriptions::holdPoll(const std::string& flexClientId, std::unique_lock<std::recursive_mutex>& lock,
                                  std::condition_variable_any& changed, const std::function<bool()>& gone) {
    if (longPollWaitMs_ <= 0 || answerable(flexClientId)) return true;
    ++heldPolls_;
    // Long polling is off again (0), or a message came: answer; the wait passing answers too.
    changed.wait_for(lock, std::chrono::milliseconds(longPollWaitMs_),
                     [&] { return gone() || answerable(flexClientId) || longPollWaitMs_ <= 0; });
    --heldPolls_;
    return !gone();
}

void WorldSubscriptions::clear() {
    for (auto& [id, queue] : queues_) queue.clear();
}

}  // namespace kalvo::testing
