#pragma once

// What the end-to-end tests of the room view look up in a running client.
#include <memory>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "module/world2/room/controller/World2RoomMediator.h"
#include "module/world2/room/view/World2RoomContainer.h"
#include "platform/display/Bitmap.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo::app {

// The view of the room context of isrn, or null.
inline std::shared_ptr<World2RoomMediator> roomView(const std::string& isrn) {
    auto room = Contexts::available(std::string(contexts::WorldRoom) + isrn);
    auto facade = room ? room->facade() : nullptr;
    return facade ? std::dynamic_pointer_cast<World2RoomMediator>(facade->retrieveMediator(Text("Mediator"))) : nullptr;
}

// Whether every tile display of the room view shows its picture.
inline bool tilesShown(const World2RoomMediator& view, std::size_t tiles) {
    auto background = view.container() ? view.container()->roomBackground() : nullptr;
    if (!background || background->numChildren() != static_cast<int>(tiles)) return false;
    for (const auto& display : background->children()) {
        const auto* sprite = dynamic_cast<const DisplayObjectContainer*>(display.get());
        bool picture = false;
        for (const auto& child : sprite->children()) picture = picture || dynamic_cast<const Bitmap*>(child.get());
        if (!picture) return false;
    }
    return true;
}

}  // namespace kalvo::app
