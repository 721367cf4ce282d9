#pragma once

#include <memory>

#include "platform/value/Value.h"

namespace kalvo {

class CommonLinkInfo;

// What the login flow does with a link set, step by step; implemented by the login flow.
class ICommonLinkSession {
public:
    virtual void setHttps(bool https) = 0;
    virtual void setCommonLinkInfo(std::shared_ptr<CommonLinkInfo> links) = 0;
    virtual void setStorageBases(Text publicBase, Text protectedBase) = 0;
    virtual void signOn() = 0;

protected:
    ~ICommonLinkSession() = default;
};

// Applies the result of getCommonLinks: the HTTPS flag of the session, the stored link set, the
// two storage bases, and only then the sign-on.
class CommonLinkApplication {
public:
    // Whether the base address's scheme is "https". Schemes are case-insensitive, so
    // "HTTPS://" is HTTPS too.
    static bool usesHttps(const Text& baseUrl);
    // Throws Error "no link set" for a missing record, before any step.
    static void apply(const std::shared_ptr<CommonLinkInfo>& links, ICommonLinkSession& session);
};

}  // namespace kalvo
