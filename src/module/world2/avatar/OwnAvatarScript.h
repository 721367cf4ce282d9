#pragma once

#include <string_view>

namespace kalvo {

class ScriptHost;

// The script command that lets the avatar declaration give the signed-in user's own avatar its
// own view: "isOwnAvatar" is true in the context of the avatar whose model is the user's.
struct OwnAvatarScript {
    static constexpr std::string_view COMMAND = "isOwnAvatar";
    static void registerCommand(ScriptHost& host);
};

}  // namespace kalvo
