/*
 * Requests the cross-domain policy file of each HTTP or HTTPS server once per runtime, remembering
 * the addresses it has asked for.
 */
#include "core/rpc/KalvoSecurityUtil.h"

#include <algorithm>
#include <memory>

#include "platform/net/HttpClient.h"
#include "platform/remoting/Channel.h"
#include "platform/value/PerRuntime.h"
#include "platform/value/Runtime.h"

namespace kalvo {

KalvoSecurityUtil& KalvoSecurityUtil::getInstance() {
    return platform::perRuntime<KalvoSecurityUtil>();
}

void KalvoSecurityUtil::checkURLPolicy(std::string_view url) {
    std::string_view scheme;
    if (url.substr(0, 7) == "http://")
        scheme = "http";
    else if (url.substr(0, 8) == "https://")
        scheme = "https";
    else
        return;
    std::string_view host = hostOfUrl(url);
    if (host.empty()) return;
    std::string policy = std::string(scheme) + "://" + std::string(host) + "/crossdomain.xml";
    // The scheme is part of the remembered address, so the same host over http and over https
    // gives two requests.
    if (std::find(requested_.begin(), requested_.end(), policy) != requested_.end()) return;
    // Noted before the request starts and whatever its outcome, so a failed load is not repeated
    // by this method.
    requested_.push_back(policy);
    loadPolicyFile(policy);
}

void KalvoSecurityUtil::loadPolicyFile(const std::string& policyUrl) {
    platform::HttpRequest request;
    request.url = policyUrl;
    // Only asked for: what the file says does not matter to this client.
    HttpClient::of(Runtime::current()).start(std::move(request), {});
}

}  // namespace kalvo
