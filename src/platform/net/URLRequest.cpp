#include "platform/net/URLRequest.h"

namespace kalvo::platform {

HttpRequest URLRequest::toHttpRequest() const {
    HttpRequest r;
    r.url = url;
    r.method = method;
    r.headers = requestHeaders;
    if (method == "POST") {
        r.body = data;
        r.contentType = contentType;
    } else if (!data.empty()) {
        const std::size_t hash = r.url.find('#');
        const std::string fragment = hash == std::string::npos ? std::string() : r.url.substr(hash);
        if (hash != std::string::npos) r.url.resize(hash);
        r.url += (r.url.find('?') == std::string::npos ? "?" : "&") + data + fragment;
    }
    return r;
}

}  // namespace kalvo::platform
