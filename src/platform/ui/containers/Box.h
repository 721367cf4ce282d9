#pragma once

#include "platform/ui/containers/Container.h"

namespace kalvo::platform {

// A container that stacks its children in one direction ("verticalGap" or "horizontalGap"
// apart, inside the padding styles) and aligns them by "horizontalAlign" ("left", "center",
// "right") and "verticalAlign" ("top", "middle", "bottom"). See layoutBox for percent sizes.
class Box : public Container {
public:
    explicit Box(BoxDirection direction = BoxDirection::Vertical) : direction_(direction) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    BoxDirection direction() const { return direction_; }
    void setDirection(BoxDirection d);
    // The settings of a layout from this container's styles.
    BoxSettings boxSettings() const;

protected:
    ContentSize measureContent() override;
    void layoutContent(double w, double h) override;

private:
    BoxDirection direction_;
};

class VBox : public Box {
public:
    VBox() : Box(BoxDirection::Vertical) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

class HBox : public Box {
public:
    HBox() : Box(BoxDirection::Horizontal) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// The box settings a container's styles give for a direction.
BoxSettings boxSettingsFromStyles(const Container& c, BoxDirection direction);

}  // namespace kalvo::platform

namespace kalvo {
using platform::Box;
using platform::HBox;
using platform::VBox;
}  // namespace kalvo
