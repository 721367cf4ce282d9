#pragma once

#include "domain/World.gen.h"

namespace kalvo {

// The client class of help bundle products. Its record is declared by name only, so it keeps what
// it receives and sends it back as it came.
class ClientHelpBundleProductImpl : public ClientHelpBundleProduct {
public:
    ClientHelpBundleProductImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo
