/*
 * Holds a session's state and its unread messages, and announces changes to both through one
 * dispatcher. State and messages are stored before the event goes out, so a listener already finds
 * the new state or the new message when it is called. A reader drains the queue with takeMessages
 * and hands back what it can't use yet through restoreMessages. The filter for end reasons sent by
 * a peer also lives here.
 */
#include "framework/games/model/GameWatcher.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

#include "framework/games/events/GameWatcherEvent.h"
#include "platform/remoting/AsyncMessage.h"

namespace kalvo {

bool GameWatcherEvent::isSentReason(std::string_view state) {
    static constexpr std::array<std::string_view, 7> sent = {STATE_CANCELED,
                                                             STATE_REJECTED,
                                                             STATE_DISABLED,
                                                             STATE_TIMEOUT,
                                                             STATE_REJECTED_IN_GAME,
                                                             STATE_REJECTED_BLACKLIST,
                                                             STATE_INSUFFICIENT_VERSION};
    return std::find(sent.begin(), sent.end(), state) != sent.end();
}

GameWatcher::GameWatcher(Text game, Text offerId, int32_t opponent, bool iInitiated, bool isDualPlayerNextGen)
    : game(std::move(game)),
      offerId(std::move(offerId)),
      opponent(opponent),
      iInitiated(iInitiated),
      isDualPlayerNextGen(isDualPlayerNextGen),
      events_(std::make_shared<platform::EventDispatcher>()) {}

std::vector<std::shared_ptr<platform::AsyncMessage>> GameWatcher::takeMessages() {
    // The queue is left empty, so messages added while the reader walks its batch don't disturb
    // that batch.
    return std::exchange(messages_, {});
}

void GameWatcher::restoreMessages(std::vector<std::shared_ptr<platform::AsyncMessage>> messages) {
    if (messages.empty()) return;
    // With B handed back after C has arrived, the queue becomes B, C.
    messages.insert(messages.end(), std::make_move_iterator(messages_.begin()),
                    std::make_move_iterator(messages_.end()));
    messages_ = std::move(messages);
}

Subscription GameWatcher::addEventListener(const Text& type, std::function<void(platform::Event&)> listener) {
    return events_->addEventListener(type, std::move(listener));
}

bool GameWatcher::setState(const Text& state) {
    state_ = state;
    // The event is kept in a variable because its cancelled flag is read after the dispatch.
    auto event = std::make_shared<GameWatcherEvent>(Text(GameWatcherEvent::GAME_STATE_CHANGED), state, true);
    events_->dispatchEvent(event);
    return event->isDefaultPrevented();
}

bool GameWatcher::addMessage(std::shared_ptr<platform::AsyncMessage> message) {
    // The test is >= because restoreMessages applies no limit and can lift the queue past it.
    if (messages_.size() >= MAX_QUEUED_MESSAGES) return false;
    messages_.push_back(std::move(message));
    events_->dispatchEvent(
        std::make_shared<GameWatcherEvent>(Text(GameWatcherEvent::MESSAGE_AVAILABLE), state_, false));
    return true;
}

}  // namespace kalvo
