#pragma once

#include <memory>
#include <optional>

#include "domain/room/Geometry.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "module/world2/objects/PartDisplays.h"
#include "module/world2/objects/RoomKindRules.h"
#include "module/world2/objects/RoomObjectEvents.h"
#include "platform/events/Event.h"
#include "platform/geom/Matrix.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Error.h"

namespace kalvo {

namespace roompart {

// The transform moved by (dx, dy) as a new object (so that "transformChanged" fires); the
// transform is any object with the numeric members a, b, c, d, tx and ty.
Value movedTransform(const Value& transform, double dx, double dy);
// The transform as a matrix, or none when the part has none or it is not an object.
std::optional<platform::Matrix> matrixOf(const Value& transform);

}  // namespace roompart

// What every part kind keeps, over its wire class: its display while one exists (written by the
// display, announced by "viewComponentChanged" on every write), the display's size, the offset
// that carries a transform along, and the display its kind makes.
template <class Wire>
class World2PartModel : public Wire, public IPartDisplayFactory, public IHaveViewComponent {
public:
    std::shared_ptr<DisplayObject> createPartDisplay() override {
        return PartDisplays::getInstance().make(displayKind(), selfAsViewHolder());
    }

    const std::shared_ptr<DisplayObject>& viewComponent() const override { return viewComponent_; }
    void setViewComponent(std::shared_ptr<DisplayObject> display) override {
        viewComponent_ = std::move(display);
        this->dispatchEvent(std::make_shared<Event>(Text(RoomObjectEvents::VIEW_COMPONENT_CHANGED)));
    }
    double width() const override { return viewComponent_ ? viewComponent_->width() : 0; }
    double height() const override { return viewComponent_ ? viewComponent_->height() : 0; }

    // A part placed by its transform keeps its place relative to the offset: with a transform, a
    // current offset and a new offset, the transform's translation moves by the difference and a
    // copy of it is stored ("transformChanged") before the offset ("offsetChanged").
    void setOffset(std::shared_ptr<P2D> offset) override {
        const auto& current = this->offset();
        if (offset && current && this->transform().isObject())
            this->setTransform(
                roompart::movedTransform(this->transform(), offset->x() - current->x(), offset->y() - current->y()));
        Wire::setOffset(std::move(offset));
    }

    // The transform as a matrix, for the part display.
    std::optional<platform::Matrix> transformMatrix() const { return roompart::matrixOf(this->transform()); }

protected:
    virtual PartDisplayKind displayKind() const = 0;
    // Makers are handed the part itself: a part that no shared pointer owns gets no display.
    std::shared_ptr<IHaveViewComponent> selfAsViewHolder() {
        std::shared_ptr<IHaveViewComponent> self = platform::weakOf(this).lock();
        if (!self) throw Error(Text("a part display needs a shared part"));
        return self;
    }

private:
    std::shared_ptr<DisplayObject> viewComponent_;
};

// The seat and sleep parts: their display is stored at once and "addSitter" follows, so that a
// seat behaviour waiting for the display can put the seated avatar into it.
template <class Wire>
class World2SitterPartModel : public World2PartModel<Wire> {
public:
    std::shared_ptr<DisplayObject> createPartDisplay() override {
        auto display = World2PartModel<Wire>::createPartDisplay();
        this->setViewComponent(display);
        this->dispatchEvent(std::make_shared<Event>(Text(RoomObjectEvents::ADD_SITTER)));
        return display;
    }
    // Seat parts release nothing.
    void dispose() {}
};

}  // namespace kalvo
