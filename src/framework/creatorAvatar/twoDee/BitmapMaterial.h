#pragma once

#include <memory>

#include "platform/display/BitmapData.h"
#include "platform/events/EventDispatcher.h"

namespace kalvo {

// A picture laid on a model's surfaces. Double-sided materials show on both faces of a triangle.
class BitmapMaterial : public platform::EventDispatcher {
public:
    explicit BitmapMaterial(BitmapDataPtr bitmap = nullptr, bool doubleSided = false)
        : bitmap(std::move(bitmap)), doubleSided(doubleSided) {}

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    BitmapDataPtr bitmap;
    bool doubleSided = false;

    // Lets go of the picture.
    virtual void destroy();
};

using BitmapMaterialPtr = std::shared_ptr<BitmapMaterial>;

}  // namespace kalvo
