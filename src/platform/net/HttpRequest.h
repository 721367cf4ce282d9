#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/net/HttpHeaders.h"

namespace kalvo::platform {

// One HTTP request as HttpClient sends it.
struct HttpRequest {
    std::string url;             // http or https only
    std::string method = "GET";  // GET or POST
    HttpHeaders headers;
    std::string body;         // bytes; sent with POST
    std::string contentType;  // for POST; empty: application/x-www-form-urlencoded
    // Limit for the whole transfer on the real clock; unset: the client's default; 0: none.
    std::optional<int64_t> timeoutMs;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::HttpRequest;
}  // namespace kalvo
