#pragma once

#include <string_view>

#include "platform/events/Event.h"

namespace kalvo {

// The states of a two-player session. The values travel between clients as the reason of a
// cancel, so they are the same everywhere.
class GameWatcherEvent : public platform::Event {
public:
    static constexpr const char* GAME_STATE_CHANGED = "gameStateChanged";
    static constexpr const char* MESSAGE_AVAILABLE = "messageAvailable";

    static constexpr const char* STATE_ACCEPTED = "accepted";
    static constexpr const char* STATE_RUNNING = "running";
    static constexpr const char* STATE_FINISHED = "finished";
    static constexpr const char* STATE_CANCELED = "canceled";
    static constexpr const char* STATE_REJECTED = "rejected";
    static constexpr const char* STATE_DISABLED = "disabled";
    static constexpr const char* STATE_TIMEOUT = "timeout";
    static constexpr const char* STATE_OPPONENTLEFT = "opponentLeft";
    static constexpr const char* STATE_REJECTED_IN_GAME = "rejectedInGame";
    static constexpr const char* STATE_REJECTED_BLACKLIST = "rejectedBlacklist";
    static constexpr const char* STATE_INSUFFICIENT_VERSION = "insufficientVersion";
    // Listed by the game windows; no session takes them.
    static constexpr const char* STATE_SELFLEFT = "selfLeft";
    static constexpr const char* STATE_SELFCANCELED = "selfCanceled";
    static constexpr const char* STATE_REJECTED_BAD_VERSION = "rejectedBadVersion";
    static constexpr const char* STATE_HANDSHAKE = "handshake";
    static constexpr const char* STATE_INITIALIZING = "initializing";
    static constexpr const char* STATE_CHANGE = "change";

    // The reasons a peer may end a session with; any other received reason counts as a cancel,
    // so a peer cannot declare a game finished (and won) or running.
    static bool isSentReason(std::string_view state);

    GameWatcherEvent(Text type, Text state, bool cancelable)
        : Event(std::move(type), false, cancelable), state(std::move(state)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    EventPtr clone() const override { return std::make_shared<GameWatcherEvent>(type(), state, cancelable()); }

    Text state;
};

}  // namespace kalvo
