#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/BitmapData.h"

// Avatar animation files as the client's own animation file builder lays them out, for the tests
// and the test world: a "CWS" version 9 file at 12 frames per second with FileAttributes 0x19, a
// "kalvoMeta" Metadata element of flags, the background colour, then per image a FrameLabel
// (before the first image of a label), RemoveObject2 of the depth before (but for the very
// first image), DefineBitsJPEG3 with its alpha plane, a DefineShape3 rectangle filled with it,
// PlaceObject2 and ShowFrame tags, and End. Images may be solid rectangles instead (a
// DefineShape3 of one colour, no bitmap), and the last may sit inside a sprite.
namespace kalvo::testing {

// The bits of a movie file, most significant first, and its little-endian byte fields.
class SwfBits {
public:
    void ub(unsigned n, uint64_t v);
    void sb(unsigned n, int64_t v) { ub(n, static_cast<uint64_t>(v)); }
    void align();
    void u8(uint8_t v);
    void u16(uint16_t v);
    void u32(uint32_t v);
    void bytes(const std::vector<uint8_t>& b);
    void string(const std::string& s);  // with its terminating zero
    std::vector<uint8_t> take();

    // The smallest two's-complement width that holds every value (0 for all zeros).
    static unsigned signedBits(std::initializer_list<int64_t> values);

private:
    std::vector<uint8_t> out_;
    unsigned bits_ = 0;  // bits used in the last byte (0: none open)
};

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
std::vector<uint8_t> swfRect(int64_t xMin, int64_t xMax, int64_t yMin, int64_t yMax);
std::vector<uint8_t> swfTag(uint16_t code, const std::vector<uint8_t>& body, bool forceLong = false);
// A rectangle of width x height twips filled with bitmap bitmapId (identity matrix, non-smoothed,
// clipped): the shape body.
std::vector<uint8_t> swfBitmapRectShape(uint16_t shapeId, uint16_t bitmapId, int width, int height);
// A DefineBitsJPEG3 body: JPEG of the colour multiplied by alpha over black, zlib alpha plane.
std::vector<uint8_t> swfJpeg3Body(uint16_t id, const platform::BitmapData& image, int width, int height, int quality);

}  // namespace kalvo::testing
