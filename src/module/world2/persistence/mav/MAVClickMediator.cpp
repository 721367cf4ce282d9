/*
 * Turns clicks on a click counter into calls of the manager's mavClicked. initialize attaches one
 * handler to the context and, if it exists already, to the object's view; dispose drops both. The
 * handler checks the object's type, resolves the manager's context and calls it, starting again
 * from its first check when the call meets data that is still loading.
 */
#include "module/world2/persistence/mav/MAVClickMediator.h"

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "module/world2/objects/composites/CompositeInterfaces.h"
#include "platform/display/MouseEvent.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Pending.h"
#include "platform/value/Responder.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

void MAVClickMediator::initialize() {
    registered_ = true;
    auto context = facade();
    if (!context) return;
    const auto onClick = weakly(&MAVClickMediator::clicked);
    // A click counter takes the pointer although its view is a plain object view.
    auto object = std::dynamic_pointer_cast<World2PersistableObject>(composites::objectOf(context));
    if (object && object->ptype().view() == TYPE) object->setExplicitMouseInteractivity(true);
    view_ = composites::objectViewOf(context);
    if (view_) viewClick_ = view_->addEventListener(Text(platform::MouseEvent::CLICK), onClick);
    contextClick_ = context->addEventListener(Text(platform::MouseEvent::CLICK), onClick);
}

void MAVClickMediator::dispose() {
    registered_ = false;
    viewClick_.reset();
    contextClick_.reset();
    view_.reset();
}

void MAVClickMediator::clicked() {
    // A repeated click can arrive after dispose while this member still exists, so being alive is
    // not enough.
    if (!registered_) return;
    auto object = std::dynamic_pointer_cast<World2PersistableObject>(composites::objectOf(facade()));
    // This member also sits in the contexts of other kinds of persistable object, whose clicks end
    // here.
    if (!object || object->ptype().view() != TYPE) return;
    // The view may have been built after this member joined.
    if (!view_) view_ = composites::objectViewOf(facade());
    // The callback below gets its own copy, because dispose may clear view_ before the manager is
    // resolved.
    auto view = view_;
    if (!view) return;
    Contexts::resolve({Text(MANAGER_CONTEXT)},
                      [again = weakly(&MAVClickMediator::clicked), object, view](const std::vector<Value>& proxies) {
                          auto manager = proxies.empty() ? nullptr : proxies[0].as<CallProxy>();
                          if (!manager) return;
                          // The own profile is on its way: the click counts once it is there.
                          readOrRetry([&] { manager->as<IMAVManager>().mavClicked(object, view); }, again);
                      });
}

}  // namespace kalvo
