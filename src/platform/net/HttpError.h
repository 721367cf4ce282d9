#pragma once

#include <string>
#include <string_view>

namespace kalvo::platform {

// Why a transfer produced no HTTP response.
enum class HttpErrorKind {
    Resolve,     // the host name did not resolve
    Connect,     // no connection (refused or unreachable)
    Timeout,     // the request's time limit passed
    Tls,         // handshake or certificate verification failed
    BadUrl,      // malformed address or a scheme other than http and https
    Connection,  // the connection broke or the server sent nothing usable
    Transfer,    // anything else
};

std::string_view httpErrorKindName(HttpErrorKind kind) noexcept;

// A transport failure. The message names the kind, the address without its query (signed
// addresses carry secrets there) and curl's own detail.
struct HttpError {
    HttpErrorKind kind = HttpErrorKind::Transfer;
    std::string message;
    int curlCode = 0;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::HttpError;
using platform::HttpErrorKind;
}  // namespace kalvo
