#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace kalvo::platform::threed {

// The COLLADA text of a mesh resource, by its first bytes: "CH" and a zlib stream of the text,
// "<" and the text itself, anything else a ZIP archive whose entry ending in "dae" or "DAE"
// holds it.
struct MeshContainer {
    enum class Kind { Compressed, Text, Archive };
    Kind kind = Kind::Text;
    std::optional<std::string> text;
    std::string failure;  // why there is no text: a damaged stream, no archive, no entry

    static MeshContainer read(std::span<const uint8_t> bytes);
    // The largest text a mesh may inflate to.
    static constexpr std::size_t kMaxText = 64u * 1024 * 1024;
};

}  // namespace kalvo::platform::threed
