#pragma once

#include "domain/catalogue/InteractiveObjects.gen.h"

namespace kalvo {

// The state icon of a functional item.
class HLOStateIconImpl : public HLOStateIcon {
public:
    HLOStateIconImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo
