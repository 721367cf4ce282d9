/*
 * Builds a shape tag by reading its bounds and optionally scanning its fills, and rewrites its
 * body as a bitmap rectangle.
 */
#include "framework/creatorAvatar/utils/swf/Shape3Tag.h"

#include "framework/creatorAvatar/utils/swf/SwfStructUtil.h"

namespace kalvo {

Shape3Tag::Shape3Tag(platform::SwfTag tag, bool deepScan) : Shape3Tag(std::move(tag), deepScan, true) {}

// The base has already read the two-byte id, so skipping two bytes here stays inside the body.
Shape3Tag::Shape3Tag(platform::SwfTag tag, bool deepScan, bool shape3) : TagWithId(std::move(tag)) {
    SwfStructUtil bits(std::span<const uint8_t>(data()).subspan(2));
    shapeBounds_ = bits.readRectangle();
    if (deepScan) shapeInfo_ = bits.readShapeWithStyle(shape3);
}

void Shape3Tag::updateRect(const Rectangle& rect, uint16_t bitmapId) {
    // The new body is finished before setData, so a throw leaves the tag unchanged.
    SwfStructUtil out;
    out.writeUI16(characterId());
    out.writeShapeWithBitmapStyle(rect, bitmapId);
    setData(out.take());
    // Matches what readRectangle would return for the new body: x 1.03 becomes 20 twips, so 1.0.
    shapeBounds_ = Rectangle{double(SwfStructUtil::twips(rect.x)) / 20, double(SwfStructUtil::twips(rect.y)) / 20,
                             double(SwfStructUtil::twips(rect.x + rect.width) - SwfStructUtil::twips(rect.x)) / 20,
                             double(SwfStructUtil::twips(rect.y + rect.height) - SwfStructUtil::twips(rect.y)) / 20};
    if (shapeInfo_) shapeInfo_->bitmapId = bitmapId;
}

}  // namespace kalvo
