#pragma once

#include <vector>

#include "platform/events/EventDispatcher.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/Notifier.h"

namespace kalvo::groups {

class GroupCallEvent;

// Makes the server calls the group views ask for (GroupCallEvent): the groups mediator listens
// with it on its window and on the boxes it shows outside the window.
class GroupCalls : public Notifier {
public:
    // Answers the calls raised on target and below it, for as long as the subscriptions live.
    std::vector<Subscription> answerOn(platform::EventDispatcher& target);

private:
    void call(platform::Event& e);
    // Whether the service was there to call.
    bool send(const GroupCallEvent& request);
};

}  // namespace kalvo::groups
