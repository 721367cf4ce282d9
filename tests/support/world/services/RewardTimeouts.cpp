/*
 * Answers a world call with a collection built anew from a stored list, under a lock, so a test
 * may replace the list between calls and the next answer follows it. One descriptor builder serves
 * both that answer and the pushed message, which keeps the two shapes equal. Pushing is static and
 * neither reads nor changes the stored list, so a test that wants later answers to agree must also
 * call set.
 */
#include "support/world/services/RewardTimeouts.h"

#include "platform/remoting/AsyncMessage.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "support/world/WorldValues.h"

namespace kalvo::testing {

RewardTimeouts::RewardTimeouts(TestWorld& world) : world_(world) {
    world_.setHandler(destination, operation, [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        // A call without arguments is recorded as -1, so it still counts as a request.
        requests_.push_back(call.arguments.empty() ? -1 : platform::toInt32(call.arguments[0]));
        auto list = std::make_shared<platform::ArrayCollection>();
        for (const auto& t : timeouts_) list->addItem(descriptor(t));
        return WorldReply::ok(Value(std::static_pointer_cast<Object>(list)));
    });
}

void RewardTimeouts::set(std::vector<Timeout> timeouts) {
    std::lock_guard lock(mutex_);
    timeouts_ = std::move(timeouts);
}

std::vector<int32_t> RewardTimeouts::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

Value RewardTimeouts::descriptor(const Timeout& t) {
    return typedObject("com.kalvo.domain.RewardTimeoutDescriptor", {{"isrn", Value(Text(t.isrn))},
                                                                    {"path", Value(Text(t.path))},
                                                                    {"key", Value(Text(t.key))},
                                                                    {"sku", Value(Text(t.sku))},
                                                                    {"timeout", Value(t.timeout)}});
}

void RewardTimeouts::push(TestWorld& world, int32_t userId, const Timeout& timeout) {
    auto m = std::make_shared<platform::AsyncMessage>();
    m->setHeader("KalvoType", Value(changedType));
    m->body = descriptor(timeout);
    world.push("userMessagingDestination", "user." + std::to_string(userId), Value(m));
}

}  // namespace kalvo::testing
