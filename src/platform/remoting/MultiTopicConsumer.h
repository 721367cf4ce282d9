#pragma once

#include <vector>

#include "platform/remoting/AbstractConsumer.h"

namespace kalvo::platform {

// A subscriber to several subtopics of one destination over one subscription. Subtopics added
// or removed while subscribed go to the broker at once, each change as one command.
class MultiTopicConsumer : public AbstractConsumer {
public:
    struct Subscription {
        Text subtopic;
        Text selector;
        bool operator==(const Subscription&) const = default;
    };

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::vector<Subscription>& subscriptions() const { return subscriptions_; }
    // acknowledged runs once the broker confirmed the change (at once when nothing changes
    // on the broker's side: not subscribed yet, or the subtopic is there already).
    void addSubscription(Text subtopic, Text selector = {}, std::function<void()> acknowledged = nullptr);
    void removeSubscription(Text subtopic, Text selector = {});

    void subscribe() override;

private:
    static Value entries(const std::vector<Subscription>& list);

    std::vector<Subscription> subscriptions_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::MultiTopicConsumer;
}  // namespace kalvo
