#pragma once

#include <string>

#include "support/AnimationFileWriter.h"

namespace kalvo::testing {

class TestWorld;

// The emote animations of the operator's resource files: "emotes/<type>.swf", each a file of
// the test writer with one image per frame under the label "emote".
struct EmoteFiles {
    struct Emote {
        const char* type;
        int frames;
    };
    static constexpr Emote kEmotes[] = {{"wave", 6}, {"laugh", 4}, {"blink", 1}};
    // Where a client whose version manifest does not list the resource files finds them: its
    // client base followed by "resourceBase/".
    static constexpr const char* kClientResourceBase = "/client/resourceBase/";

    static AnimationFile animation(int frames);
    // Serves every emote above under the path (ending in "/").
    static void serve(TestWorld& world, const std::string& resourceBase = kClientResourceBase);
};

}  // namespace kalvo::testing
