#include "platform/text/CaseFold.h"

#include <glib.h>

#include <memory>

namespace kalvo::platform {

namespace {

std::string foldAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

std::string foldCase(std::string_view text) {
    const auto size = static_cast<gssize>(text.size());
    // glib's fold expects valid UTF-8; broken text still compares its ASCII letters without case.
    if (!g_utf8_validate(text.data(), size, nullptr)) return foldAscii(text);
    const std::unique_ptr<gchar, decltype(&g_free)> folded(g_utf8_casefold(text.data(), size), &g_free);
    return folded ? std::string(folded.get()) : foldAscii(text);
}

}  // namespace kalvo::platform
