#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/swf/SwfOutput.h"

// Animation files in the layout of the client's own animation file writer (SWFGenerator), with
// what that writer never makes, for the tests of the readers: solid rectangles in place of
// pictures, the last image inside a sprite, other stage sizes, free metadata. A "CWS" version 9
// file at 12 frames per second with FileAttributes 0x19, a "kalvoMeta" Metadata element, the
// background colour, then per image a FrameLabel (before the first image of a label),
// RemoveObject2 of the depth before (but for the very first image), the picture (DefineBitsJPEG3
// and a DefineShape3 filled with it) or a solid DefineShape3, PlaceObject2 and ShowFrame tags,
// and End. The pieces both share come from platform/swf.
namespace kalvo::testing {

// The bits of a movie file, most significant first, and its little-endian byte fields.
using SwfBits = platform::SwfOutput;
using platform::swfBitmapRectShape;
using platform::swfRect;

struct AnimationImage {
    // JPEG3 from these pixels (read from the top-left corner over width x height) ...
    platform::BitmapDataPtr bitmap;
    // ... or, without a bitmap, a solid rectangle of this colour (0xAARRGGBB).
    uint32_t color = 0xFFFF0000;
    int width = 10;
    int height = 10;
    // The frame rectangle's corner in pixels; scaled down, the image is placed at half size.
    double x = 0;
    double y = 0;
    bool scaleContentDown = false;
};

struct AnimationFile {
    // Child elements of "kalvoMeta", in order: name, text.
    std::vector<std::pair<std::string, std::string>> metadata;
    // Images with the label they start (empty: the label goes on).
    std::vector<std::pair<std::string, AnimationImage>> images;
    int framesPerImage = 1;
    int quality = 70;
    // The stage in pixels.
    int stageX = 0, stageY = 0, stageWidth = 100, stageHeight = 100;
    // The last image's shape is placed inside a DefineSprite (content an avatar file must not have).
    bool nestLastInSprite = false;
};

// The file's bytes.
std::vector<uint8_t> writeAnimationFile(const AnimationFile& file);
// The uncompressed form ("FWS") of the same file.
std::vector<uint8_t> writeAnimationFileUncompressed(const AnimationFile& file);

// Pieces of the layout, for tests that check bytes.
std::vector<uint8_t> swfTag(uint16_t code, const std::vector<uint8_t>& body, bool forceLong = false);
// A DefineBitsJPEG3 body: JPEG of the colour multiplied by alpha over black, zlib alpha plane.
std::vector<uint8_t> swfJpeg3Body(uint16_t id, const platform::BitmapData& image, int width, int height, int quality);

// A pet template as the operator ships them ("petComponents/<name>.swf"): an uncompressed
// version 9 file whose FileAttributes, stage and background come first, then a frame label, then per image a
// DefineBitsJPEG3 (solid colour, width x height pixels) and the DefineShape3 that shows it, its
// PlaceObject2 and a ShowFrame, a Metadata tag among them, and End. Images are ordered direction by
// direction and, within a direction, frame by frame.
std::vector<uint8_t> writePetTemplate(int images, uint32_t color = 0xFF3366CC, int width = 12, int height = 9);

}  // namespace kalvo::testing
