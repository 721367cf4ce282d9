#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/geom/Rectangle.h"

namespace kalvo::platform {

// Tag codes the reader knows by name; every other code is kept as bytes and skipped.
namespace SwfTagCode {
inline constexpr uint16_t End = 0;
inline constexpr uint16_t ShowFrame = 1;
inline constexpr uint16_t DefineShape = 2;
inline constexpr uint16_t PlaceObject = 4;
inline constexpr uint16_t RemoveObject = 5;
inline constexpr uint16_t SetBackgroundColor = 9;
inline constexpr uint16_t DoAction = 12;
inline constexpr uint16_t DefineBitsLossless = 20;
inline constexpr uint16_t DefineShape2 = 22;
inline constexpr uint16_t PlaceObject2 = 26;
inline constexpr uint16_t RemoveObject2 = 28;
inline constexpr uint16_t DefineShape3 = 32;
inline constexpr uint16_t DefineBitsJPEG3 = 35;
inline constexpr uint16_t DefineBitsLossless2 = 36;
inline constexpr uint16_t DefineSprite = 39;
inline constexpr uint16_t FrameLabel = 43;
inline constexpr uint16_t DoInitAction = 59;
inline constexpr uint16_t FileAttributes = 69;
inline constexpr uint16_t PlaceObject3 = 70;
inline constexpr uint16_t SymbolClass = 76;
inline constexpr uint16_t Metadata = 77;
inline constexpr uint16_t DoABC = 82;
}  // namespace SwfTagCode

// The standard name of a tag code ("DefineBitsJPEG3"), or "Unknown".
std::string_view swfTagName(uint16_t code);

// One tag as read: its code, its body bytes exactly as in the file, and the header form it came
// with. The tags that later rewrite a file keep these bytes, so a tag nobody changes is written
// back unchanged.
struct SwfTag {
    uint16_t tagType = 0;
    std::vector<uint8_t> data;
    bool longHeader = false;
    // Where the tag header starts, in the (inflated) body after the 8-byte file header.
    std::size_t offset = 0;

    uint32_t tagLength() const { return static_cast<uint32_t>(data.size()); }
};

// The tags of one timeline: the file's, or the body of a DefineSprite after its id and frame
// count. Reading ends after End or at the end of the bytes. A tag whose length runs past the
// bytes is a SwfError: nothing beyond them is read, and no rest is taken for further tags.
// baseOffset is added to each tag's offset.
std::vector<SwfTag> readSwfTags(std::span<const uint8_t> bytes, std::size_t baseOffset = 0);

// A tag's header and body: the short header when the tag was read with one and its body is
// below 63 bytes, else the long one (a UI32 length).
void appendSwfTag(const SwfTag& tag, std::vector<uint8_t>& out);
// A "CWS" file of the version: the header bytes (FrameSize, FrameRate, FrameCount) and the
// tags, zlib-compressed behind the 8-byte file header.
std::vector<uint8_t> writeCompressedSwf(uint8_t version, const std::vector<uint8_t>& header,
                                        const std::vector<SwfTag>& tags);
// The same from the body after the 8-byte file header (header bytes and tags), already written.
std::vector<uint8_t> compressSwfBody(uint8_t version, std::span<const uint8_t> body);

// A movie file (SWF, "FWS" plain or "CWS" zlib-compressed, up to version 9) split into its
// header and tags. Nothing in it is interpreted as code.
struct SwfFile {
    // Inflating stops at the header's FileLength and at this many bytes, whichever is less.
    static constexpr std::size_t kMaxBodySize = 16u * 1024 * 1024;
    static constexpr int kMaxVersion = 9;
    static constexpr std::size_t kMaxTags = 1u << 17;

    bool compressed = false;
    uint8_t version = 0;
    uint32_t fileLength = 0;
    // The stage in twips (Xmin, Ymin, width, height), and in pixels through frameSizePixels().
    int32_t xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    double frameRate = 0;  // frames per second (8.8 fixed point in the file)
    uint16_t frameCount = 0;
    // The FrameSize, FrameRate and FrameCount bytes exactly as read.
    std::vector<uint8_t> header;
    std::vector<SwfTag> tags;

    Rectangle frameSizePixels() const;

    // True for bytes that start like a movie file ("FWS" or "CWS").
    static bool sniff(std::span<const uint8_t> bytes) noexcept;

    // Nothing for an empty input and for a version above kMaxVersion (such files are passed
    // over without a word). Bytes that are no movie file, a stream that does not inflate
    // ("cannot uncompress"), a header or tag cut short: SwfError.
    static std::optional<SwfFile> read(std::span<const uint8_t> bytes);
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::appendSwfTag;
using platform::compressSwfBody;
using platform::readSwfTags;
using platform::SwfFile;
using platform::SwfTag;
using platform::swfTagName;
using platform::writeCompressedSwf;
namespace SwfTagCode = platform::SwfTagCode;
}  // namespace kalvo
