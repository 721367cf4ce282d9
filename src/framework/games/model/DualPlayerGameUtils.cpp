/*
 * Answers yes-or-no and parsing questions about strings that come from a peer, keeping no state
 * between calls. Names are compared whole, ids are checked character by character, and versions
 * are cut down to one number.
 */
#include "framework/games/model/DualPlayerGameUtils.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <string>

namespace kalvo {

bool DualPlayerGameUtils::isPlayable(std::string_view game) {
    static constexpr std::array<std::string_view, 5> builtIn = {FOUR_WINS, MEMORY, PENALTY_GAME, ROCK_PAPER_SCISSORS,
                                                                FLIRT_GAME};
    return std::find(builtIn.begin(), builtIn.end(), game) != builtIn.end();
}

bool DualPlayerGameUtils::isValidOfferId(std::string_view offerId) {
    if (offerId.empty() || offerId.size() > 64) return false;
    // The cast matters because passing a negative char to std::isalnum is undefined.
    return std::all_of(offerId.begin(), offerId.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; });
}

std::optional<int32_t> DualPlayerGameUtils::majorVersionOf(std::string_view version) {
    const std::size_t blank = version.find(' ');
    if (blank == std::string_view::npos) return std::nullopt;
    std::string_view rest = version.substr(blank + 1);
    // Without a comma, find gives npos and substr keeps the whole rest, so "WIN 8" still yields 8.
    rest = rest.substr(0, rest.find(','));
    int32_t major = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), major);
    // Parsing must consume everything up to the comma: "WIN 8b,0" stops at the b and gives none.
    if (error != std::errc() || end != rest.data() + rest.size() || rest.empty()) return std::nullopt;
    return major;
}

platform::Text DualPlayerGameUtils::runtimeVersion() {
    return platform::Text("LNX " + std::to_string(kRuntimeMajorVersion) + ",0,0,0");
}

}  // namespace kalvo
