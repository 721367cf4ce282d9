#pragma once

#include <string>
#include <string_view>

namespace kalvo {

// The preloader's waiting bubble texts by locale ("en", "en_US", ...); lines joined by "\n".
struct WaitingTexts {
    // A locale without a text of its own gets the English one.
    static std::string_view forLocale(std::string_view locale);
    // The launch parameter "locale" when it is present and not empty, else "en".
    static std::string localeOrDefault(std::string_view parameter);
};

}  // namespace kalvo
