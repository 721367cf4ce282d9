/*
 * Gives the state icon its concrete class, with defaults of an empty id, no resource and a new P2D
 * offset made for each icon.
 */
#pragma once

#include "domain/catalogue/InteractiveObjects.gen.h"
#include "domain/room/Geometry.gen.h"

namespace kalvo {

// The state icon of a functional item.
class HLOStateIconImpl : public HLOStateIcon {
public:
    HLOStateIconImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void initDefaults() override {
        setId(Text(""));
        setResource(nullptr);
        setOffset(std::make_shared<P2D>());
    }
};

}  // namespace kalvo
