/*
 * Turns a relayed click on a roulette table into a request to open the roulette window. The base
 * relay puts the click on the context, the handler collects the room id, settings and view from
 * there, and the window is opened once the roulette context has been resolved.
 */
#include "module/world2/objects/composites/RouletteTableMediator.h"

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "module/world2/objects/World2RouletteObjectImpl.h"
#include "module/world2/objects/composites/CompositeSupport.h"
#include "platform/display/MouseEvent.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/LogUtil.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

void RouletteTableMediator::initialize() {
    // The base starts the relay that brings the view's clicks to the context, which is where the
    // listener below hears them.
    MouseEventMediator::initialize();
    auto context = facade();
    if (!context) return;
    own_.push_back(context->addEventListener(Text(MouseEvent::CLICK), weakly(&RouletteTableMediator::open)));
}

void RouletteTableMediator::dispose() {
    own_.clear();
    MouseEventMediator::dispose();
}

void RouletteTableMediator::open() {
    auto context = facade();
    auto table = std::dynamic_pointer_cast<World2RouletteObjectImpl>(composites::objectOf(context));
    auto view = composites::objectViewOf(context);
    // Only a table standing in a room has rounds to enter: one in a shop's preview opens nothing.
    const auto container = table ? table->parent() : nullptr;
    const auto room = container ? container->parent() : nullptr;
    // Without a room this is a null Text, so the one test below covers both a missing room and a
    // room without an id.
    const Text roomId = room ? room->isrn() : Text();
    if (!view || roomId.isNull() || roomId.empty()) return;
    // A table without properties passes an empty object, never null.
    Value settings = table->properties() ? Value(table->properties()) : Value(makeObject());
    // The callback holds its own copies and no pointer to this member, so it may run after the
    // table has been disposed.
    Contexts::resolve({Text(ROULETTE_CONTEXT)},
                      [roomId, settings, view, notifier = notifier_](const std::vector<Value>& proxies) {
                          auto roulette = proxies.empty() ? nullptr : proxies.front().as<CallProxy>();
                          if (!roulette) return;
                          try {
                              roulette->as<IRoulette>().openRouletteWindow(roomId, settings, view, notifier);
                          } catch (const Error& error) {
                              // A table whose parts name no betting field: the roulette context has logged nothing yet.
                              LogUtil::getLogger("com.kalvo.world2::RouletteTableMediator")->warn(Text(error.what()));
                          }
                      });
}

}  // namespace kalvo
