#pragma once

#include "domain/World.gen.h"

namespace kalvo {

// The client class of appearance-effect products. Its record is declared by name only, so it keeps
// what it receives and sends it back as it came.
class ClientAppearanceProductImpl : public ClientAppearanceProduct {
public:
    ClientAppearanceProductImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo
