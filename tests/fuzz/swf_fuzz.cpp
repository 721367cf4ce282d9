// Reads arbitrary bytes as a movie file and steps through the clip it gives. Anything may be
// refused with an Error, but nothing may crash, read out of bounds, recurse without end or take
// memory beyond the reader's limits; what is read keeps its frames within what was loaded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/swf/SwfInput.h"
#include "platform/swf/SwfMovie.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace kalvo;
    try {
        auto movie = SwfMovie::read(std::span<const uint8_t>(data, size));
        if (!movie) return 0;
        MovieClip& clip = *movie->root;
        if (clip.totalFrames() < 1 || clip.framesLoaded() > clip.totalFrames()) std::abort();
        for (int f = 1; f <= clip.totalFrames() && f <= 64; ++f) {
            clip.gotoAndStop(f);
            if (clip.currentFrame() != f) std::abort();
            volatile double w = clip.getBounds(&clip).width;
            (void)w;
        }
        for (const auto& label : clip.currentLabels())
            if (label.frame < 1 || label.frame > clip.totalFrames()) std::abort();
    } catch (const Error&) {
    }
    return 0;
}
