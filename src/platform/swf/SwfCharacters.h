#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/swf/SwfInput.h"

namespace kalvo::platform {

// What one file may take at most when it is turned into display objects: outside bytes can
// describe far more than they hold (a tiny zlib stream for a huge picture, a sprite placed in
// a sprite a thousand times), so every definition and instance draws on this.
struct SwfBudget {
    int64_t pixels = 32 * 1024 * 1024;  // all bitmaps of the file together
    int64_t edges = 1 << 20;            // all shape edges
    int64_t objects = 20000;            // display objects made
    int64_t frameEntries = 1 << 21;     // children listed over all frames of all timelines

    // Throws SwfError naming what ran out.
    static void take(int64_t& pool, int64_t amount, const char* what);
};

// A DefineBitsJPEG3 body: id, AlphaDataOffset, the JPEG stream (also behind the 4 bytes
// FF D9 FF D8, or with an empty table stream FF D8 FF D9 before it), then the zlib alpha plane
// of exactly width x height bytes (none: opaque). The colour is stored multiplied by the alpha.
BitmapDataPtr decodeSwfJpeg3(std::span<const uint8_t> body, SwfBudget& budget, uint16_t* id = nullptr);
// A DefineBitsLossless (alpha false) or DefineBitsLossless2 (alpha true) body.
BitmapDataPtr decodeSwfLossless(std::span<const uint8_t> body, bool alpha, SwfBudget& budget, uint16_t* id = nullptr);

// The JPEG stream of a DefineBitsJPEG3's image data, as a JPEG decoder takes it.
std::span<const uint8_t> swfJpegStream(std::span<const uint8_t> imageData, std::vector<uint8_t>& scratch);

// MATRIX and CXFORM records (twips become pixels: translations are divided by 20).
Matrix readSwfMatrix(SwfInput& in);
ColorTransform readSwfColorTransform(SwfInput& in, bool withAlpha);

// A DefineShape, DefineShape2 or DefineShape3 body drawn into a Graphics, in pixels. Solid,
// gradient and bitmap fills; bitmaps are looked up by id (null: the fill is left out).
struct SwfShape {
    uint16_t id = 0;
    Rectangle bounds;  // pixels
    Graphics graphics;
};
using SwfBitmapLookup = std::function<BitmapDataPtr(uint16_t id)>;
SwfShape readSwfShape(uint16_t tagType, std::span<const uint8_t> body, const SwfBitmapLookup& bitmaps,
                      SwfBudget& budget);

}  // namespace kalvo::platform
