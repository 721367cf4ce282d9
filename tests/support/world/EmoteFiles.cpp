/*
 * Builds small animations of plain coloured frames and gives them to the world as movie files.
 */
#include "support/world/EmoteFiles.h"

#include "platform/media/Loader.h"
#include "support/world/TestWorld.h"

namespace kalvo::testing {

AnimationFile EmoteFiles::animation(int frames) {
    AnimationFile file;
    // Only the first image bears the label. Each frame adds 0x10 to the red byte: 0xFF2060C0,
    // 0xFF3060C0, and 0xFF7060C0 for the sixth. From a fifteenth frame on the sum would carry into
    // the alpha byte.
    for (int i = 0; i < frames; ++i)
        file.images.push_back(
            {i == 0 ? "emote" : "",
             AnimationImage{.bitmap = nullptr, .color = 0xFF2060C0u + 0x100000u * static_cast<uint32_t>(i)}});
    return file;
}

void EmoteFiles::serve(TestWorld& world, const std::string& resourceBase) {
    for (const Emote& emote : kEmotes) {
        const auto bytes = writeAnimationFile(animation(emote.frames));
        world.addFile(resourceBase + "emotes/" + emote.type + ".swf", std::string(bytes.begin(), bytes.end()),
                      platform::Loader::kMovieContentType);
    }
}

}  // namespace kalvo::testing
