#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "module/world2/objects/objects/World2ObjectMediator.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/geom/Point.h"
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

// A pointer click at the point of view at the fractions fx, fy of its width and height through
// the client's stage, as the user clicks, once the view stands still there (the room pans while the
// own avatar beams and walks in) and nothing else covers that point (the avatar walking in may
// pass over it): the move there, the press and the release. Answers what the pointer hit there
// before the press.
inline std::shared_ptr<platform::InteractiveObject> clickAt(WorldClient& client, const platform::DisplayObject& view,
                                                            double fx, double fy) {
    auto point = [&] {
        const auto bounds = view.getBounds(client.stage().get());
        return platform::Point{bounds.x + bounds.width * fx, bounds.y + bounds.height * fy};
    };
    const bool still = client.settleStill(point);
    EXPECT_TRUE(still) << "the object never stood still";
    const auto hitsView = [&] {
        const auto [x, y] = point();
        const auto hit = client.stage()->hitTarget(x, y);
        auto* container = dynamic_cast<const platform::DisplayObjectContainer*>(&view);
        return hit && (hit.get() == &view || (container && container->contains(hit.get())));
    };
    // A point that stays covered is clicked all the same: the caller sees what it hit.
    client.settle([&] { return client.in(hitsView); }, 30000);
    return client.in([&] {
        const auto [x, y] = point();
        auto hit = client.stage()->hitTarget(x, y);
        client.stage()->mouseMove(x, y);
        client.stage()->mouseDown(x, y, 1000);
        client.stage()->mouseUp(x, y, 1010);
        return hit;
    });
}

inline std::shared_ptr<platform::InteractiveObject> clickMiddle(WorldClient& client,
                                                                const platform::DisplayObject& view) {
    return clickAt(client, view, 0.5, 0.5);
}

}  // namespace kalvo::app
