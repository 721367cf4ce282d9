#pragma once

#include <string_view>

#include "platform/value/Value.h"

namespace kalvo {

// Texts that depend on the partner edition the client runs for: a bundle's text under a key as
// the affiliate's own resources give it, else the text of the current locale.
class AffilateResourceManager {
public:
    // The affiliate of "com.kalvo::ResourceManager"; the default edition's when that is absent.
    static Text affiliate();
    // Null when neither the affiliate's resources nor the locale have the key.
    static Text getString(std::string_view bundle, std::string_view key);
};

}  // namespace kalvo
