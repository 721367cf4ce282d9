#include "platform/net/HttpError.h"

namespace kalvo::platform {

std::string_view httpErrorKindName(HttpErrorKind kind) noexcept {
    switch (kind) {
        case HttpErrorKind::Resolve:
            return "could not resolve host";
        case HttpErrorKind::Connect:
            return "connection refused or unreachable";
        case HttpErrorKind::Timeout:
            return "timed out";
        case HttpErrorKind::Tls:
            return "TLS failure";
        case HttpErrorKind::BadUrl:
            return "bad address";
        case HttpErrorKind::Connection:
            return "connection failed";
        case HttpErrorKind::Transfer:
            break;
    }
    return "transfer failed";
}

}  // namespace kalvo::platform
