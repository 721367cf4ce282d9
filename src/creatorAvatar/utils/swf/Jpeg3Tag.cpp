#include "creatorAvatar/utils/swf/Jpeg3Tag.h"

#include "creatorAvatar/utils/swf/Movie.h"
#include "creatorAvatar/utils/swf/SwfStructUtil.h"
#include "platform/amf/Zlib.h"
#include "platform/render/JpegCodec.h"
#include "platform/swf/SwfCharacters.h"

namespace kalvo {

Jpeg3Tag::Jpeg3Tag(platform::SwfTag tag, std::size_t maxAlphaBytes) : TagWithId(std::move(tag)) {
    split(maxAlphaBytes);
}

void Jpeg3Tag::split(std::size_t maxAlphaBytes) {
    SwfInput in(data());
    in.u16();
    const uint32_t alphaOffset = in.u32();
    if (alphaOffset > in.remaining())
        throw SwfError("image " + std::to_string(characterId()) + ": AlphaDataOffset " + std::to_string(alphaOffset) +
                       " past the " + std::to_string(in.remaining()) + " bytes left");
    const std::span<const uint8_t> image = in.bytes(alphaOffset);
    imageOffset_ = 6;
    imageLength_ = alphaOffset;
    if (image.size() < 2 || image[0] != 0xFF || image[1] != 0xD8) {
        // Older files lead with FF D9 FF D8: four bytes, whatever they hold, are no image data.
        if (alphaOffset < 4)
            throw SwfError("image " + std::to_string(characterId()) + ": AlphaDataOffset " +
                           std::to_string(alphaOffset) + " below the 4 bytes it skips");
        imageOffset_ += 4;
        imageLength_ -= 4;
    }
    const std::span<const uint8_t> plane = in.rest();
    alpha_.clear();
    if (plane.empty()) return;
    try {
        alpha_ = platform::zlibInflate(plane, maxAlphaBytes);
    } catch (const Error&) {
        throw SwfError("image " + std::to_string(characterId()) + ": the alpha plane does not inflate within " +
                       std::to_string(maxAlphaBytes) + " bytes");
    }
}

std::span<const uint8_t> Jpeg3Tag::imageData() const {
    return std::span<const uint8_t>(data()).subspan(imageOffset_, imageLength_);
}

platform::BitmapDataPtr Jpeg3Tag::bitmapData() const {
    if (!image_) throw Error(Text("StructureNotInited"));
    return image_;
}

void Jpeg3Tag::decode() {
    // The platform's reader joins the JPEG streams, decodes them and applies the plane, which
    // must hold one byte per pixel; the colour was stored multiplied by the alpha.
    platform::SwfBudget budget;
    image_ = platform::decodeSwfJpeg3(data(), budget);
}

void Jpeg3Tag::setBitmap(const platform::BitmapDataPtr& bitmap, const Rectangle& rect, int quality) {
    if (!bitmap || bitmap->width() < 1 || bitmap->height() < 1)
        throw Error(Text("setBitmap of image " + std::to_string(characterId()) + " without a bitmap"));
    // Refused before anything changes, so the tag and its shape stay as they were.
    SwfStructUtil::checkShapeRect(rect);

    const std::size_t pixels = std::size_t(bitmap->width()) * std::size_t(bitmap->height());
    // The stored pixels are premultiplied: over opaque black they are the colour times alpha.
    platform::BitmapData colour(bitmap->width(), bitmap->height(), false, 0xFF000000);
    std::vector<uint8_t> alpha(pixels);
    const uint32_t* from = bitmap->data();
    uint32_t* to = colour.data();
    for (std::size_t i = 0; i < pixels; ++i) {
        to[i] = 0xFF000000 | (from[i] & 0xFFFFFF);
        alpha[i] = static_cast<uint8_t>(from[i] >> 24);
    }
    colour.touch();
    const std::vector<uint8_t> jpeg = JpegCodec::encode(colour, quality);
    const std::vector<uint8_t> plane = platform::zlibDeflate(alpha);

    SwfStructUtil body;
    body.writeUI16(characterId());
    const uint32_t alphaOffset = static_cast<uint32_t>(jpeg.size() + 4);
    body.writeUI16(static_cast<uint16_t>(alphaOffset));
    body.writeUI16(static_cast<uint16_t>(alphaOffset >> 16));
    std::vector<uint8_t> bytes = body.take();
    // An empty table stream before the image's own.
    bytes.insert(bytes.end(), {0xFF, 0xD8, 0xFF, 0xD9});
    bytes.insert(bytes.end(), jpeg.begin(), jpeg.end());
    bytes.insert(bytes.end(), plane.begin(), plane.end());
    setData(std::move(bytes));
    imageOffset_ = 6;
    imageLength_ = alphaOffset;
    alpha_ = std::move(alpha);
    image_ = bitmap->clone();

    if (Movie* owner = movie()) {
        if (owner->deepShapeScan())
            owner->updateShapeRect(*this, rect, characterId());
        else
            owner->updateNextShapeRect(*this, rect, characterId());
    }
}

}  // namespace kalvo
