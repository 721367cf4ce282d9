#pragma once

#include "domain/World.gen.h"

namespace kalvo {

// The client class of dual-player game products. Its record is declared by name only, so it keeps
// what it receives and sends it back as it came.
class ClientDualPlayerGameProductImpl : public ClientDualPlayerGameProduct {
public:
    ClientDualPlayerGameProductImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo
