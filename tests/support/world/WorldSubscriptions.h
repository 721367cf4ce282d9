#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/value/Value.h"

namespace kalvo::testing {

// The broker's subscriptions and polling: who subscribed to which destination and subtopics, the
// messages waiting for each client (by flex client id) until its next poll, and long polling, which
// holds a poll that finds nothing until a message comes. Not thread-safe: the test world calls it
// with its lock held, and a held poll waits on the world's lock and condition.
class WorldSubscriptions {
public:
    // A subscribe command: the whole destination, or one subtopic.
    void subscribe(const std::string& flexClientId, const std::string& clientId, const std::string& destination,
                   const std::string& subtopic);
    // A multi-subscribe command: subtopics added to and removed from the consumer's subscription.
    void changeSubtopics(const std::string& flexClientId, const std::string& clientId, const std::string& destination,
                         const std::vector<std::string>& added, const std::vector<std::string>& removed);
    void unsubscribe(const std::string& flexClientId, const std::string& clientId);
    // A client that disconnects drops all of its subscriptions.
    void disconnect(const std::string& flexClientId);
    // Which profile a client speaks for, so that a message can go to it alone.
    void setProfile(const std::string& flexClientId, int32_t profileId);

    // A copy of message (an AsyncMessage) for every subscriber of destination whose subscription
    // covers subtopic; only those of onlyProfile's clients when it is not 0. newId names each copy.
    void fanOut(const std::string& destination, const std::string& subtopic, const Value& message, int32_t onlyProfile,
                const std::function<std::string()>& newId);
    // flexClientId: only that client's subscriptions, when it is not empty.
    int subscriberCount(const std::string& destination, const std::string& subtopic,
                        const std::string& flexClientId = {}) const;
    // Forgets every subscription to destination: the next poll of each client that had one fails once.
    void dropSubscribers(const std::string& destination);

    // A poll: false once after the client's subscriptions were dropped; otherwise true with the
    // messages that waited for it in messages.
    bool poll(const std::string& flexClientId, std::vector<Value>& messages);
    // While long polling is on, holds a poll that finds nothing until a message comes, the
    // subscriptions are dropped, long polling ends, the wait passes, or gone() (false then).
    bool holdPoll(const std::string& flexClientId, std::unique_lock<std::recursive_mutex>& lock,
                  std::condition_variable_any& changed, const std::function<bool()>& gone);
    void setLongPolling(int64_t waitMs) { longPollWaitMs_ = waitMs; }
    int heldPollCount() const { return heldPolls_; }
    // Drops every waiting message (the world ends).
    void clear();

private:
    struct Subscription {
        std::string flexClientId;
        std::string clientId;
        std::string destination;
        std::set<std::string> subtopics;  // empty: the whole destination
        bool whole = false;
    };
    bool answerable(const std::string& flexClientId) const;

    std::vector<Subscription> subscriptions_;
    std::map<std::string, std::vector<Value>> queues_;  // by flex client id
    std::map<std::string, int32_t> clientProfiles_;     // flex client id -> the profile of its session
    std::set<std::string> droppedClients_;
    int64_t longPollWaitMs_ = 0;
    int heldPolls_ = 0;
};

}  // namespace kalvo::testing
