#pragma once

#include <string_view>

#include "platform/value/Value.h"
#include "texts/Texts.gen.h"

namespace kalvo::snapshot {

inline constexpr const char* SNAPSHOT_BUNDLE = texts::snapshot::BUNDLE.data();

// The booth's locale text of the key; null when the bundle has no text for it.
Text snapshotText(std::string_view key);

}  // namespace kalvo::snapshot
