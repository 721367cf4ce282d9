/*
 * Shows one tip at a time for the registered target nearest to the pointer. Registering a text
 * hooks mouse listeners on the target; their reports end in targetChanged, which drops the old tip
 * and its timers and then shows the new one at once or after showDelay_. currentTarget_ and
 * currentToolTip_ are separate state: a target stays current after its tip has timed out, which
 * keeps the tip from coming back until the pointer reaches another target. Timers and listeners
 * hold the manager weakly.
 */
#include "platform/ui/ToolTipManager.h"

#include <algorithm>
#include <cmath>

#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "platform/ui/ToolTipEvent.h"
#include "platform/ui/managers/Singleton.h"
#include "platform/ui/managers/SystemManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"

namespace kalvo::platform {

namespace {

ToolTipPtr standardToolTip() {
    return std::make_shared<ToolTip>();
}

// A negative, infinite or NaN hide delay keeps a tip until the pointer takes it away.
bool hidesByTime(double ms) {
    return ms >= 0 && std::isfinite(ms);
}

}  // namespace

ToolTipManager::ToolTipManager(EventLoop& loop) : loop_(loop), toolTipClass_(standardToolTip) {}

ToolTipManager::~ToolTipManager() = default;

ToolTipManager& ToolTipManager::getInstance() {
    return of(Runtime::current());
}

ToolTipManager& ToolTipManager::of(Runtime& runtime) {
    return Singleton::getInstance<ToolTipManager>(runtime, Singleton::TOOL_TIP_MANAGER);
}

// The factory hands out this same manager each time it is called, and the result is fetched
// through of, so the caller gets what later lookups go through.
ToolTipManager& ToolTipManager::install(Runtime& runtime, std::shared_ptr<ToolTipManager> manager) {
    if (!manager) throw Error(Text("ToolTipManager::install needs a manager"));
    Singleton::registerClass<ToolTipManager>(runtime, Text(Singleton::TOOL_TIP_MANAGER), [manager] { return manager; });
    return of(runtime);
}

// Disabling takes the tip and any pending timer away but keeps the registrations. Enabling shows
// nothing by itself; the next change of target does.
void ToolTipManager::setEnabled(bool v) {
    enabled_ = v;
    if (!v) targetChanged(nullptr, false);
}

// An empty factory brings the standard tip back. A tip already on screen is not replaced.
void ToolTipManager::setToolTipClass(ToolTipFactory factory) {
    toolTipClass_ = factory ? std::move(factory) : ToolTipFactory(standardToolTip);
}

void ToolTipManager::setCurrentTarget(const DisplayObjectPtr& target) {
    targetChanged(target, true);
}

ToolTipManager::Registration* ToolTipManager::registrationOf(const DisplayObject* target) {
    auto it = registrations_.find(target);
    if (it == registrations_.end()) return nullptr;
    // A dead target's address may have been reused by a new object: its entry is stale.
    if (it->second.target.expired()) {
        registrations_.erase(it);
        return nullptr;
    }
    return &it->second;
}

ToolTipManager::Registration& ToolTipManager::entryFor(DisplayObject& target) {
    if (Registration* r = registrationOf(&target)) return *r;
    // Dead entries are swept only when the table has grown to the limit, and the limit then
    // doubles with what is left: 100 live entries give 200, 10 give 64. This keeps the cost of
    // sweeping low per registration.
    if (registrations_.size() >= sweepAt_) {
        std::erase_if(registrations_, [](const auto& e) { return e.second.target.expired(); });
        sweepAt_ = std::max<std::size_t>(64, registrations_.size() * 2);
    }
    Registration& r = registrations_[&target];
    r.target = std::static_pointer_cast<DisplayObject>(target.shared_from_this());
    return r;
}

void ToolTipManager::registerToolTip(DisplayObject& target, const Text&, const Text& newToolTip) {
    entryFor(target).toolTip = newToolTip;
    update(target);
}

void ToolTipManager::registerErrorString(DisplayObject& target, const Text&, const Text& newErrorString) {
    entryFor(target).errorString = newErrorString;
    update(target);
}

// Brings listeners and a visible tip in line with the registration after either text has changed.
// With both texts empty the entry goes, and the tip with it if this target is current.
void ToolTipManager::update(DisplayObject& target) {
    Registration* r = registrationOf(&target);
    if (!r) return;
    const bool current = currentTarget_.lock().get() == &target;
    if (!r->hasText()) {
        registrations_.erase(&target);
        if (current) targetChanged(nullptr, false);
        return;
    }
    // Listeners are added once per entry; later text changes reuse them.
    if (!r->over.active()) {
        auto self = weakOf(this);
        // mouseOver and mouseOut bubble, so nested targets and their children all report here;
        // each report names the same nearest target, so handling it twice changes nothing.
        r->over = target.addEventListener(MouseEvent::MOUSE_OVER, weakly(self, [](ToolTipManager* m, Event& e) {
                                              m->targetChanged(m->nearestTarget(e.targetAs<DisplayObject>()), true);
                                          }));
        r->out = target.addEventListener(MouseEvent::MOUSE_OUT, [self](Event& e) {
            auto m = self.lock();
            if (!m) return;
            auto* me = dynamic_cast<MouseEvent*>(&e);
            // relatedObject is what the pointer moved onto. When there is none, nearestTarget
            // gives null and the tip goes.
            auto entered = me ? me->relatedObject.lock() : nullptr;
            m->targetChanged(m->nearestTarget(entered.get()), true);
        });
    }
    // Only a tip on screen needs refreshing; one still waiting for its delay reads the texts in
    // showTip. An error text wins over the ordinary one.
    if (current && currentToolTip_) {
        const bool error = !r->errorString.empty();
        currentToolTip_->setBorderStyle(error ? Text(ToolTip::kErrorTipRight) : Text());
        currentToolTip_->setText(error ? r->errorString : r->toolTip);
        sizeTip(*currentToolTip_);
        positionTip(*currentToolTip_, target);
    }
}

DisplayObjectPtr ToolTipManager::nearestTarget(DisplayObject* hit) {
    // Climbs from the object hit to its ancestors, so a child without a tip of its own shows that
    // of the closest registered parent.
    for (DisplayObject* o = hit; o; o = o->parentRaw())
        if (Registration* r = registrationOf(o)) return r->target.lock();
    return nullptr;
}

void ToolTipManager::targetChanged(const DisplayObjectPtr& requested, bool scrub) {
    DisplayObjectPtr target = enabled_ ? requested : nullptr;
    // Repeated reports of the same target end here, so moving about inside it does not restart the
    // delay.
    if (currentTarget_.lock() == target) return;
    const bool wasShown = currentToolTip_ != nullptr;
    // Must run before currentTarget_ changes, because the hide event goes to the old target.
    hideTip();
    showTimer_.reset();
    leftStage_.reset();
    pressed_.reset();
    currentTarget_ = target;
    // Leaving a visible tip opens a short window in which the next target shows its tip without
    // delay. With a scrubDelay_ of 100, a target reached within 100 ms skips showDelay_. A tip
    // that had already timed out opens no window.
    if (wasShown && scrub && scrubDelay_ > 0) {
        scrubbing_ = true;
        scrubTimer_ = after(scrubDelay_, &ToolTipManager::endScrub);
    }
    if (!target) return;

    auto self = weakOf(this);
    auto reset = weakly(self, [](ToolTipManager* m, Event&) { m->targetChanged(nullptr, false); });
    leftStage_ = target->addEventListener(Event::REMOVED_FROM_STAGE, reset);
    // In the capture phase, so a press that the pressed object stops still takes the tip away.
    // A press elsewhere on the stage first moves the pointer off the target, which does as much.
    if (Stage* stage = target->stage(); stage && hidesOnPress())
        pressed_ = stage->addEventListener(MouseEvent::MOUSE_DOWN, reset, true);
    // Written as a negation so that a NaN delay, like zero or a negative one, shows the tip at
    // once.
    if (scrubbing_ || !(showDelay_ > 0)) {
        showTip();
        return;
    }
    showTimer_ = after(showDelay_, &ToolTipManager::showTip);
}

void ToolTipManager::showTip() {
    showTimer_.reset();
    DisplayObjectPtr target = currentTarget_.lock();
    // Everything is checked again here, since the target may have died, lost its text or left the
    // stage during the delay.
    if (!target || currentToolTip_) return;
    Registration* r = registrationOf(target.get());
    Stage* stage = target->stage();
    if (!r || !r->hasText() || !stage) return;
    ToolTipPtr tip = toolTipClass_();
    if (!tip) return;
    const bool error = !r->errorString.empty();
    tip->setBorderStyle(error ? Text(ToolTip::kErrorTipRight) : Text());
    tip->setText(error ? r->errorString : r->toolTip);
    // The tip needs its final size before positionTip can keep it inside the stage.
    sizeTip(*tip);
    SystemManager::toolTipParent(*stage).addChild(tip);
    positionTip(*tip, *target);
    // Set before the event, so that a listener can already remove the tip through hideTip or
    // destroyToolTip.
    currentToolTip_ = tip;
    target->dispatchEvent(std::make_shared<ToolTipEvent>(ToolTipEvent::TOOL_TIP_SHOWN, tip));
    // A listener may have taken the tip away already.
    if (currentToolTip_ == tip && hidesByTime(hideDelay_)) hideTimer_ = after(hideDelay_, &ToolTipManager::hideTip);
}

void ToolTipManager::hideTip() {
    hideTimer_.reset();
    if (!currentToolTip_) return;
    // Cleared before the event is sent, so a listener that asks for hiding again finds no tip and
    // the event is not repeated. currentTarget_ is left as it is.
    ToolTipPtr tip = std::move(currentToolTip_);
    currentToolTip_ = nullptr;
    if (DisplayObjectPtr target = currentTarget_.lock())
        target->dispatchEvent(std::make_shared<ToolTipEvent>(ToolTipEvent::TOOL_TIP_HIDE, tip));
    if (auto parent = tip->parent()) parent->removeChild(tip);
}

void ToolTipManager::positionTip(ToolTip& tip, DisplayObject& target) {
    Stage* stage = target.stage();
    if (!stage) return;
    double x = 0;
    double y = 0;
    if (tip.isErrorTip()) {
        const Rectangle b = target.getBounds(nullptr);
        x = b.x + b.width + kErrorTipGap;
        y = b.y;
    } else {
        x = stage->mouseX() + kPointerOffsetX;
        y = stage->mouseY() + kPointerOffsetY;
    }
    // Whole pixels, inside the stage; a tip larger than the stage keeps its top-left corner in.
    tip.setX(std::max(0.0, std::floor(std::min(x, stage->stageWidth() - tip.width()))));
    // On a stage 600 high, a tip 40 high wanted at 590 moves up to 560; one 700 high would land at
    // -100 and is put at 0.
    tip.setY(std::max(0.0, std::floor(std::min(y, stage->stageHeight() - tip.height()))));
}

void ToolTipManager::sizeTip(ToolTip& tip) {
    tip.sizeToText();
}

// Makes a tip apart from the current one: no timers, no events, no regard to enabled_, and x and y
// are used as given. Without a context on a stage the tip is returned with no parent. The caller
// removes it with destroyToolTip.
ToolTipPtr ToolTipManager::createToolTip(const Text& text, double x, double y, const Text& errorTipBorderStyle,
                                         DisplayObject* context) {
    ToolTipPtr tip = toolTipClass_();
    if (!tip) return nullptr;
    tip->setBorderStyle(errorTipBorderStyle);
    tip->setText(text);
    sizeTip(*tip);
    tip->setX(x);
    tip->setY(y);
    if (Stage* stage = context ? context->stage() : nullptr) SystemManager::toolTipParent(*stage).addChild(tip);
    return tip;
}

void ToolTipManager::destroyToolTip(const ToolTipPtr& tip) {
    if (!tip) return;
    // The current tip goes through hideTip, so that its timer stops and its target hears of it.
    if (tip == currentToolTip_) {
        hideTip();
        return;
    }
    if (auto parent = tip->parent()) parent->removeChild(tip);
}

Subscription ToolTipManager::after(double ms, void (ToolTipManager::*fn)()) {
    auto self = weakOf(this);
    // Rounds up, so 0.5 ms becomes 1, and caps first, so that an infinite delay fits the integer.
    // NaN would pass through the cap; the callers rule it out with their own comparisons.
    const auto delay = static_cast<int64_t>(std::ceil(std::min(ms, 1e15)));
    return loop_.setTimeout(delay, weakly(self, [fn](ToolTipManager* m) { ((*m).*fn)(); }));
}

}  // namespace kalvo::platform
