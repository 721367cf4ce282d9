#pragma once

#include "domain/World.gen.h"

namespace kalvo {

// The client class of products that raise the help maximum. Its record is declared by name only,
// so it keeps what it receives and sends it back as it came.
class ClientMaxHelpExtensionProductImpl : public ClientMaxHelpExtensionProduct {
public:
    ClientMaxHelpExtensionProductImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo
