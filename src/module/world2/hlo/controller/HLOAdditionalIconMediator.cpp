/*
 * Puts an arrow over a functional item's view and takes it away when the item's status is no
 * longer help. addPointingArrow() records the wish and listens to the context, showArrow() creates
 * the arrow once there is a view, and removePointingArrow() clears wish, listeners and arrow
 * together.
 */
#include "module/world2/hlo/controller/HLOAdditionalIconMediator.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "domain/catalogue/InteractiveObjects.gen.h"
#include "module/world2/objects/composites/CompositeInterfaces.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/value/ClassObject.h"
#include "platform/value/Coerce.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/IContextFacade.h"
#include "uikit/view/images/YellowArrow.h"

namespace kalvo {

void HLOAdditionalIconMediator::addPointingArrow() {
    wanted_ = true;
    auto context = facade();
    if (!context) return;
    // Listening starts before the arrow exists, so an item that leaves help while its view is
    // still awaited also cancels the wait. A repeated call keeps the listener it has.
    if (!onStatus_.active())
        onStatus_ =
            context->addEventListener(Text("propertyChanged"), weakly(&HLOAdditionalIconMediator::propertyChanged));
    if (composites::objectViewOf(context)) {
        showArrow();
        return;
    }
    // The item's view comes with its context's completion.
    onComplete_ =
        context->addEventListener(Text(KalvoVMEvent::CONTEXT_COMPLETE), weakly(&HLOAdditionalIconMediator::showArrow));
}

void HLOAdditionalIconMediator::propertyChanged(Event& e) {
    auto* args = dynamic_cast<KalvoVMArgumentEvent*>(&e);
    if (!args || args->arguments.empty()) return;
    if (platform::coerceText(args->arguments[0]) != "transients.status") return;
    // A change with fewer than three arguments is passed on as an empty value, which counts as not
    // help and removes the arrow.
    statusChanged(args->arguments.size() > 2 ? args->arguments[2] : Value());
}

void HLOAdditionalIconMediator::showArrow() {
    onComplete_.reset();
    // Testing arrow_ keeps repeated calls from stacking a second arrow over the first.
    if (!wanted_ || arrow_) return;
    auto view = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(composites::objectViewOf(facade()));
    auto bubbles = available(contexts::BubbleManager);
    if (!view || !bubbles) return;
    arrow_ = bubbles->as<IBubbleManager>().createPointingArrow(
        view, std::make_shared<ClassObject>(YellowArrow::classInfoStatic()), ARROW_ROTATION);
}

void HLOAdditionalIconMediator::statusChanged(const Value& next) {
    auto status = next.as<HLObjectStatus>();
    const bool help = status && status->state() && status->state()->val() == HLOState::HELP_VALUE;
    if (!help) removePointingArrow();
}

void HLOAdditionalIconMediator::removePointingArrow() {
    wanted_ = false;
    onComplete_.reset();
    onStatus_.reset();
    // Emptied before the manager is called, so a nested call finds no arrow and returns.
    auto arrow = std::move(arrow_);
    arrow_ = nullptr;
    if (!arrow) return;
    if (auto bubbles = Contexts::available(contexts::BubbleManager))
        bubbles->as<IBubbleManager>().removePointingArrow(arrow);
}

void HLOAdditionalIconMediator::dispose() {
    removePointingArrow();
}

}  // namespace kalvo
