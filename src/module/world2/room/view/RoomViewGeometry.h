#pragma once

#include <memory>

#include "module/world2/room/view/World2RoomContainer.h"
#include "runtime/mvc/IContextFacade.h"
#include "runtime/mvc/IMediator.h"

namespace kalvo {

// Where the room's panning and zoom find what they move: the room container is the view of the
// room context's member "Mediator"; its ancestors are the holder, the resize target (second) and
// the screen area that shows the room (third). Read afresh at each use: holders change.
struct RoomViewGeometry {
    static std::shared_ptr<World2RoomContainer> roomContainerOf(IContextFacade& roomContext) {
        auto view = std::dynamic_pointer_cast<IMediator>(roomContext.retrieveMediator(Text("Mediator")));
        return view ? view->getViewComponent().as<World2RoomContainer>() : nullptr;
    }
    // The generations-th ancestor (1: the parent), or null.
    static std::shared_ptr<platform::DisplayObject> ancestor(const platform::DisplayObject& o, int generations) {
        std::shared_ptr<platform::DisplayObject> at = o.parent();
        for (int i = 1; at && i < generations; ++i) at = at->parent();
        return at;
    }
    static std::shared_ptr<platform::DisplayObject> viewArea(const platform::DisplayObject& container) {
        return ancestor(container, 3);
    }
    // A component's laid-out size, else the display's bounds.
    static double widthOf(const platform::DisplayObject& o) {
        if (const auto* c = dynamic_cast<const UIComponent*>(&o)) return c->width();
        return o.width();
    }
    static double heightOf(const platform::DisplayObject& o) {
        if (const auto* c = dynamic_cast<const UIComponent*>(&o)) return c->height();
        return o.height();
    }
};

}  // namespace kalvo
