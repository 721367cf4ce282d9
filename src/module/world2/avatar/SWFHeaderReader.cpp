/*
 * Takes the XML text out of a movie file's first metadata tag and turns the root's child elements
 * into a map of flags. Unreadable bytes, a missing tag and malformed XML all end as an empty map,
 * so callers of readFlags can't tell them apart.
 */
#include "module/world2/avatar/SWFHeaderReader.h"

#include <algorithm>
#include <pugixml.hpp>

#include "platform/swf/SwfFile.h"
#include "platform/swf/SwfInput.h"

namespace kalvo {

std::optional<std::string> SWFHeaderReader::readMetadata(std::span<const uint8_t> bytes) {
    std::optional<platform::SwfFile> file;
    try {
        file = platform::SwfFile::read(bytes);
    } catch (const platform::SwfError&) {
        return std::nullopt;
    }
    if (!file) return std::nullopt;
    for (const auto& tag : file->tags) {
        if (tag.tagType != platform::SwfTagCode::Metadata) continue;
        // The text ends at the first zero byte, or at the end of the tag when there is none.
        return std::string(tag.data.begin(), std::find(tag.data.begin(), tag.data.end(), 0));
    }
    return std::nullopt;
}

std::map<std::string, std::string> SWFHeaderReader::readFlags(std::span<const uint8_t> bytes) {
    const auto xml = readMetadata(bytes);
    return xml ? parseFlags(*xml) : std::map<std::string, std::string>{};
}

std::map<std::string, std::string> SWFHeaderReader::parseFlags(std::string_view xml) {
    std::map<std::string, std::string> flags;
    pugi::xml_document doc;
    // No document type declarations: nothing from outside the text is ever looked up.
    const unsigned options = pugi::parse_default & ~pugi::parse_doctype;
    if (!doc.load_buffer(xml.data(), xml.size(), options)) return flags;
    const pugi::xml_node root = doc.document_element();
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        const char* text = child.text().get();
        // A repeated name keeps its last non-empty text: "a" with 1, then "a" empty, then "a" with
        // 2 gives the single entry a = 2.
        if (text && *text) flags[child.name()] = text;
    }
    return flags;
}

}  // namespace kalvo
