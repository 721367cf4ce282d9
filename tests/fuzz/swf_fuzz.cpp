// Reads arbitrary bytes as a movie file and steps through the clip it gives, then reads them
// as the patcher does (with and without deep shape scans), replaces every image and writes the
// file back. Anything may be refused with an Error, but nothing may crash, read out of bounds,
// recurse without end or take memory beyond the reader's limits; what is read keeps its frames
// within what was loaded, and what the patcher writes reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "framework/creatorAvatar/utils/swf/Movie.h"
#include "platform/log/Log.h"
#include "platform/swf/SwfInput.h"
#include "platform/swf/SwfMovie.h"
#include "platform/value/Runtime.h"

namespace {

using namespace kalvo;

void showClip(std::span<const uint8_t> bytes) {
    auto movie = SwfMovie::read(bytes);
    if (!movie) return;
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
}

bool isCodeTag(uint16_t code) {
    return code == 12 || code == 59 || code == 72 || code == 82;
}

void patch(std::span<const uint8_t> bytes, bool deep) {
    auto movie = std::make_shared<Movie>(deep, bytes);
    if (!movie->isParsed()) return;
    std::size_t kept = 0;
    for (const auto& tag : movie->tags()) kept += isCodeTag(tag->tagType()) ? 0 : 1;
    auto bitmap = std::make_shared<platform::BitmapData>(3, 2, true, 0x80FF8000);
    for (const auto& image : movie->getJpeg3Tags()) image->setBitmap(bitmap, Rectangle{-5, 7, 3, 2}, 50);
    for (bool force : {false, true}) {
        const auto written = movie->getSWF(force);
        auto again = std::make_shared<Movie>(deep, std::span<const uint8_t>(written));
        if (!again->isParsed()) std::abort();
        const std::size_t added = force && !movie->hasFileAttributes() ? 1 : 0;
        if (again->tags().size() != kept + added) std::abort();
        if (again->getJpeg3Tags().size() != movie->getJpeg3Tags().size()) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static Runtime runtime;
    static Subscription quiet = platform::Log::instance().onTrace([](const Text&) {});
    const std::span<const uint8_t> bytes(data, size);
    try {
        showClip(bytes);
    } catch (const Error&) {
    }
    for (bool deep : {false, true}) {
        try {
            patch(bytes, deep);
        } catch (const Error&) {
        }
    }
    return 0;
}
