/*
 * Turns a pet id into the name of a window context and opens, raises or closes that context by
 * name. The controller keeps no list of open windows itself: it asks the context registry each
 * time. A new window receives its pet id and position through a PetProfileProxy given at creation,
 * while later requests reach it through IPetProfile.
 */
#include "module/petProfile/PetProfileController.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/emergency/ClientCloseDispatcher.h"
#include "core/profile/PetProfileData.h"
#include "domain/room/Geometry.gen.h"
#include "module/petProfile/PetProfileProxy.h"
#include "platform/value/Error.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

PetProfileController::PetProfileController() = default;
PetProfileController::~PetProfileController() = default;

void PetProfileController::initialize() {
    std::weak_ptr<PetProfileController> weak = weakSelf<PetProfileController>();
    clientClose_ = ClientCloseDispatcher::getInstance().addEventListener(
        Text(ClientCloseDispatcher::CLOSE), platform::weakly(weak, [](PetProfileController* self, platform::Event&) {
            // The client goes: the pets' windows go
            // with this context.
            if (auto context = self->facade()) context->deleteContext();
        }));
}

void PetProfileController::dispose() {
    clientClose_ = {};
}

// For the context URI "a" and the pet "7-1" the name is "a::petProfile7-1". Without a facade it is
// null, which closePetProfile tests for.
Text PetProfileController::petContextName(const Text& petId) const {
    auto context = facade();
    if (!context) return Text();
    return Text(context->getContextUri().str() + std::string(WINDOW_CONTEXT_INFIX) + petId.str());
}

void PetProfileController::showPetProfile(Text petId, std::shared_ptr<P2D> position) {
    auto context = facade();
    if (!context) throw Error(Text(NO_FACADE));
    const Text name = petContextName(petId);
    // One window per pet: a second request brings the open one back.
    if (Contexts::has(name.view())) {
        Contexts::get(name.view())->as<IPetProfile>().maximizePetProfileWindow();
        return;
    }
    auto model = std::make_shared<PetProfileProxy>();
    model->setPetProfileId(petId);
    // A position given by the caller wins. If the room data has none either, it stays null, and
    // the window's mediator then centres the window when it places it.
    if (!position) {
        // Where the pet stands in the current room, as it stood now: later moves do not follow.
        if (auto cache = available<IProfileHost>(contexts::ProfileManager))
            if (auto data = cache->getPetProfileData(petId))
                if (const auto& at = data->avatarScreenPosition()) position = at->clone();
    }
    model->setCurrentp2D(std::move(position));
    context->createContext(name, Text(contexts::PetProfile), {model});
}

void PetProfileController::closePetProfile(Text petId) {
    const Text name = petContextName(petId);
    // Closing a pet that has no open window does nothing.
    if (name.isNull() || !Contexts::has(name.view())) return;
    Contexts::get(name.view())->as<IPetProfile>().closePetProfileWindow();
}

}  // namespace kalvo
