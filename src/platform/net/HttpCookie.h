#pragma once

#include <cstdint>
#include <string>

namespace kalvo::platform {

// One cookie of a client's jar. Values can be session secrets: never print or log them.
struct HttpCookie {
    std::string domain;              // the host it was set by (or the Domain attribute, without a leading dot)
    bool includeSubdomains = false;  // false for a host-only cookie
    std::string path;
    bool secure = false;
    bool httpOnly = false;
    int64_t expires = 0;  // seconds since 1970; 0 for a session cookie
    std::string name;
    std::string value;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::HttpCookie;
}  // namespace kalvo
