/*
 * Turns a door's script command into a room change request: it takes the context's model, checks
 * it for a destination and hands that to the world bus.
 */
#include "module/world2/objects/EnterDestination.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/LogUtil.h"

namespace kalvo {

Value EnterDestination::exec(const std::shared_ptr<IContextFacade>& facade, Args) {
    if (!facade) return Value::null();
    auto* door = dynamic_cast<World2LinkObject*>(facade->retrieveProxy(Text("Model")).get());
    if (!door || door->destroom().isNull() || door->destroom().empty()) return Value::null();
    auto bus = Contexts::available(contexts::WorldBus);
    if (!bus) {
        // Only a missing bus is logged; the earlier exits are ordinary cases and stay silent.
        LogUtil::getLogger("com.kalvo.world2::EnterDestination")->warn("a door cannot lead on: no world bus");
        return Value::null();
    }
    bus->as<IWorldController>().requestRoomChange(door->destroom());
    return Value::null();
}

}  // namespace kalvo
