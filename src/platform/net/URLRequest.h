#pragma once

#include <string>

#include "platform/net/HttpHeaders.h"
#include "platform/net/HttpRequest.h"

namespace kalvo::platform {

// What a URLLoader loads: an address, a method, headers and data.
class URLRequest {
public:
    URLRequest() = default;
    explicit URLRequest(std::string url) : url(std::move(url)) {}

    std::string url;
    std::string method = "GET";  // "GET" or "POST"
    HttpHeaders requestHeaders;
    // POST: the body. GET: appended to the address as its query.
    std::string data;
    std::string contentType = "application/x-www-form-urlencoded";

    HttpRequest toHttpRequest() const;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::URLRequest;
}  // namespace kalvo
