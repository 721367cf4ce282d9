/*
 * Sends a pet event through the pet's own context in two dispatches, first the event under its
 * type, then a relay that names that type.
 */
#include "module/world2/room/controller/PetEvents.h"

#include "domain/room/Avatars.gen.h"
#include "module/world2/WorldModelMember.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

bool raisePetEvent(const std::shared_ptr<World2PetAvatar>& pet, std::string_view type, const Value& data) {
    // The cast also yields null for a null pet, so that case returns false with nothing
    // dispatched.
    auto* member = dynamic_cast<WorldModelMember*>(pet.get());
    auto context = member ? member->facade() : nullptr;
    if (!context) return false;
    // Only this first dispatch can carry data; the relay is built from the type alone.
    if (data.isUndefined())
        context->dispatchEvent(std::make_shared<Event>(Text(type)));
    else
        context->dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(type), data));
    // The declared handlers of the pet's context hear it by name.
    context->dispatchEvent(std::make_shared<KalvoVMEvent>(Text(KalvoVMEvent::RELAY), Text(type)));
    return true;
}

}  // namespace kalvo
