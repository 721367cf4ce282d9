#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/value/Text.h"

namespace kalvo {

// This client's runtime major version, which an invitation's minimum is compared with.
constexpr int32_t kRuntimeMajorVersion = 32;

// What the game controller needs to know about game names, session ids and runtime versions.
class DualPlayerGameUtils {
public:
    static constexpr std::string_view FOUR_WINS = "FourWins";
    static constexpr std::string_view MEMORY = "Memory";
    static constexpr std::string_view PENALTY_GAME = "PenaltyGame";
    static constexpr std::string_view ROCK_PAPER_SCISSORS = "RockPaperScissors";
    static constexpr std::string_view FLIRT_GAME = "FlirtGame";

    // The built-in games by their exact names: a peer's name selects a declaration, so nothing
    // else is taken.
    static bool isPlayable(std::string_view game);
    // A peer-chosen session id becomes part of a context name: 1 to 64 letters, digits or "-".
    static bool isValidOfferId(std::string_view offerId);
    // The major version of a runtime version string ("WIN 8,0,0,1" gives 8): the number before
    // the first comma after the first blank; none when it does not parse.
    static std::optional<int32_t> majorVersionOf(std::string_view version);
    // This client's version string in that form.
    static platform::Text runtimeVersion();
};

}  // namespace kalvo
