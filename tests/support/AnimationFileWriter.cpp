/*
 * Builds SWF files in memory for the tests of the readers. body() collects the tags before it
 * writes the stage, rate and frame count that precede them, because the count is known only at the
 * end; withHeader() then adds the file header. The compressed and uncompressed writers share that
 * body and differ in the signature and the deflate step. writePetTemplate() lays out its own tags
 * but uses the same tag, picture and header helpers.
 */
#include "support/AnimationFileWriter.h"

#include <cmath>

#include "platform/amf/Zlib.h"
#include "platform/render/JpegCodec.h"
#include "platform/swf/SwfFile.h"

namespace kalvo::testing {

using platform::BitmapData;

std::vector<uint8_t> swfTag(uint16_t code, const std::vector<uint8_t>& body, bool forceLong) {
    platform::SwfTag tag;
    tag.tagType = code;
    tag.data = body;
    tag.longHeader = forceLong;
    std::vector<uint8_t> out;
    platform::appendSwfTag(tag, out);
    return out;
}

namespace {

std::vector<uint8_t> solidRectShape(uint16_t shapeId, uint32_t argb, int width, int height) {
    SwfBits b;
    b.u16(shapeId);
    // The size is used as given. body() passes pixel counts and places the shape at scale 20, so a
    // width of 10 becomes 200 twips, which is 10 pixels.
    b.bytes(swfRect(0, width, 0, height));
    b.u8(1);
    b.u8(0x00);
    // The colour is reordered from ARGB to red, green, blue, alpha: 0xFFFF0000 is written as FF 00
    // 00 FF.
    b.u8(static_cast<uint8_t>(argb >> 16));
    b.u8(static_cast<uint8_t>(argb >> 8));
    b.u8(static_cast<uint8_t>(argb));
    b.u8(static_cast<uint8_t>(argb >> 24));
    b.u8(0);
    b.u8(0x10);
    platform::swfRectangleRecords(b, width, height);
    return b.take();
}

std::vector<uint8_t> body(const AnimationFile& file, uint16_t& frameCount) {
    SwfBits tags;
    tags.bytes(swfTag(69, {0x19, 0, 0, 0}));
    // Names and texts are inserted as they stand, so they must already be valid XML. The zero byte
    // added below ends the string.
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
        // The depth removed is that of the image before, and only then does the counter move: the
        // second image removes depth 0 and is placed at depth 1.
        if (i > 0) {
            tags.bytes(swfTag(28, {static_cast<uint8_t>(depth), static_cast<uint8_t>(depth >> 8)}));
            ++depth;
        }
        // Ids go in pairs, 1 and 2, then 3 and 4. A solid image takes a pair too but leaves the
        // bitmap id unused, so the numbering doesn't depend on the kind of image.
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
        // The sprite takes the id after the shape and is placed in its stead. The shape sits
        // inside at scale 1, as the outer placement does the scaling. The ShowFrame in here
        // belongs to the sprite's own timeline and is not added to frameCount.
        if (file.nestLastInSprite && i + 1 == file.images.size()) {
            placed = ++currentId;
            SwfBits sprite;
            sprite.u16(placed);
            sprite.u16(1);
            sprite.bytes(swfTag(26, platform::swfPlaceObject2(1, shapeId, 1.0, 0, 0)));
            sprite.bytes(swfTag(1, {}));
            sprite.bytes(swfTag(0, {}));
            tags.bytes(swfTag(39, sprite.take()));
        }
        const bool down = image.scaleContentDown;
        // The position is cut to whole pixels before it becomes twips: x = 15 scaled down gives
        // 7.5, then 7, then 140. Scale 10 in place of 20 halves the image.
        const int64_t tx = 20 * static_cast<int64_t>(std::trunc(down ? image.x / 2 : image.x));
        const int64_t ty = 20 * static_cast<int64_t>(std::trunc(down ? image.y / 2 : image.y));
        tags.bytes(swfTag(26, platform::swfPlaceObject2(depth, placed, down ? 10.0 : 20.0, tx, ty)));
        for (int f = 0; f < file.framesPerImage; ++f) {
            tags.bytes(swfTag(1, {}));
            ++frameCount;
        }
    }
    tags.bytes(swfTag(0, {}));

    SwfBits out;
    out.bytes(swfRect(20 * int64_t(file.stageX), 20 * (int64_t(file.stageX) + file.stageWidth),
                      20 * int64_t(file.stageY), 20 * (int64_t(file.stageY) + file.stageHeight)));
    // The frame rate is 8.8 fixed point. In little-endian order this gives the bytes 0 and 12, the
    // same two that writePetTemplate() writes singly.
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
    // The length is that of the uncompressed file, including these eight header bytes, even when
    // the data that follows is deflated.
    out.u32(static_cast<uint32_t>(inflated.size() + 8));
    out.bytes(data);
    return out.take();
}

}  // namespace

std::vector<uint8_t> swfJpeg3Body(uint16_t id, const BitmapData& image, int width, int height, int quality) {
    // JPEG has no alpha channel, so the picture is split and the alpha plane is stored beside the
    // encoded colour.
    const auto [colour, alpha] = platform::swfJpeg3Planes(image, width, height);
    return platform::swfJpeg3Body(id, platform::JpegCodec::encode(*colour, quality), alpha);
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

std::vector<uint8_t> writePetTemplate(int images, uint32_t color, int width, int height) {
    SwfBits body;
    body.bytes(swfRect(0, 100 * 20, 0, 100 * 20));
    body.u8(0);
    body.u8(12);  // 12 frames per second
    body.u16(static_cast<uint16_t>(images));
    body.bytes(swfTag(69, {0x08, 0, 0, 0}));     // FileAttributes: network use
    body.bytes(swfTag(9, {0xFF, 0xFF, 0xFF}));   // SetBackgroundColor
    body.bytes(swfTag(43, {'p', 'e', 't', 0}));  // FrameLabel
    const platform::BitmapData picture(width, height, true, color);
    for (int i = 0; i < images; ++i) {
        const auto bitmapId = static_cast<uint16_t>(2 * i + 1);
        const auto shapeId = static_cast<uint16_t>(2 * i + 2);
        body.bytes(swfTag(35, swfJpeg3Body(bitmapId, picture, width, height, 80), true));
        // The shape is already in twips here, 240 for a width of 12 pixels, and is therefore
        // placed at scale 1, unlike in body().
        body.bytes(swfTag(32, swfBitmapRectShape(shapeId, bitmapId, width * 20, height * 20), true));
        body.bytes(swfTag(26, platform::swfPlaceObject2(1, shapeId, 1, 0, 0)));
        if (i == 0) body.bytes(swfTag(77, {'<', 'm', '/', '>', 0}));  // Metadata
        body.bytes(swfTag(1, {}));                                    // ShowFrame
    }
    body.bytes(swfTag(0, {}));
    const auto inflated = body.take();
    return withHeader('F', inflated, inflated);
}

}  // namespace kalvo::testing
