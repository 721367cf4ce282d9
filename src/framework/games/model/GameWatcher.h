#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/events/EventDispatcher.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

namespace platform {
class AsyncMessage;
}

// One two-player session as the game context sees it: the model member "GameWatcher" of the game
// context, shared with the game controller, which alone changes it. Games read the fields and
// listen to "gameStateChanged" (cancelable: a game that shows its own end takes charge of its
// context) and "messageAvailable".
class GameWatcher : public Proxy {
public:
    static constexpr std::string_view NAME = "GameWatcher";
    // Beyond this many unread messages the peer is flooding: the controller ends the session.
    static constexpr std::size_t MAX_QUEUED_MESSAGES = 64;

    GameWatcher(Text game, Text offerId, int32_t opponent, bool iInitiated, bool isDualPlayerNextGen);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getProxyName() const override { return Text(NAME); }
    void initialize() override {}
    void dispose() override {}

    const Text game;
    const Text offerId;
    const int32_t opponent;
    const bool iInitiated;
    const bool isDualPlayerNextGen;

    const Text& state() const { return state_; }
    // The received game messages not yet taken, oldest first; a reader takes them all at once.
    std::vector<std::shared_ptr<platform::AsyncMessage>> takeMessages();
    std::size_t queuedMessages() const { return messages_.size(); }
    // Puts taken messages that the reader leaves for later back in front of the queue, in their
    // order, without announcing them again.
    void restoreMessages(std::vector<std::shared_ptr<platform::AsyncMessage>> messages);

    Subscription addEventListener(const Text& type, std::function<void(platform::Event&)> listener);
    platform::EventDispatcher& events() { return *events_; }

    // The controller's side. setState returns true when a listener cancelled the state event
    // (took charge of the end of the game).
    bool setState(const Text& state);
    // False when the queue is full: the message is not kept.
    bool addMessage(std::shared_ptr<platform::AsyncMessage> message);

private:
    Text state_;
    std::vector<std::shared_ptr<platform::AsyncMessage>> messages_;
    std::shared_ptr<platform::EventDispatcher> events_;
};

}  // namespace kalvo
