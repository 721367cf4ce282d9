#pragma once

#include <string_view>

#include "framework/games/model/ThreeChoicesGameBaseProxy.h"

namespace kalvo::rockPaperScissors {

// The model of one rock-paper-scissors game, which the window follows.
class RockPaperScissorsProxy : public ThreeChoicesGameBaseProxy {
public:
    static constexpr std::string_view NAME = "RockPaperScissorsProxy";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getProxyName() const override { return Text(NAME); }

    // The signed-on user's name; none when the proxy is in no context.
    Text getOwnName() const;
};

}  // namespace kalvo::rockPaperScissors
