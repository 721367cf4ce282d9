#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "module/world2/objects/controller/World2ObjectMediator.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/geom/Point.h"
#include "platform/ui/UIComponent.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"
#include "support/client/WorldClient.h"

namespace kalvo::app {

// The view of the object in `container` of the room `roomId` on the current client, once it is
// drawn on the stage with a size; null before.
inline std::shared_ptr<World2ObjectSprite> drawnRoomObject(std::string_view roomId, std::string_view container) {
    auto room = Contexts::available(std::string(contexts::WorldRoom) + std::string(roomId));
    auto context =
        room ? Contexts::available(room->facade()->getContextUri().str() + "::" + std::string(container) + "_S")
             : nullptr;
    auto mediator =
        context ? std::dynamic_pointer_cast<World2ObjectMediator>(context->facade()->retrieveMediator(Text("Mediator")))
                : nullptr;
    auto view = mediator ? mediator->view() : nullptr;
    return view && view->stage() && view->getBounds(view->stage()).width > 0 ? view : nullptr;
}

// A pointer click on view through the client's stage, as the user clicks, once the view stands
// still (the room pans while the own avatar beams and walks in): the move there, the press and the
// release. The point is the one at the fractions fx, fy of the view's width and height unless
// something else covers it there: the own avatar walks in to a place of chance and may stand in
// front of the object, so the user clicks a part of it that shows, the nearest on a grid over the
// view. With none showing within 30 s of clock time the asked point is clicked all the same.
// Answers what the pointer hit there before the press.
inline std::shared_ptr<platform::InteractiveObject> clickAt(WorldClient& client, const platform::DisplayObject& view,
                                                            double fx, double fy) {
    auto pointAt = [&](double ax, double ay) {
        const auto bounds = view.getBounds(client.stage().get());
        return platform::Point{bounds.x + bounds.width * ax, bounds.y + bounds.height * ay};
    };
    const bool still = client.settleStill([&] { return pointAt(fx, fy); });
    EXPECT_TRUE(still) << "the object never stood still";
    // The asked point first, then the grid's points by their distance from it.
    std::vector<std::pair<double, double>> candidates{{fx, fy}};
    for (int i = 1; i < 10; ++i)
        for (int j = 1; j < 10; ++j) candidates.emplace_back(i / 10.0, j / 10.0);
    std::stable_sort(candidates.begin() + 1, candidates.end(), [&](const auto& a, const auto& b) {
        return std::hypot(a.first - fx, a.second - fy) < std::hypot(b.first - fx, b.second - fy);
    });
    const auto hitsView = [&](const platform::Point& at) {
        const auto hit = client.stage()->hitTarget(at.x, at.y);
        auto* container = dynamic_cast<const platform::DisplayObjectContainer*>(&view);
        return hit && (hit.get() == &view || (container && container->contains(hit.get())));
    };
    platform::Point target = pointAt(fx, fy);
    client.settle(
        [&] {
            return client.in([&] {
                for (const auto& [ax, ay] : candidates)
                    if (const auto at = pointAt(ax, ay); hitsView(at)) {
                        target = at;
                        return true;
                    }
                target = pointAt(fx, fy);
                return false;
            });
        },
        30000);
    return client.in([&] {
        auto hit = client.stage()->hitTarget(target.x, target.y);
        client.stage()->mouseMove(target.x, target.y);
        client.stage()->mouseDown(target.x, target.y, 1000);
        client.stage()->mouseUp(target.x, target.y, 1010);
        return hit;
    });
}

// What a display object is and where it lies, for a failure message: its class and name, then
// those of each container up to the stage.
inline std::string ancestry(const platform::DisplayObject* object) {
    if (!object) return "nothing";
    std::string out;
    for (auto at = object; at;) {
        if (!out.empty()) out += " < ";
        out += typeid(*at).name();
        if (!at->name().str().empty()) out += " \"" + at->name().str() + "\"";
        auto parent = at->parent();
        at = parent.get();
    }
    return out;
}

// Whether the user can see and press o: it is on the stage, it and each of its containers are
// shown, and, as a component, it takes input.
inline bool pressable(const platform::DisplayObject& o) {
    if (!o.stage()) return false;
    if (auto* c = dynamic_cast<const platform::UIComponent*>(&o); c && !c->enabled()) return false;
    for (const platform::DisplayObject* at = &o; at; at = at->parentRaw())
        if (!at->visible()) return false;
    return true;
}

// A pointer click at the middle of a control, as the user presses it: once control() answers one
// that can be pressed and it stands still, the move there, the press and the release through the
// stage. The click must land on the control (not on something lying over it). Answers what the
// pointer hit, null when no pressable control came.
inline std::shared_ptr<platform::InteractiveObject> pressMiddle(
    WorldClient& client, const std::function<platform::DisplayObjectPtr()>& control, const std::string& what) {
    const bool ready = client.settle([&] {
        return client.in([&] {
            auto c = control();
            return c && pressable(*c);
        });
    });
    EXPECT_TRUE(ready) << what << " never showed to be pressed";
    if (!ready) return nullptr;
    const auto middle = [&] {
        auto c = control();
        const auto b = c->getBounds(c->stage());
        return platform::Point{b.x + b.width / 2, b.y + b.height / 2};
    };
    EXPECT_TRUE(client.settleStill(middle)) << what << " never stood still";
    const auto at = client.in(middle);
    // The control pressed, kept: the press may take its window away.
    const auto pressed = client.in(control);
    client.in([&] { client.stage()->mouseMove(at.x, at.y); });
    client.advance(20);
    auto hit = client.in([&] { return client.stage()->hitTarget(at.x, at.y); });
    client.in([&] {
        const double now = double(client.loop().clock().nowMs());
        client.stage()->mouseDown(at.x, at.y, now);
        client.stage()->mouseUp(at.x, at.y, now);
    });
    client.advance(20);
    auto* container = dynamic_cast<const platform::DisplayObjectContainer*>(pressed.get());
    EXPECT_TRUE(hit && (hit.get() == pressed.get() || (container && container->contains(hit.get()))))
        << "the press at " << what << " hit " << client.in([&] { return ancestry(hit.get()); });
    return hit;
}

inline std::shared_ptr<platform::InteractiveObject> clickMiddle(WorldClient& client,
                                                                const platform::DisplayObject& view) {
    return clickAt(client, view, 0.5, 0.5);
}

}  // namespace kalvo::app
