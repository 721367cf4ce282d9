#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalvo::platform {

struct HttpHeader {
    std::string name;
    std::string value;
    friend bool operator==(const HttpHeader&, const HttpHeader&) = default;
};

// Headers in the order they were given or received; names compare without regard to case.
using HttpHeaders = std::vector<HttpHeader>;

// The value of the first header of that name.
std::optional<std::string> findHeader(const HttpHeaders& headers, std::string_view name);

}  // namespace kalvo::platform

namespace kalvo {
using platform::HttpHeader;
using platform::HttpHeaders;
}  // namespace kalvo
