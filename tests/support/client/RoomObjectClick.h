#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "callproxy/CallProxy.h"
#include "core/context/Contexts.h"
#include "core/mvc/IContextFacade.h"
#include "module/world2/objects/World2ObjectMediator.h"
#include "platform/display/Stage.h"
#include "platform/geom/Point.h"
#include "support/client/WorldClient.h"

namespace kalvo::app {

// The view of the object in `container` of the room `roomId` on the current client, once it is
// drawn on the stage with a size; null before.
inline std::shared_ptr<World2ObjectSprite> drawnRoomObject(std::string_view roomId, std::string_view container) {
    auto room = Contexts::available(std::string("com.kalvo.world::Room") + std::string(roomId));
    auto context =
        room ? Contexts::available(room->facade()->getContextUri().str() + "::" + std::string(container) + "_S")
             : nullptr;
    auto mediator =
        context ? std::dynamic_pointer_cast<World2ObjectMediator>(context->facade()->retrieveMediator(Text("Mediator")))
                : nullptr;
    auto view = mediator ? mediator->view() : nullptr;
    return view && view->stage() && view->getBounds(view->stage()).width > 0 ? view : nullptr;
}

// A pointer click at the middle of view through the client's stage, as the user clicks, once the
// view stands still there (the room pans while the own avatar beams and walks in): the move there,
// the press and the release. Answers what the pointer hit there before the press.
inline std::shared_ptr<platform::InteractiveObject> clickMiddle(WorldClient& client,
                                                                const platform::DisplayObject& view) {
    const bool still = client.settleStill([&] {
        const auto bounds = view.getBounds(client.stage().get());
        return platform::Point{bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
    });
    EXPECT_TRUE(still) << "the object never stood still";
    return client.in([&] {
        const auto bounds = view.getBounds(client.stage().get());
        const double x = bounds.x + bounds.width / 2;
        const double y = bounds.y + bounds.height / 2;
        auto hit = client.stage()->hitTarget(x, y);
        client.stage()->mouseMove(x, y);
        client.stage()->mouseDown(x, y, 1000);
        client.stage()->mouseUp(x, y, 1010);
        return hit;
    });
}

}  // namespace kalvo::app
