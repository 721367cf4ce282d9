#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "domain/room/Geometry.gen.h"
#include "module/world2/objects/World2ObjectContainerImpl.h"
#include "module/world2/pathfinding/IWorld2RoomLayers.h"
#include "platform/display/Sprite.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo::testing {

inline std::shared_ptr<P2D> p2d(double x, double y) {
    auto p = std::make_shared<P2D>();
    p->setX(x);
    p->setY(y);
    return p;
}

inline std::shared_ptr<ArrayCollection> pointList(const std::vector<std::pair<double, double>>& points) {
    auto list = std::make_shared<ArrayCollection>();
    for (const auto& [x, y] : points) list->addItem(Value(std::static_pointer_cast<Object>(p2d(x, y))));
    return list;
}

// An axis-aligned rectangle as a room polygon, clockwise on the screen.
inline std::shared_ptr<ArrayCollection> rectList(double x, double y, double w, double h) {
    return pointList({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
}

inline std::shared_ptr<World2ObjectContainerImpl> containerAt(double x, double y,
                                                              std::shared_ptr<ArrayCollection> footprint) {
    auto c = std::make_shared<World2ObjectContainerImpl>();
    c->setPosition(p2d(x, y));
    c->setBoundary(std::move(footprint));
    return c;
}

// The room view as the path mediator sees it until the real one lands: a display with the two
// layers it fills, placed wherever the test puts it.
class TestRoomView : public platform::Sprite, public IWorld2RoomLayers {
public:
    // A display takes children once it is owned.
    static std::shared_ptr<TestRoomView> make() {
        auto view = std::make_shared<TestRoomView>();
        view->addChild(view->validation_);
        view->addChild(view->avatarBackground_);
        return view;
    }
    std::shared_ptr<platform::DisplayObjectContainer> validation() const override { return validation_; }
    std::shared_ptr<platform::DisplayObjectContainer> avatarBackground() const override { return avatarBackground_; }

private:
    std::shared_ptr<platform::Sprite> validation_ = std::make_shared<platform::Sprite>();
    std::shared_ptr<platform::Sprite> avatarBackground_ = std::make_shared<platform::Sprite>();
};

}  // namespace kalvo::testing
