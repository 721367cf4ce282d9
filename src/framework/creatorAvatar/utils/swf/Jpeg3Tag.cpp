#include "framework/creatorAvatar/utils/swf/Jpeg3Tag.h"

#include "framework/creatorAvatar/utils/swf/Movie.h"
#include "framework/creatorAvatar/utils/swf/SwfStructUtil.h"
#include "platform/amf/Zlib.h"
#include "platform/render/JpegCodec.h"
#include "platform/swf/SwfCharacters.h"
#include "platform/swf/SwfOutput.h"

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

    // The colour over opaque black (each channel multiplied by its alpha) and the alpha bytes.
    auto [colour, alpha] = platform::swfJpeg3Planes(*bitmap, bitmap->width(), bitmap->height());
    const std::vector<uint8_t> jpeg = JpegCodec::encode(*colour, quality);
    const uint32_t alphaOffset = static_cast<uint32_t>(jpeg.size() + 4);
    platform::SwfOutput body;
    body.u16(characterId());
    body.u32(alphaOffset);
    // An empty table stream before the image's own.
    body.bytes(std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0xD9});
    body.bytes(jpeg);
    body.bytes(platform::zlibDeflate(alpha));
    setData(body.take());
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
