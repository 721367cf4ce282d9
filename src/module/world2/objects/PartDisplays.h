#pragma once

#include <functional>
#include <memory>
#include <unordered_map>

#include "platform/display/DisplayObject.h"

namespace kalvo {

class World2Part;

// A part that makes its own display when the object view asks for one.
class IPartDisplayFactory {
public:
    virtual ~IPartDisplayFactory() = default;
    virtual std::shared_ptr<DisplayObject> createPartDisplay() = 0;
};

// A part that knows its display while one exists: the display writes itself in when it is made
// and writes null when it is disposed. width and height are the display's, 0 without one.
class IHaveViewComponent {
public:
    virtual ~IHaveViewComponent() = default;
    virtual double width() const = 0;
    virtual double height() const = 0;
    // Read by the framework only (resolvers reach loaded content through it).
    virtual const std::shared_ptr<DisplayObject>& viewComponent() const = 0;
    virtual void setViewComponent(std::shared_ptr<DisplayObject> display) = 0;
};

// The display each part kind makes.
enum class PartDisplayKind {
    Generic,
    Interactive,
    Quiz,
    AvatarContainer,
    AvatarSleepContainer,
    Constraint,
    Ad,
    Toolbox,
    VideoScreen
};

// Which display class serves each part kind, per runtime: the part displays register their
// makers at start-up, so the models do not depend on the displays. A maker is given the part
// (which is an IHaveViewComponent and an Object) and returns its new display.
class PartDisplays {
public:
    using Maker = std::function<std::shared_ptr<DisplayObject>(const std::shared_ptr<IHaveViewComponent>& part)>;

    static PartDisplays& getInstance();

    void setMaker(PartDisplayKind kind, Maker maker);
    bool hasMaker(PartDisplayKind kind) const;
    // Throws Error "no part display for <kind>" when nothing is registered for the kind, so the
    // object view drops that part as one whose display cannot be made.
    std::shared_ptr<DisplayObject> make(PartDisplayKind kind, const std::shared_ptr<IHaveViewComponent>& part) const;

private:
    std::unordered_map<PartDisplayKind, Maker> makers_;
};

}  // namespace kalvo
