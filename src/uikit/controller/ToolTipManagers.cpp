/*
 * Supplies two tooltip managers per runtime, each kept in a holder that the runtime creates
 * lazily. The inert one is registered as the framework's tooltip singleton and passes on only
 * validation errors, as events. The other makes real tips and is reached through static forwarding
 * methods, which look it up again on each call and so follow whichever runtime is current.
 */
#include "uikit/controller/ToolTipManagers.h"

#include "platform/log/Log.h"
#include "platform/loop/EventLoop.h"
#include "platform/ui/managers/Singleton.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"
#include "uikit/controller/ScaledPopUpManager.h"
#include "uikit/events/DataEvent.h"

namespace kalvo {

namespace {

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.uikit.MobileForcedToolTipManager");
}

// The owner of a runtime's shared inert manager.
struct DisabledHolder {
    std::shared_ptr<DisabledToolTipManagerImpl> manager;
};

DisabledHolder& disabledHolder(platform::Runtime& runtime) {
    return runtime.lazy<DisabledHolder>([&runtime] {
        auto h = std::make_shared<DisabledHolder>();
        h->manager = std::make_shared<DisabledToolTipManagerImpl>(platform::EventLoop::of(runtime));
        return h;
    });
}

// The facade's manager of a runtime; null when it could not be made.
struct MobileHolder {
    std::shared_ptr<MobileToolTipManagerImpl> manager;
};

// Returns a plain pointer that the runtime's holder owns, so callers must not delete it. The
// holder is handed back even when construction threw, which is why reading its manager is valid
// and simply gives null.
MobileToolTipManagerImpl* mobile() {
    platform::Runtime& runtime = platform::Runtime::current();
    return runtime
        .lazy<MobileHolder>([&runtime] {
            auto h = std::make_shared<MobileHolder>();
            try {
                // Only an Error is turned into a null manager; an exception of another type leaves
                // this function.
                h->manager = std::make_shared<MobileToolTipManagerImpl>(platform::EventLoop::of(runtime));
            } catch (const Error& e) {
                // The facade then does nothing: forced tips are a convenience, not a reason to stop.
                logger().error("the forced tooltip manager could not be made: {0}", {Value(Text(e.what()))});
            }
            return h;
        })
        .manager.get();
}

}  // namespace

DisabledToolTipManagerImpl& DisabledToolTipManagerImpl::getInstance() {
    return *disabledHolder(platform::Runtime::current()).manager;
}

void DisabledToolTipManagerImpl::install(platform::Runtime& runtime) {
    // The factory holds the runtime by reference, so the runtime must outlive the registration. It
    // hands out the holder's own manager, which makes the singleton and getInstance() the same
    // object within one runtime.
    Singleton::registerClass<ToolTipManager>(runtime, Text(Singleton::TOOL_TIP_MANAGER), [&runtime] {
        return std::static_pointer_cast<ToolTipManager>(disabledHolder(runtime).manager);
    });
}

const ToolTipManager::ToolTipFactory& DisabledToolTipManagerImpl::toolTipClass() const {
    // Static because the method returns a reference; a local factory would be gone by the time the
    // caller reads it. It is empty, so there is nothing in it to call.
    static const ToolTipFactory none;
    return none;
}

void DisabledToolTipManagerImpl::registerErrorString(DisplayObject& target, const Text&, const Text& newErrorString) {
    // The new text is not inspected, so an empty one is dispatched as well. The event neither
    // bubbles nor can be cancelled: it is meant for the target alone.
    if (!target.hasEventListener(DataEvent::ERROR_MESSAGE)) return;
    target.dispatchEvent(std::make_shared<DataEvent>(Text(DataEvent::ERROR_MESSAGE), false, false, newErrorString));
}

// The scale is read once, at construction. A tip made while it is 1.5 keeps 1.5 on both axes even
// if the scale in force changes later.
MobileToolTip::MobileToolTip() {
    const double scale = ScaledPopUpManagerImpl::bubbleScaleInForce();
    setScaleX(scale);
    setScaleY(scale);
}

MobileToolTipManagerImpl::MobileToolTipManagerImpl(platform::EventLoop& loop) : ToolTipManager(loop) {
    // This is only the starting factory: a later setToolTipClass through the facade replaces it,
    // and new tips are then no longer MobileToolTip.
    ToolTipManager::setToolTipClass([] { return std::make_shared<MobileToolTip>(); });
}

MobileToolTipManagerImpl* MobileForcedToolTipManager::manager() {
    return mobile();
}

DisplayObjectPtr MobileForcedToolTipManager::currentTarget() {
    auto* m = mobile();
    return m ? m->currentTarget() : nullptr;
}
void MobileForcedToolTipManager::setCurrentTarget(const DisplayObjectPtr& target) {
    if (auto* m = mobile()) m->setCurrentTarget(target);
}
ToolTipPtr MobileForcedToolTipManager::currentToolTip() {
    auto* m = mobile();
    return m ? m->currentToolTip() : nullptr;
}
bool MobileForcedToolTipManager::enabled() {
    auto* m = mobile();
    // False means either a disabled manager or none at all; manager() tells the two apart. The
    // same holds for a delay of 0 below.
    return m && m->enabled();
}
void MobileForcedToolTipManager::setEnabled(bool v) {
    if (auto* m = mobile()) m->setEnabled(v);
}
double MobileForcedToolTipManager::hideDelay() {
    auto* m = mobile();
    return m ? m->hideDelay() : 0;
}
void MobileForcedToolTipManager::setHideDelay(double ms) {
    if (auto* m = mobile()) m->setHideDelay(ms);
}
double MobileForcedToolTipManager::scrubDelay() {
    auto* m = mobile();
    return m ? m->scrubDelay() : 0;
}
void MobileForcedToolTipManager::setScrubDelay(double ms) {
    if (auto* m = mobile()) m->setScrubDelay(ms);
}
double MobileForcedToolTipManager::showDelay() {
    auto* m = mobile();
    return m ? m->showDelay() : 0;
}
void MobileForcedToolTipManager::setShowDelay(double ms) {
    if (auto* m = mobile()) m->setShowDelay(ms);
}
void MobileForcedToolTipManager::setToolTipClass(ToolTipManager::ToolTipFactory factory) {
    // Without a manager the factory is discarded, not kept for later.
    if (auto* m = mobile()) m->setToolTipClass(std::move(factory));
}
void MobileForcedToolTipManager::registerToolTip(DisplayObject& target, const Text& oldToolTip,
                                                 const Text& newToolTip) {
    if (auto* m = mobile()) m->registerToolTip(target, oldToolTip, newToolTip);
}
void MobileForcedToolTipManager::registerErrorString(DisplayObject& target, const Text& oldErrorString,
                                                     const Text& newErrorString) {
    // Unlike the inert manager, this one does not override the call, so the framework's own error
    // handling runs instead of an "errorMessage" event.
    if (auto* m = mobile()) m->registerErrorString(target, oldErrorString, newErrorString);
}
void MobileForcedToolTipManager::sizeTip(ToolTip& tip) {
    if (auto* m = mobile()) m->sizeTip(tip);
}
ToolTipPtr MobileForcedToolTipManager::createToolTip(const Text& text, double x, double y,
                                                     const Text& errorTipBorderStyle, DisplayObject* context) {
    auto* m = mobile();
    // Callers must expect null here.
    return m ? m->createToolTip(text, x, y, errorTipBorderStyle, context) : nullptr;
}
void MobileForcedToolTipManager::destroyToolTip(const ToolTipPtr& tip) {
    if (auto* m = mobile()) m->destroyToolTip(tip);
}

}  // namespace kalvo
