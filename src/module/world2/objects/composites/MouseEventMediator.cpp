/*
 * Listens to ten mouse events on the object's view and dispatches a copy of each on the object's
 * context, where scripts and subclasses listen. The view is looked up once in initialize, so the
 * context's "Mediator" must have its view by then; without one nothing is relayed. The billing
 * variant hears its click and hover from the context, after the relay, and not from the view.
 */
#include "module/world2/objects/composites/MouseEventMediator.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "core/features/FeatureHost.h"
#include "module/world2/objects/composites/CompositeSupport.h"
#include "platform/display/InteractiveObject.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Sprite.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

const std::array<const char*, 10>& MouseEventMediator::relayedTypes() {
    static const std::array<const char*, 10> types = {
        MouseEvent::CLICK,     MouseEvent::DOUBLE_CLICK, MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_MOVE,
        MouseEvent::MOUSE_OUT, MouseEvent::MOUSE_OVER,   MouseEvent::MOUSE_UP,   MouseEvent::MOUSE_WHEEL,
        MouseEvent::ROLL_OUT,  MouseEvent::ROLL_OVER};
    return types;
}

void MouseEventMediator::initialize() {
    view_ = composites::objectViewOf(facade());
    if (!view_) return;
    // Only a Sprite has the button settings; another kind of display is still relayed, without the
    // hand cursor.
    if (auto sprite = std::dynamic_pointer_cast<Sprite>(view_)) {
        sprite->setUseHandCursor(true);
        sprite->setButtonMode(true);
    }
    listen();
}

// The phase is fixed when a listener is added, so a change of capture_ means dropping all ten and
// adding them again.
void MouseEventMediator::listen() {
    listeners_.clear();
    if (!view_) return;
    for (const char* type : relayedTypes())
        listeners_.push_back(view_->addEventListener(Text(type), weakly(&MouseEventMediator::relay), capture_));
}

void MouseEventMediator::relay(Event& event) {
    // The original is still travelling through the display tree, so a clone is dispatched on the
    // context.
    auto copy = event.clone();
    if (auto* mouse = dynamic_cast<MouseEvent*>(copy.get())) {
        // The clone is dispatched on the context and not on the display that was hit, so that
        // display is handed over in relatedObject. It is null when the target is not an
        // InteractiveObject.
        auto* target = dynamic_cast<InteractiveObject*>(event.target());
        mouse->relatedObject = target ? std::static_pointer_cast<InteractiveObject>(target->shared_from_this())
                                      : std::shared_ptr<InteractiveObject>();
    }
    if (auto context = facade()) context->dispatchEvent(copy);
    // Other listeners on the same view still run, since only the further path is stopped.
    if (event.type().view() != MouseEvent::MOUSE_DOWN) event.stopPropagation();
}

// Before initialize this only stores the phase, because listen() adds nothing without a view.
void MouseEventMediator::setMouseInteractivityIsCapture(bool capture) {
    if (capture == capture_) return;
    capture_ = capture;
    listen();
}

void MouseEventMediator::dispose() {
    listeners_.clear();
    view_.reset();
}

void ShowBillingScreenMediator::initialize() {
    MouseEventMediator::initialize();
    auto context = facade();
    if (!context) return;
    own_.push_back(context->addEventListener(Text(MouseEvent::CLICK), [](Event&) {
        // Asked at each click, so switching the feature takes effect without a new mediator.
        if (!features::on(features::billing)) return;
        Contexts::resolve({Text(contexts::Billing)}, [](const std::vector<Value>& proxies) {
            if (auto billing = proxies.empty() ? nullptr : proxies[0].as<CallProxy>())
                billing->as<IBilling>().showBillingScreen();
        });
    }));
    own_.push_back(context->addEventListener(Text(MouseEvent::ROLL_OVER), [](Event&) {
        // Without an available sound context the hover is silent.
        if (auto sound = Contexts::available(contexts::SoundEffect)) sound->as<ISoundEffect>().playSound(Text(SOUND));
    }));
}

void ShowBillingScreenMediator::dispose() {
    own_.clear();
    MouseEventMediator::dispose();
}

}  // namespace kalvo
