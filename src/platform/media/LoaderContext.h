#pragma once

#include <memory>

#include "platform/media/ApplicationDomain.h"

namespace kalvo::platform {

// How a Loader should treat what it loads. In this client loaded bytes are data only: the
// fields are recorded for whoever asks and change nothing about the load itself.
class LoaderContext {
public:
    LoaderContext() = default;
    LoaderContext(bool checkPolicyFile, std::shared_ptr<ApplicationDomain> applicationDomain,
                  std::shared_ptr<SecurityDomain> securityDomain = nullptr)
        : checkPolicyFile(checkPolicyFile),
          applicationDomain(std::move(applicationDomain)),
          securityDomain(std::move(securityDomain)) {}

    bool checkPolicyFile = false;
    std::shared_ptr<ApplicationDomain> applicationDomain;
    std::shared_ptr<SecurityDomain> securityDomain;
    // Never lets code run; kept so the request can be seen.
    bool allowCodeImport = false;
};

using LoaderContextPtr = std::shared_ptr<LoaderContext>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::LoaderContext;
using platform::LoaderContextPtr;
}  // namespace kalvo
