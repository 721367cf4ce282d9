#pragma once

#include <memory>

namespace kalvo::platform {

// A code domain of loaded content. Code inside loaded bytes never runs in this client, so a
// domain is only recorded: which domain a load asked for, and its parent.
class ApplicationDomain {
public:
    explicit ApplicationDomain(std::shared_ptr<ApplicationDomain> parent = nullptr) : parent_(std::move(parent)) {}

    // The client's own domain, one per runtime.
    static std::shared_ptr<ApplicationDomain> currentDomain();

    const std::shared_ptr<ApplicationDomain>& parentDomain() const noexcept { return parent_; }

private:
    std::shared_ptr<ApplicationDomain> parent_;
};

// A security domain of loaded content; recorded like the code domain.
class SecurityDomain {
public:
    // The client's own, one per runtime.
    static std::shared_ptr<SecurityDomain> currentDomain();
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::ApplicationDomain;
using platform::SecurityDomain;
}  // namespace kalvo
