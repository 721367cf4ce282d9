#pragma once

#include <memory>
#include <string_view>

#include "platform/value/Text.h"
#include "platform/value/Value.h"

namespace kalvo::dualPlayerNextGen {

// A message from a loaded game to the game on the other client. Its content is any value the
// user-to-user channel carries (numbers, texts, flags, lists, maps of them).
class GameMessage {
public:
    explicit GameMessage(Value content = Value::null()) : content_(std::move(content)) {}
    virtual ~GameMessage() = default;

    const Value& content() const { return content_; }

private:
    Value content_;
};

// A message between the two hosts of a loaded game. A game may send one of its own through
// sendGameMessage ("closeGame"); the hosts ignore the types they do not handle.
class ControlMessage : public GameMessage {
public:
    static constexpr std::string_view START_SLAVE_ROUND = "startRound";
    static constexpr std::string_view MASTER_STARTED_ROUND = "masterStartedRound";
    static constexpr std::string_view MASTER_STARTED_DOUBLE_ROUND = "masterStartedDoubleRound";
    static constexpr std::string_view MASTER_GAME_RESULT = "masterGameResult";
    static constexpr std::string_view ENEMY_FINISHED = "enemyFinished";
    static constexpr std::string_view CLOSE_GAME = "closeGame";

    explicit ControlMessage(Text type, Value content = Value::null(), Value content2 = Value::null())
        : GameMessage(std::move(content)), type_(std::move(type)), content2_(std::move(content2)) {}

    const Text& type() const { return type_; }
    const Value& content2() const { return content2_; }

    // The types only the hosts themselves send; "closeGame" is not among them.
    static bool isHostType(std::string_view type) {
        return type == START_SLAVE_ROUND || type == MASTER_STARTED_ROUND || type == MASTER_STARTED_DOUBLE_ROUND ||
               type == MASTER_GAME_RESULT || type == ENEMY_FINISHED;
    }

private:
    Text type_;
    Value content2_;
};

}  // namespace kalvo::dualPlayerNextGen
