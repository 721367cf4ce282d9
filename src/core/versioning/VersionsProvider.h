#pragma once

#include <memory>

#include "core/versioning/IVersionsProvider.h"

namespace kalvo {

// The default address rule: the versioned address of Versions. The host may install another.
class VersionsProvider : public IVersionsProvider {
public:
    std::string getPath(std::string_view path) override;

    // The installed provider of the current runtime; a default one is installed on first access.
    static IVersionsProvider& instance();
    static void init(std::shared_ptr<IVersionsProvider> provider);
};

}  // namespace kalvo
