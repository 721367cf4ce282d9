/*
 * Keeps a list of subtopic and selector pairs and turns changes to it into
 * MULTI_SUBSCRIBE_OPERATION commands. The list is updated before the subscribed() check, so
 * changes made while not subscribed send nothing and are picked up when subscribe() sends the
 * whole list.
 */
#include "platform/remoting/MultiTopicConsumer.h"

#include <algorithm>

namespace kalvo::platform {

// Each entry is the subtopic, the separator and the selector (empty without one).
Value MultiTopicConsumer::entries(const std::vector<Subscription>& list) {
    auto array = makeArray();
    for (const auto& s : list)
        array->push(Value(s.subtopic.str() + std::string(CommandMessage::SUBTOPIC_SEPARATOR) + s.selector.str()));
    return Value(array);
}

void MultiTopicConsumer::addSubscription(Text subtopic, Text selector, std::function<void()> acknowledged) {
    Subscription s{std::move(subtopic), std::move(selector)};
    const bool known = std::find(subscriptions_.begin(), subscriptions_.end(), s) != subscriptions_.end();
    // Equality covers the selector too, so one subtopic with two selectors is two entries, while
    // an exact duplicate is not stored again.
    if (!known) subscriptions_.push_back(s);
    if (!subscribed() || known) {
        if (acknowledged) acknowledged();
        return;
    }
    auto command = std::make_shared<CommandMessage>(CommandMessage::MULTI_SUBSCRIBE_OPERATION);
    // Only the new pair is sent; the pairs already held are not repeated.
    command->setHeader(CommandMessage::ADD_SUBSCRIPTIONS, entries({s}));
    sendCommand(command, false, std::move(acknowledged));
}

void MultiTopicConsumer::removeSubscription(Text subtopic, Text selector) {
    Subscription s{std::move(subtopic), std::move(selector)};
    auto it = std::find(subscriptions_.begin(), subscriptions_.end(), s);
    // A pair that is not in the list is ignored: no command goes out.
    if (it == subscriptions_.end()) return;
    subscriptions_.erase(it);
    if (!subscribed()) return;
    auto command = std::make_shared<CommandMessage>(CommandMessage::MULTI_SUBSCRIBE_OPERATION);
    command->setHeader(CommandMessage::REMOVE_SUBSCRIPTIONS, entries({s}));
    sendCommand(command, false);
}

void MultiTopicConsumer::subscribe() {
    auto command = std::make_shared<CommandMessage>(CommandMessage::MULTI_SUBSCRIBE_OPERATION);
    command->setHeader(CommandMessage::ADD_SUBSCRIPTIONS, entries(subscriptions_));
    sendCommand(command, true);
}

}  // namespace kalvo::platform
