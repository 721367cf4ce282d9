#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kalvo {

// A ZIP archive built into the client; empty for none.
using EmbeddedArchive = std::span<const std::uint8_t>;

// The built-in animation archive of an avatar action ("still", "walk", "sit", "lie", "dance",
// "idle1", "idle2", "wave") for a female or another avatar: a ZIP whose first entry is the
// action's COLLADA animation file. Empty for an action it does not know.
EmbeddedArchive builtinAnimation(bool female, std::string_view action);

}  // namespace kalvo
