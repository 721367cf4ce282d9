#pragma once

#include "core/adapter/Adopter.h"

namespace kalvo {

// The adopter of a clip that left the handshake unanswered on an iPhone, where such clips
// cannot run their own code: it answers like Adopter, keeps the room object's SKU, and marks
// the clip to be hidden (hideOnIOSIfNeeded), since nothing can drive its timeline.
class IOSAdopter : public Adopter {
public:
    IOSAdopter(Text uid, ClipLoaderInfoPtr loaderInfo, Text objectUri, Text sku);

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& sku() const { return sku_; }

private:
    Text sku_;
};

}  // namespace kalvo
