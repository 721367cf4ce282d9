#pragma once

#include <cstdint>
#include <optional>

#include "platform/value/Text.h"

namespace kalvo::platform {

enum class TextFormatAlign { Left, Center, Right, Justify };

// Character and paragraph format; an unset field takes the value underneath it.
struct TextFormat {
    std::optional<Text> font;
    std::optional<double> size;
    std::optional<uint32_t> color;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<TextFormatAlign> align;
    std::optional<double> leading;
    std::optional<double> letterSpacing;
    std::optional<Text> url;
    std::optional<double> leftMargin;
    std::optional<double> rightMargin;
    std::optional<double> indent;

    // Sets each field that `over` sets.
    void merge(const TextFormat& over);
    // Keeps only the fields equal in both (what a range of mixed formats reports).
    void intersect(const TextFormat& other);
    // Every field set, with the field's defaults (Times New Roman 12, black, left).
    static TextFormat defaults();
    friend bool operator==(const TextFormat&, const TextFormat&) = default;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::TextFormat;
using platform::TextFormatAlign;
}  // namespace kalvo
