#pragma once

#include <memory>

#include "platform/media/ApplicationDomain.h"

namespace kalvo {

// Chooses the code domain of loaded content: one fixed domain on iPhone (the current one),
// else a new child of the given parent. The domain is only recorded: loaded code never runs.
class ApplicationDomainHelper {
public:
    explicit ApplicationDomainHelper(std::shared_ptr<ApplicationDomain> fixedDomain = nullptr)
        : fixed_(std::move(fixedDomain)) {}

    // The runtime's helper, made on first use.
    static ApplicationDomainHelper& instance();

    // The fixed domain if there is one; else a new child of parent; else null (the default).
    std::shared_ptr<ApplicationDomain> createNewApplicationDomain(
        const std::shared_ptr<ApplicationDomain>& parent = nullptr) const;

private:
    std::shared_ptr<ApplicationDomain> fixed_;
};

}  // namespace kalvo
