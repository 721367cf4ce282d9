#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "framework/creatorAvatar/utils/swf/TagWithId.h"
#include "platform/display/BitmapData.h"
#include "platform/geom/Rectangle.h"

namespace kalvo {

// DefineBitsJPEG3: an image as JPEG data with a separate zlib alpha plane. The pet templates'
// images are replaced through setBitmap, which also rewrites the shape that shows the image.
class Jpeg3Tag : public TagWithId {
public:
    static constexpr int DEFAULT_QUALITY = 80;

    // Splits the body into image data and alpha plane; the plane is inflated at once, at most
    // maxAlphaBytes. An AlphaDataOffset past the body, or below the 4 bytes that older image
    // data leads with, and a plane that does not inflate: SwfError.
    Jpeg3Tag(platform::SwfTag tag, std::size_t maxAlphaBytes);

    // The JPEG data: the AlphaDataOffset bytes when they start with FF D8, else what follows
    // their first 4 bytes.
    std::span<const uint8_t> imageData() const;
    // One alpha byte per pixel, rows from the top, each from the left; empty: none stored.
    const std::vector<uint8_t>& alphaData() const noexcept { return alpha_; }
    // The decoded or replaced image; "StructureNotInited" before either.
    platform::BitmapDataPtr bitmapData() const;

    // Decodes the image with its alpha plane (SwfError when it cannot be).
    void decode();
    // Replaces the image: the bitmap's colour multiplied by its alpha (over opaque black) as
    // JPEG at the quality, its alpha as the plane; then the shape that shows the image is
    // rewritten as the rectangle (pixels). An Error, the tag and its shape unchanged, for no
    // bitmap or a rectangle side outside 1 to 65535 twips.
    void setBitmap(const platform::BitmapDataPtr& bitmap, const Rectangle& rect, int quality = DEFAULT_QUALITY);

private:
    void split(std::size_t maxAlphaBytes);

    std::size_t imageOffset_ = 0;
    std::size_t imageLength_ = 0;
    std::vector<uint8_t> alpha_;
    platform::BitmapDataPtr image_;
};

}  // namespace kalvo
