/*
 * Takes movie files apart into header fields and a list of tags, and builds compressed files from
 * such parts. SwfFile::read checks the signature and version, unpacks the body if needed, reads
 * the frame rectangle, rate and count, and leaves the rest to readSwfTags. In the other direction
 * writeCompressedSwf puts the tags behind the header bytes with appendSwfTag and has
 * compressSwfBody pack the result. Tags own copies of their bytes, so they can be changed or kept
 * after the input is gone.
 */
#include "platform/swf/SwfFile.h"

#include <algorithm>

#include "platform/amf/Zlib.h"
#include "platform/swf/SwfInput.h"

namespace kalvo::platform {

// The views point at string literals and stay valid. Codes 72 and 82 share one name, so a name
// does not always lead back to its code.
std::string_view swfTagName(uint16_t code) {
    switch (code) {
        case 0:
            return "End";
        case 1:
            return "ShowFrame";
        case 2:
            return "DefineShape";
        case 4:
            return "PlaceObject";
        case 5:
            return "RemoveObject";
        case 6:
            return "DefineBits";
        case 7:
            return "DefineButton";
        case 8:
            return "JPEGTables";
        case 9:
            return "SetBackgroundColor";
        case 10:
            return "DefineFont";
        case 11:
            return "DefineText";
        case 12:
            return "DoAction";
        case 13:
            return "DefineFontInfo";
        case 14:
            return "DefineSound";
        case 15:
            return "StartSound";
        case 17:
            return "DefineButtonSound";
        case 18:
            return "SoundStreamHead";
        case 19:
            return "SoundStreamBlock";
        case 20:
            return "DefineBitsLossless";
        case 21:
            return "DefineBitsJPEG2";
        case 22:
            return "DefineShape2";
        case 23:
            return "DefineButtonCxform";
        case 24:
            return "Protect";
        case 26:
            return "PlaceObject2";
        case 28:
            return "RemoveObject2";
        case 32:
            return "DefineShape3";
        case 33:
            return "DefineText2";
        case 34:
            return "DefineButton2";
        case 35:
            return "DefineBitsJPEG3";
        case 36:
            return "DefineBitsLossless2";
        case 37:
            return "DefineEditText";
        case 39:
            return "DefineSprite";
        case 41:
            return "ProductInfo";
        case 43:
            return "FrameLabel";
        case 45:
            return "SoundStreamHead2";
        case 46:
            return "DefineMorphShape";
        case 48:
            return "DefineFont2";
        case 56:
            return "ExportAssets";
        case 57:
            return "ImportAssets";
        case 58:
            return "EnableDebugger";
        case 59:
            return "DoInitAction";
        case 60:
            return "DefineVideoStream";
        case 61:
            return "VideoFrame";
        case 62:
            return "DefineFontInfo2";
        case 63:
            return "DebugID";
        case 64:
            return "EnableDebugger2";
        case 65:
            return "ScriptLimits";
        case 66:
            return "SetTabIndex";
        case 69:
            return "FileAttributes";
        case 70:
            return "PlaceObject3";
        case 71:
            return "ImportAssets2";
        case 72:
            return "DoABC";
        case 73:
            return "DefineFontAlignZones";
        case 74:
            return "CSMTextSettings";
        case 75:
            return "DefineFont3";
        case 76:
            return "SymbolClass";
        case 77:
            return "Metadata";
        case 78:
            return "DefineScalingGrid";
        case 82:
            return "DoABC";
        case 83:
            return "DefineShape4";
        case 84:
            return "DefineMorphShape2";
        case 86:
            return "DefineSceneAndFrameLabelData";
        case 87:
            return "DefineBinaryData";
        case 88:
            return "DefineFontName";
        case 89:
            return "StartSound2";
        case 90:
            return "DefineBitsJPEG4";
        case 91:
            return "DefineFont4";
        default:
            return "Unknown";
    }
}

// Stops after the first End tag, which is kept in the list, and ignores what follows it. Input
// that runs out exactly at a tag boundary is accepted without an End tag.
std::vector<SwfTag> readSwfTags(std::span<const uint8_t> bytes, std::size_t baseOffset) {
    std::vector<SwfTag> tags;
    SwfInput in(bytes);
    while (!in.atEnd()) {
        // Tested before the next tag is read, so exactly kMaxTags tags pass and one more throws.
        if (tags.size() >= SwfFile::kMaxTags)
            throw SwfError("more than " + std::to_string(SwfFile::kMaxTags) + " tags");
        SwfTag tag;
        tag.offset = baseOffset + in.position();
        const uint16_t head = in.u16();
        // The upper ten bits are the type and the lower six the length: 0x0043 is type 1 with 3
        // bytes.
        tag.tagType = static_cast<uint16_t>(head >> 6);
        uint32_t length = head & 0x3F;
        if (length == 0x3F) {
            length = in.u32();
            // Remembered because a short body may also use the long form; appendSwfTag then writes
            // the same form again.
            tag.longHeader = true;
        }
        // Checked before the body is copied, so a false length cannot cause a large allocation.
        if (length > in.remaining())
            throw SwfError(std::string(swfTagName(tag.tagType)) + " tag at offset " + std::to_string(tag.offset) +
                           " claims " + std::to_string(length) + " bytes, " + std::to_string(in.remaining()) + " left");
        auto body = in.bytes(length);
        tag.data.assign(body.begin(), body.end());
        const bool end = tag.tagType == SwfTagCode::End;
        tags.push_back(std::move(tag));
        if (end) break;
    }
    return tags;
}

// Writes the short header only when the length fits and the tag was not read with a long one.
void appendSwfTag(const SwfTag& tag, std::vector<uint8_t>& out) {
    auto put16 = [&](uint32_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    const std::size_t length = tag.data.size();
    // 62 is the longest short form, since 63 in the six bits announces a 32-bit length.
    if (!tag.longHeader && length < 63) {
        put16(uint32_t(tag.tagType) << 6 | uint32_t(length));
    } else {
        put16(uint32_t(tag.tagType) << 6 | 0x3F);
        // The length goes out as two halves, low half first: 70000 is 0x11170, written as 70 11 01
        // 00.
        put16(uint32_t(length));
        put16(uint32_t(length) >> 16);
    }
    out.insert(out.end(), tag.data.begin(), tag.data.end());
}

std::vector<uint8_t> writeCompressedSwf(uint8_t version, const std::vector<uint8_t>& header,
                                        const std::vector<SwfTag>& tags) {
    // This header is the start of the body, as SwfFile::header keeps it, and not the eight bytes
    // of signature, version and length, which compressSwfBody adds.
    std::vector<uint8_t> body = header;
    for (const SwfTag& tag : tags) appendSwfTag(tag, body);
    return compressSwfBody(version, body);
}

std::vector<uint8_t> compressSwfBody(uint8_t version, std::span<const uint8_t> body) {
    // Counts the unpacked body plus the eight leading bytes, not the packed size: a body of 100
    // bytes gives 108. SwfFile::read takes its inflating limit from this field.
    const uint32_t length = uint32_t(body.size() + 8);
    std::vector<uint8_t> out{
        'C', 'W', 'S', version, uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16), uint8_t(length >> 24)};
    // The first eight bytes stay unpacked, as a reader needs them to tell how to go on.
    const std::vector<uint8_t> packed = zlibDeflate(body);
    out.insert(out.end(), packed.begin(), packed.end());
    return out;
}

Rectangle SwfFile::frameSizePixels() const {
    // Coordinates are in twentieths of a pixel, so 0 to 11000 is 550 pixels. The differences are
    // taken in 64 bits because two far-apart 32-bit values could overflow.
    return {xMin / 20.0, yMin / 20.0, (int64_t(xMax) - xMin) / 20.0, (int64_t(yMax) - yMin) / 20.0};
}

// F marks a plain body and C a zlib-packed one. The size test comes first, so short input gives
// false.
bool SwfFile::sniff(std::span<const uint8_t> bytes) noexcept {
    return bytes.size() >= 3 && (bytes[0] == 'F' || bytes[0] == 'C') && bytes[1] == 'W' && bytes[2] == 'S';
}

// Has three outcomes: nothing for empty input or a version above kMaxVersion, SwfError for
// malformed data, and otherwise the parsed file.
std::optional<SwfFile> SwfFile::read(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return std::nullopt;
    if (!sniff(bytes)) throw SwfError("not a movie file");
    if (bytes.size() < 8) throw SwfError("truncated file header");
    SwfFile file;
    file.compressed = bytes[0] == 'C';
    file.version = bytes[3];
    if (file.version > kMaxVersion) return std::nullopt;
    file.fileLength =
        uint32_t(bytes[4]) | (uint32_t(bytes[5]) << 8) | (uint32_t(bytes[6]) << 16) | (uint32_t(bytes[7]) << 24);
    const auto packed = bytes.subspan(8);
    // Declared outside the branch because body may view it until the tags have been copied.
    std::vector<uint8_t> inflated;
    std::span<const uint8_t> body = packed;
    if (file.compressed) {
        // A claimed length below 8 would wrap around in the unsigned subtraction, so it counts as
        // 0. The cap keeps a large claim from raising the limit beyond kMaxBodySize.
        const std::size_t limit = std::min<std::size_t>(file.fileLength < 8 ? 0 : file.fileLength - 8, kMaxBodySize);
        try {
            inflated = zlibInflatePrefix(packed, limit);
        } catch (const Error&) {
            throw SwfError("cannot uncompress");
        }
        body = inflated;
    } else if (body.size() > kMaxBodySize) {
        throw SwfError("file larger than " + std::to_string(kMaxBodySize) + " bytes");
    }

    SwfInput in(body);
    // Five bits give the width of the four signed fields that follow. With a width of 15 the
    // rectangle takes 5 + 60 = 65 bits, and align() skips the last 7 bits of the ninth byte before
    // the rate is read.
    const unsigned nbits = in.ub(5);
    file.xMin = in.sb(nbits);
    file.xMax = in.sb(nbits);
    file.yMin = in.sb(nbits);
    file.yMax = in.sb(nbits);
    in.align();
    const uint16_t rate = in.u16();
    // The rate is fixed point with eight fraction bits: 0x1E00 is 7680, or 30 frames a second.
    file.frameRate = rate / 256.0;
    file.frameCount = in.u16();
    // The raw bytes of rectangle, rate and count are kept so that they can be written back
    // unchanged.
    file.header.assign(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(in.position()));
    const std::size_t tagStart = in.position();
    // Passing tagStart makes tag offsets count from the start of the unpacked body; the eight
    // leading file bytes are not included.
    file.tags = readSwfTags(body.subspan(tagStart), tagStart);
    return file;
}

}  // namespace kalvo::platform
