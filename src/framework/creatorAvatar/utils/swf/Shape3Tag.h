#pragma once

#include <optional>

#include "framework/creatorAvatar/utils/swf/ShapeInfo.h"
#include "framework/creatorAvatar/utils/swf/TagWithId.h"
#include "platform/geom/Rectangle.h"

namespace kalvo {

// DefineShape3: its bounds are read, and with a deep scan the bitmap it fills with. A rewrite
// turns it into a rectangle that shows one bitmap.
class Shape3Tag : public TagWithId {
public:
    // Reads the bounds and, with deepScan, scans the shape (SwfError for what cannot be read,
    // gradient fills among them).
    Shape3Tag(platform::SwfTag tag, bool deepScan);

    // Deep scans only.
    const std::optional<ShapeInfo>& shapeInfo() const noexcept { return shapeInfo_; }
    // In pixels.
    const Rectangle& shapeBounds() const noexcept { return shapeBounds_; }

    // The body becomes the shape id and the rectangle (x, y, width, height in pixels) filled
    // with the bitmap at one image pixel per stage pixel, its top-left corner at (x, y). An
    // Error, the tag unchanged, for a side outside 1 to 65535 twips.
    void updateRect(const Rectangle& rect, uint16_t bitmapId);

protected:
    // shape3: DefineShape3 colours are RGBA and its style counts may be extended; DefineShape's not.
    Shape3Tag(platform::SwfTag tag, bool deepScan, bool shape3);

private:
    std::optional<ShapeInfo> shapeInfo_;
    Rectangle shapeBounds_;
};

}  // namespace kalvo
