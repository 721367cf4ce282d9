/*
 * Decides from the base address whether the session runs over HTTPS, then passes the flag, the
 * link set and the storage bases to the session in that order before it signs on.
 */
#include "domain/profile/CommonLinkApplication.h"

#include <cctype>
#include <string_view>

#include "domain/profile/CommonLinkInfo.gen.h"
#include "platform/value/Error.h"

namespace kalvo {

bool CommonLinkApplication::usesHttps(const Text& baseUrl) {
    constexpr std::string_view scheme = "https://";
    if (baseUrl.isNull() || baseUrl.view().size() < scheme.size()) return false;
    const std::string_view head = baseUrl.view().substr(0, scheme.size());
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(head[i])) != scheme[i]) return false;
    return true;
}

void CommonLinkApplication::apply(const std::shared_ptr<CommonLinkInfo>& links, ICommonLinkSession& session) {
    if (!links) throw Error("no link set");
    const bool https = usesHttps(links->baseUrl());
    session.setHttps(https);
    session.setCommonLinkInfo(links);
    // Over HTTPS even public files come through the protected storage.
    session.setStorageBases(https ? links->s3ProtectedBaseUrl() : links->s3PublicBaseUrl(),
                            links->s3ProtectedBaseUrl());
    session.signOn();
}

}  // namespace kalvo
