#pragma once

#include <string_view>

namespace kalvo {

class ScriptHost;

// The script command the pet contexts' declared handlers use to vary what a pet does:
// (chance p) is true with probability p, drawn from the event loop's random numbers.
struct PetScript {
    static constexpr std::string_view CHANCE = "chance";
    static void registerCommand(ScriptHost& host);
};

}  // namespace kalvo
