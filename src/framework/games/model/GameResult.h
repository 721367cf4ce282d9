#pragma once

#include "platform/value/Object.h"

namespace kalvo {

// The outcome of a game (or of one round) from the own player's side. The values also form the
// "world" keys of the result dialog: "game_" + value + "Header" / "Text".
class GameResult : public Object {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    static constexpr const char* WON = "wonGame";
    static constexpr const char* LOST = "lostGame";
    static constexpr const char* DRAW = "drawGame";
};

}  // namespace kalvo
