#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kalvo {

// Reads the metadata of an avatar animation file: the XML element of its Metadata tag, whose
// child elements are flags (name and text; AvatarSwfTag names the two the clips use).
class SWFHeaderReader {
public:
    // The metadata tag's XML text of a delivered file (compressed or not), or none: no
    // metadata, or bytes that are no movie file this client reads.
    static std::optional<std::string> readMetadata(std::span<const uint8_t> bytes);
    // Each child element of the metadata's root by name, with its text; an element without
    // text gives no entry. Empty for no metadata or text that is not XML.
    static std::map<std::string, std::string> readFlags(std::span<const uint8_t> bytes);
    static std::map<std::string, std::string> parseFlags(std::string_view xml);
};

}  // namespace kalvo
