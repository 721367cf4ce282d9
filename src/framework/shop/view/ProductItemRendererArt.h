#pragma once

#include <cstdint>

#include "platform/display/Sprite.h"

namespace kalvo {

// The check mark on a bought unique product: a green tick on a white disc, 20 x 20.
class BoughtCheckmark : public platform::Sprite {
public:
    static constexpr double SIZE = 20;
    static constexpr uint32_t COLOR = 0x3BAA35;
    BoughtCheckmark();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// The handle by which editors drag a product into the room: a cross of arrows on a dark square.
class WorldEditorAnchor : public platform::Sprite {
public:
    explicit WorldEditorAnchor(double size);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

class WorldEditorAnchor16x16 : public WorldEditorAnchor {
public:
    WorldEditorAnchor16x16() : WorldEditorAnchor(16) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

class WorldEditorAnchor32x32 : public WorldEditorAnchor {
public:
    WorldEditorAnchor32x32() : WorldEditorAnchor(32) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo
