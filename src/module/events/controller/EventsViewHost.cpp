/*
 * Passes the events view's requests on to the client's contexts: the user context, the world bus
 * and the GUI manager. No context is kept between calls, so one that comes or goes later is
 * noticed at the next request. While a context is unavailable, its commands do nothing.
 */
#include "module/events/controller/EventsViewHost.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "platform/ui/UIComponent.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

// Callers must be ready for null, which comes back while the user context is unavailable.
std::shared_ptr<IUserData> EventsViewHost::ownUser() const {
    auto users = Contexts::available(contexts::User);
    return users ? users->as<IUserHost>().authUser() : nullptr;
}

void EventsViewHost::goToRoom(const platform::Text& isrn) {
    if (auto bus = Contexts::available(contexts::WorldBus)) bus->as<IWorldController>().requestRoomChange(isrn, true);
}

void EventsViewHost::showProfile(int32_t profileId) {
    if (auto bus = Contexts::available(contexts::WorldBus)) bus->as<IProfile2Controller>().showProfile(profileId);
}

void EventsViewHost::showBox(const std::shared_ptr<platform::UIComponent>& box) {
    if (auto gui = Contexts::available(contexts::GuiManager)) gui->as<IGuiManager>().addChromelessWindow(box);
}

void EventsViewHost::closeBox(const std::shared_ptr<platform::UIComponent>& box) {
    if (auto gui = Contexts::available(contexts::GuiManager)) gui->as<IGuiManager>().removeChromelessWindow(box, false);
}

}  // namespace kalvo
