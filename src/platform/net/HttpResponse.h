#pragma once

#include <string>

#include "platform/net/HttpHeaders.h"

namespace kalvo::platform {

// What a server answered: any status, 404 and 500 included, arrives here (not as an error).
struct HttpResponse {
    int status = 0;
    HttpHeaders headers;       // of the final response, after redirects
    std::string body;          // bytes
    std::string effectiveUrl;  // after redirects
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::HttpResponse;
}  // namespace kalvo
