#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/value/Text.h"

namespace kalvo {

// Asks once for the cross-domain policy file of every HTTP or HTTPS server the client talks to.
class KalvoSecurityUtil {
public:
    static KalvoSecurityUtil& getInstance();  // of the current runtime, made on first use

    // The policy file of the URL's server (scheme, host and port) is requested the first time.
    void checkURLPolicy(std::string_view url);
    // Asks for the policy file at policyUrl now, whether or not it was asked for before.
    void loadPolicyFile(const std::string& policyUrl);
    // True when the address the client itself was loaded from is an HTTPS one.
    bool isHttpsClient() const { return applicationUrl.find("https://") != std::string::npos; }

    const std::vector<std::string>& requestedPolicyFiles() const { return requested_; }
    // The address the client application was loaded from (set at start-up).
    std::string applicationUrl;

private:
    std::vector<std::string> requested_;
};

}  // namespace kalvo
