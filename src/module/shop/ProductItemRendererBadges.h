#pragma once

#include <memory>

#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/ui/UIComponent.h"
#include "uikit/LevelBadges.h"

namespace kalvo {

// The required group rating on the level star's artwork: the same badge, lock and animation as
// the level star, for the rating of the user's group.
class GroupEloRatingStar : public LevelStar {
public:
    GroupEloRatingStar() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    // Whether the badge shows its lock look.
    bool locked() const;
};

// A round badge with a count and an optional suffix after it ("99+"), drawn to the size it is
// given (18 x 18 unless set).
class CounterDot : public platform::UIComponent {
public:
    static constexpr uint32_t COLOR = 0xD7261E;
    static constexpr uint32_t TEXT_COLOR = 0xFFFFFF;
    static constexpr double DEFAULT_SIZE = 18;

    CounterDot();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    int count() const { return count_; }
    void setCount(int count);
    const Text& countSuffix() const { return countSuffix_; }
    void setCountSuffix(const Text& suffix);
    void setSize(double w, double h);
    // What the dot shows: the count followed by the suffix.
    Text label() const;

protected:
    void createChildren() override;
    void commitProperties() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    int count_ = 0;
    Text countSuffix_;
    std::shared_ptr<platform::TextField> text_;
};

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
