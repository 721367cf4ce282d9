#include "support/AnimationFileWriter.h"

#include <cmath>

#include "platform/amf/Zlib.h"
#include "platform/render/JpegCodec.h"

namespace kalvo::testing {

using platform::BitmapData;

void SwfBits::ub(unsigned n, uint64_t v) {
    for (unsigned i = n; i-- > 0;) {
        if (bits_ == 0) out_.push_back(0);
        if ((v >> i) & 1u) out_.back() |= static_cast<uint8_t>(0x80u >> bits_);
        bits_ = (bits_ + 1) % 8;
    }
}

void SwfBits::align() {
    bits_ = 0;
}

void SwfBits::u8(uint8_t v) {
    align();
    out_.push_back(v);
}

void SwfBits::u16(uint16_t v) {
    u8(static_cast<uint8_t>(v));
    u8(static_cast<uint8_t>(v >> 8));
}

void SwfBits::u32(uint32_t v) {
    u16(static_cast<uint16_t>(v));
    u16(static_cast<uint16_t>(v >> 16));
}

void SwfBits::bytes(const std::vector<uint8_t>& b) {
    align();
    out_.insert(out_.end(), b.begin(), b.end());
}

void SwfBits::string(const std::string& s) {
    bytes(std::vector<uint8_t>(s.begin(), s.end()));
    u8(0);
}

std::vector<uint8_t> SwfBits::take() {
    align();
    return std::move(out_);
}

unsigned SwfBits::signedBits(std::initializer_list<int64_t> values) {
    unsigned widest = 0;
    for (int64_t v : values) {
        if (v == 0) continue;
        uint64_t magnitude = static_cast<uint64_t>(v >= 0 ? v : ~v);
        unsigned n = 1;
        while (magnitude) {
            ++n;
            magnitude >>= 1;
        }
        widest = std::max(widest, n);
    }
    return widest;
}

std::vector<uint8_t> swfRect(int64_t xMin, int64_t xMax, int64_t yMin, int64_t yMax) {
    SwfBits b;
    const unsigned n = SwfBits::signedBits({xMin, xMax, yMin, yMax});
    b.ub(5, n);
    for (int64_t v : {xMin, xMax, yMin, yMax}) b.sb(n, v);
    return b.take();
}

std::vector<uint8_t> swfTag(uint16_t code, const std::vector<uint8_t>& body, bool forceLong) {
    SwfBits b;
    if (body.size() < 63 && !forceLong) {
        b.u16(static_cast<uint16_t>((code << 6) | body.size()));
    } else {
        b.u16(static_cast<uint16_t>((code << 6) | 0x3F));
        b.u32(static_cast<uint32_t>(body.size()));
    }
    b.bytes(body);
    return b.take();
}

namespace {

void straightEdge(SwfBits& b, bool vertical, int64_t delta) {
    const unsigned n = std::max(2u, SwfBits::signedBits({delta}));
    b.ub(1, 1);  // edge
    b.ub(1, 1);  // straight
    b.ub(4, n - 2);
    b.ub(1, 0);  // not a general line
    b.ub(1, vertical ? 1 : 0);
    b.sb(n, delta);
}

// The records of a w x h rectangle from (0, 0), fill style 1 on the left of its edges.
void rectangleRecords(SwfBits& b, int w, int h) {
    b.ub(1, 0);     // style change
    b.ub(5, 0x0F);  // line style, fill 1, fill 0, move to
    b.ub(5, 0);     // move by 0 bits: to (0, 0)
    b.ub(1, 1);     // fill style 0
    b.ub(1, 0);     // fill style 1
    straightEdge(b, false, w);
    straightEdge(b, true, h);
    straightEdge(b, false, -int64_t(w));
    straightEdge(b, true, -int64_t(h));
    b.ub(6, 0);  // end of shape
}

std::vector<uint8_t> solidRectShape(uint16_t shapeId, uint32_t argb, int width, int height) {
    SwfBits b;
    b.u16(shapeId);
    b.bytes(swfRect(0, width, 0, height));
    b.u8(1);
    b.u8(0x00);
    b.u8(static_cast<uint8_t>(argb >> 16));
    b.u8(static_cast<uint8_t>(argb >> 8));
    b.u8(static_cast<uint8_t>(argb));
    b.u8(static_cast<uint8_t>(argb >> 24));
    b.u8(0);
    b.u8(0x10);
    rectangleRecords(b, width, height);
    return b.take();
}

std::vector<uint8_t> placeObject2(uint16_t depth, uint16_t characterId, double scale, int64_t tx, int64_t ty) {
    SwfBits b;
    b.u8(0x06);
    b.u16(depth);
    b.u16(characterId);
    const int64_t fixedScale = std::llround(scale * 65536);
    b.ub(1, 1);
    const unsigned scaleBits = SwfBits::signedBits({fixedScale});
    b.ub(5, scaleBits);
    b.sb(scaleBits, fixedScale);
    b.sb(scaleBits, fixedScale);
    b.ub(1, 0);
    const unsigned translateBits = SwfBits::signedBits({tx, ty});
    b.ub(5, translateBits);
    b.sb(translateBits, tx);
    b.sb(translateBits, ty);
    return b.take();
}

std::vector<uint8_t> body(const AnimationFile& file, uint16_t& frameCount) {
    SwfBits tags;
    tags.bytes(swfTag(69, {0x19, 0, 0, 0}));
    std::string meta = "<kalvoMeta>";
    for (const auto& [name, text] : file.metadata) meta += "<" + name + ">" + text + "</" + name + ">";
    meta += "</kalvoMeta>";
    std::vector<uint8_t> metaBytes(meta.begin(), meta.end());
    metaBytes.push_back(0);
    tags.bytes(swfTag(77, metaBytes));
    tags.bytes(swfTag(9, {0xCC, 0xCC, 0xCC}));

    uint16_t currentId = 1;
    uint16_t depth = 0;
    frameCount = 0;
    for (std::size_t i = 0; i < file.images.size(); ++i) {
        const auto& [label, image] = file.images[i];
        if (!label.empty()) {
            std::vector<uint8_t> text(label.begin(), label.end());
            text.push_back(0);
            tags.bytes(swfTag(43, text));
        }
        if (i > 0) {
            tags.bytes(swfTag(28, {static_cast<uint8_t>(depth), static_cast<uint8_t>(depth >> 8)}));
            ++depth;
        }
        const uint16_t bitmapId = currentId == 1 ? 1 : static_cast<uint16_t>(currentId + 1);
        const uint16_t shapeId = static_cast<uint16_t>(bitmapId + 1);
        currentId = shapeId;
        if (image.bitmap) {
            tags.bytes(
                swfTag(35, swfJpeg3Body(bitmapId, *image.bitmap, image.width, image.height, file.quality), true));
            tags.bytes(swfTag(32, swfBitmapRectShape(shapeId, bitmapId, image.width, image.height)));
        } else {
            tags.bytes(swfTag(32, solidRectShape(shapeId, image.color, image.width, image.height)));
        }
        uint16_t placed = shapeId;
        if (file.nestLastInSprite && i + 1 == file.images.size()) {
            placed = ++currentId;
            SwfBits sprite;
            sprite.u16(placed);
            sprite.u16(1);
            sprite.bytes(swfTag(26, placeObject2(1, shapeId, 1.0, 0, 0)));
            sprite.bytes(swfTag(1, {}));
            sprite.bytes(swfTag(0, {}));
            tags.bytes(swfTag(39, sprite.take()));
        }
        const bool down = image.scaleContentDown;
        const int64_t tx = 20 * static_cast<int64_t>(std::trunc(down ? image.x / 2 : image.x));
        const int64_t ty = 20 * static_cast<int64_t>(std::trunc(down ? image.y / 2 : image.y));
        tags.bytes(swfTag(26, placeObject2(depth, placed, down ? 10.0 : 20.0, tx, ty)));
        for (int f = 0; f < file.framesPerImage; ++f) {
            tags.bytes(swfTag(1, {}));
            ++frameCount;
        }
    }
    tags.bytes(swfTag(0, {}));

    SwfBits out;
    out.bytes(swfRect(20 * int64_t(file.stageX), 20 * (int64_t(file.stageX) + file.stageWidth),
                      20 * int64_t(file.stageY), 20 * (int64_t(file.stageY) + file.stageHeight)));
    out.u16(12 << 8);
    out.u16(frameCount);
    out.bytes(tags.take());
    return out.take();
}

std::vector<uint8_t> withHeader(char signature, const std::vector<uint8_t>& inflated,
                                const std::vector<uint8_t>& data) {
    SwfBits out;
    out.u8(static_cast<uint8_t>(signature));
    out.u8('W');
    out.u8('S');
    out.u8(9);
    out.u32(static_cast<uint32_t>(inflated.size() + 8));
    out.bytes(data);
    return out.take();
}

}  // namespace

std::vector<uint8_t> swfBitmapRectShape(uint16_t shapeId, uint16_t bitmapId, int width, int height) {
    SwfBits b;
    b.u16(shapeId);
    b.bytes(swfRect(0, width, 0, height));
    b.u8(1);
    b.u8(0x43);
    b.u16(bitmapId);
    b.ub(1, 0);  // identity matrix: no scale, no rotation, translation in 0 bits
    b.ub(1, 0);
    b.ub(5, 0);
    b.u8(0);
    b.u8(0x10);
    rectangleRecords(b, width, height);
    return b.take();
}

std::vector<uint8_t> swfJpeg3Body(uint16_t id, const BitmapData& image, int width, int height, int quality) {
    BitmapData colour(width, height, false, 0xFF000000);
    std::vector<uint8_t> alpha;
    alpha.reserve(std::size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool inside = x < image.width() && y < image.height();
            // Stored premultiplied: the colour over black, as the target keeps no alpha.
            const uint32_t p = inside ? image.data()[y * image.width() + x] : 0;
            colour.setPixel32(x, y, 0xFF000000 | (p & 0xFFFFFF));
            alpha.push_back(static_cast<uint8_t>(p >> 24));
        }
    }
    const auto jpeg = platform::JpegCodec::encode(colour, quality);
    SwfBits b;
    b.u16(id);
    b.u32(static_cast<uint32_t>(jpeg.size()));
    b.bytes(jpeg);
    b.bytes(platform::zlibDeflate(alpha));
    return b.take();
}

std::vector<uint8_t> writeAnimationFile(const AnimationFile& file) {
    uint16_t frames = 0;
    const auto inflated = body(file, frames);
    return withHeader('C', inflated, platform::zlibDeflate(inflated));
}

std::vector<uint8_t> writeAnimationFileUncompressed(const AnimationFile& file) {
    uint16_t frames = 0;
    const auto inflated = body(file, frames);
    return withHeader('F', inflated, inflated);
}

}  // namespace kalvo::testing
