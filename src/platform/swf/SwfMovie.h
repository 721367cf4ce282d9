#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "platform/display/MovieClip.h"
#include "platform/swf/SwfFile.h"

namespace kalvo::platform {

// A movie file turned into a MovieClip: its pictures, shapes and sprites become Bitmaps, Shapes
// and nested MovieClips, its timeline the clip's frames and labels. Only these tags are read:
// FileAttributes, Metadata, SetBackgroundColor, FrameLabel, ShowFrame, End, PlaceObject(2, 3),
// RemoveObject(2), DefineBitsJPEG3, DefineBitsLossless(2), DefineShape(2, 3), DefineSprite and
// SymbolClass. Every other tag is passed over, code tags included: nothing in a file runs.
struct SwfMovie {
    // Sprites in sprites in sprites ... are refused beyond this depth.
    static constexpr int kMaxNesting = 8;

    SwfFile file;
    MovieClipPtr root;
    // The Metadata tag's text (an XML element), when the file has one.
    std::optional<std::string> metadata;
    std::optional<uint32_t> backgroundColor;  // 0xRRGGBB
    std::optional<uint32_t> fileAttributes;   // the flags of the FileAttributes tag
    // SymbolClass: character id to class name (id 0 names the root's class).
    std::map<uint16_t, std::string> symbolClasses;
    // The pictures the file defines, by character id (a class that SymbolClass names reads one).
    std::map<uint16_t, std::shared_ptr<BitmapData>> bitmaps;

    // Nothing for an empty file or a version above 9; a damaged file, or one beyond the
    // reader's limits, throws SwfError.
    static std::optional<SwfMovie> read(std::span<const uint8_t> bytes);
    static SwfMovie build(SwfFile file);
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::SwfMovie;
}  // namespace kalvo
