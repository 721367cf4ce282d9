#pragma once

#include <memory>
#include <string>

#include "domain/catalogue/IHLOStateIconDisplayFactory.h"
#include "domain/catalogue/InteractiveObjects.gen.h"
#include "domain/room/Geometry.gen.h"

namespace kalvo {

// The state icon of a functional item: what every decoded state icon becomes. It gives a new
// icon its defaults and makes the icon's display.
class HLOStateIconImpl : public HLOStateIcon, public IHLOStateIconDisplayFactory {
public:
    HLOStateIconImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void initDefaults() override {
        setId(Text(""));
        setResource(nullptr);
        setOffset(std::make_shared<P2D>());
    }
    // A new HLOStateIconSprite of this icon, each time.
    std::shared_ptr<platform::DisplayObject> createDisplay() override;
    // The address the picture loads from: the public URL of a repository or outside reference;
    // empty for bytes or no resource.
    std::string pictureUrl() const;
};

}  // namespace kalvo
