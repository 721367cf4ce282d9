#include "platform/net/HttpHeaders.h"

#include <algorithm>
#include <cctype>

namespace kalvo::platform {

std::optional<std::string> findHeader(const HttpHeaders& headers, std::string_view name) {
    const auto same = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
                   return std::tolower(x) == std::tolower(y);
               });
    };
    for (const auto& h : headers) {
        if (same(h.name, name)) return h.value;
    }
    return std::nullopt;
}

}  // namespace kalvo::platform
