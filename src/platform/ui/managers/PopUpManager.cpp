/*
 * Shows pop-ups in the layers of a system manager and keeps a record of each. addPopUp() picks the
 * layer, puts a veil under a modal pop-up, adds the pop-up and reports it to the focus manager.
 * forget() undoes those steps, both for removePopUp() and when other code takes the pop-up out. A
 * record holds its pop-up weakly but shares ownership of the veil. The blur of the application
 * layer is worked out again from the records at each change.
 */
#include "platform/ui/managers/PopUpManager.h"

#include <algorithm>
#include <cmath>

#include "platform/loop/EventLoop.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/managers/FocusManager.h"
#include "platform/ui/managers/Singleton.h"
#include "platform/ui/managers/SystemManager.h"
#include "platform/ui/style/StyleManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Error.h"

namespace kalvo::platform {

namespace {

// The screen-wide veil under a modal pop-up: it takes the pointer wherever it is drawn.
class ModalVeil : public Sprite {
public:
    // Clears the old shape first, so it can run again for a new screen size. The fill is opaque;
    // the see-through look comes from the sprite's alpha.
    void draw(const Rectangle& screen, uint32_t color) {
        graphics().clear();
        graphics().beginFill(color, 1);
        graphics().drawRect(screen.x, screen.y, screen.width, screen.height);
        graphics().endFill();
    }
    // Opacity 0 to target over durationMs of the loop's time.
    void fadeIn(EventLoop& loop, double target, double durationMs) {
        // Written as a negation so that NaN, like zero or less, gives the final opacity at once.
        if (!(durationMs > 0)) {
            setAlpha(target);
            return;
        }
        setAlpha(0);
        int32_t start = loop.getTimer();
        // Held in a member, so that the fade ends with the veil whose address it captures.
        fade_ = loop.onFrame([this, &loop, start, target, durationMs] {
            // With target 0.5 over 200 ms, t is 0.25 after 50 ms and alpha 0.125. A late frame is
            // capped at the target, and then the fade drops itself.
            double t = (loop.getTimer() - start) / durationMs;
            setAlpha(target * std::min(1.0, t));
            if (t >= 1) fade_.reset();
        });
    }

private:
    Subscription fade_;
};

// A component looks the style up itself. Other display objects use the global declaration, where a
// missing or non-numeric value gives the fallback.
double styleNumber(const DisplayObject& popUp, const char* name, double fallback) {
    if (auto* c = dynamic_cast<const UIComponent*>(&popUp)) return c->getStyleNumber(name, fallback);
    auto global = StyleManager::getInstance().getStyleDeclaration(StyleManager::GLOBAL);
    Value v = global ? global->getStyle(name) : Value();
    return v.isNumber() ? v.asNumber() : fallback;
}

// The system manager's layer that holds o, or null.
Sprite* layerOf(SystemManager& sm, const DisplayObject& o) {
    // The layer is the ancestor, or o itself, whose parent is the system manager.
    for (const DisplayObject* p = &o; p; p = p->parentRaw())
        if (p->parentRaw() == &sm) return dynamic_cast<Sprite*>(const_cast<DisplayObject*>(p));
    return nullptr;
}

// The size of o in its parent's space: a component's laid-out size, scaled.
std::pair<double, double> outerSize(const DisplayObject& o) {
    if (auto* c = dynamic_cast<const UIComponent*>(&o)) return {c->width() * c->scaleX(), c->height() * c->scaleY()};
    return {o.width(), o.height()};
}

}  // namespace

PopUpManagerImpl::PopUpManagerImpl(Runtime& runtime) : runtime_(runtime) {}

PopUpManagerImpl::~PopUpManagerImpl() = default;

PopUpManagerImpl& PopUpManagerImpl::getInstance() {
    return Singleton::getInstance<PopUpManagerImpl>(Singleton::POP_UP_MANAGER);
}

// A record whose pop-up has died is passed over, because a new object may have the same address.
const PopUpManagerImpl::Record* PopUpManagerImpl::find(const DisplayObject* popUp) const {
    if (!popUp) return nullptr;
    for (const Record& r : records_)
        if (r.raw == popUp && !r.popUp.expired()) return &r;
    return nullptr;
}

bool PopUpManagerImpl::isModal(const DisplayObject* o) const {
    const Record* r = find(o);
    return r && r->veil;
}

DisplayObjectPtr PopUpManagerImpl::popUpParent(const DisplayObject* popUp) const {
    const Record* r = find(popUp);
    return r ? r->parent.lock() : nullptr;
}

SpritePtr PopUpManagerImpl::modalWindow(const DisplayObject* popUp) const {
    const Record* r = find(popUp);
    return r ? r->veil : nullptr;
}

void PopUpManagerImpl::addPopUp(const DisplayObjectPtr& popUp, const DisplayObjectPtr& parent, bool modal,
                                PopUpManagerChildList childList) {
    if (!popUp) throw Error(Text("addPopUp needs a pop-up"));
    if (parent && (parent == popUp || (dynamic_cast<DisplayObjectContainer*>(popUp.get()) &&
                                       static_cast<DisplayObjectContainer&>(*popUp).contains(parent.get()))))
        throw Error(Text("a pop-up cannot be shown over itself"));
    SystemManager* sm = parent ? SystemManager::of(*parent) : SystemManager::topLevel();
    if (!sm) throw Error(Text("addPopUp: there is no system manager to show the pop-up in"));
    // A pop-up that is already up is taken down first, so it never has two records or veils. The
    // checks above come earlier, so their errors leave it showing.
    if (isPopUp(popUp.get())) forget(popUp.get(), true);

    Sprite* layer = sm->popUpChildren().get();
    if (childList == PopUpManagerChildList::Application) layer = sm->applicationLayer().get();
    // Without a parent, or with one that is in no layer, the pop-up layer stays the choice.
    if (childList == PopUpManagerChildList::Parent && parent)
        if (Sprite* l = layerOf(*sm, *parent)) layer = l;

    Record r;
    r.popUp = popUp;
    r.raw = popUp.get();
    r.parent = parent;
    r.systemManager = std::static_pointer_cast<SystemManager>(sm->shared_from_this());
    if (modal) {
        r.veil = makeVeil(*sm, *popUp, r.blur);
        // Added before the pop-up, so the veil lies below it and above what the layer already
        // held.
        layer->addChild(r.veil);
    }
    layer->addChild(popUp);
    if (auto* c = dynamic_cast<UIComponent*>(popUp.get())) c->setIsPopUp(true);
    // The listener captures the bare address, since a shared pointer would make the pop-up keep
    // itself alive. It is added after addChild(), because leaving an earlier parent may itself
    // send REMOVED. The target test ignores removals of objects inside the pop-up.
    const DisplayObject* raw = popUp.get();
    r.removed = popUp->addEventListener(Text(Event::REMOVED), [this, raw](Event& e) {
        // Taken out of its layer by other code: the veil and the record go with it.
        if (e.target() == raw) forget(raw, false);
    });
    records_.push_back(std::move(r));
    updateBlur(*sm);
    // Comes last, because the focus manager counts a modal pop-up only once it is on the stage.
    sm->focusManager().popUpAdded(popUp, modal);
}

SpritePtr PopUpManagerImpl::makeVeil(SystemManager& sm, const DisplayObject& popUp, double& blur) {
    auto veil = std::make_shared<ModalVeil>();
    veil->setName(Text("modalWindow"));
    auto color = static_cast<uint32_t>(styleNumber(popUp, "modalTransparencyColor", kDefaultModalTransparencyColor));
    double alpha = std::clamp(styleNumber(popUp, "modalTransparency", kDefaultModalTransparency), 0.0, 1.0);
    // std::clamp lets NaN through, so it is replaced afterwards.
    if (std::isnan(alpha)) alpha = kDefaultModalTransparency;
    blur = styleNumber(popUp, "modalTransparencyBlur", kDefaultModalTransparencyBlur);
    if (!(blur > 0)) blur = 0;
    double duration = styleNumber(popUp, "modalTransparencyDuration", kDefaultModalTransparencyDuration);
    veil->draw(sm.screen(), color & 0xFFFFFF);
    veil->fadeIn(EventLoop::of(runtime_), alpha, duration);
    std::weak_ptr<ModalVeil> weak = veil;
    std::weak_ptr<SystemManager> weakSm = std::static_pointer_cast<SystemManager>(sm.shared_from_this());
    // Redrawn on resize so that no strip of a larger screen lets the pointer through. The system
    // manager is captured weakly, so its own listener doesn't keep it alive.
    sm.addEventListener(Text(Event::RESIZE),
                        weakly(weak,
                               [weakSm, color](ModalVeil* v, Event&) {
                                   if (auto s = weakSm.lock()) v->draw(s->screen(), color & 0xFFFFFF);
                               }),
                        veil)
        .detach();
    return veil;
}

DisplayObjectPtr PopUpManagerImpl::createPopUp(const DisplayObjectPtr& parent, const PopUpFactory& factory, bool modal,
                                               PopUpManagerChildList childList) {
    DisplayObjectPtr popUp = factory ? factory() : nullptr;
    if (!popUp) throw Error(Text("createPopUp: the factory made no pop-up"));
    addPopUp(popUp, parent, modal, childList);
    return popUp;
}

void PopUpManagerImpl::removePopUp(const DisplayObjectPtr& popUp) {
    if (popUp && isPopUp(popUp.get())) forget(popUp.get(), true);
}

void PopUpManagerImpl::forget(const DisplayObject* popUp, bool takeOffScreen) {
    auto it = std::find_if(records_.begin(), records_.end(), [popUp](const Record& r) { return r.raw == popUp; });
    if (it == records_.end()) return;
    // The record and its listener go before anything leaves the screen; otherwise the REMOVED
    // event from removeChild() would lead back into this method.
    Record r = std::move(*it);
    records_.erase(it);
    r.removed.reset();
    if (r.veil)
        if (DisplayObjectContainer* p = r.veil->parentRaw()) p->removeChild(r.veil.get());
    DisplayObjectPtr live = r.popUp.lock();
    if (auto* c = dynamic_cast<UIComponent*>(live.get())) c->setIsPopUp(false);
    // When REMOVED led here the pop-up is already being taken out, so it is not removed a second
    // time.
    if (takeOffScreen && live)
        if (DisplayObjectContainer* p = live->parentRaw()) p->removeChild(live.get());
    if (auto sm = r.systemManager.lock()) {
        updateBlur(*sm);
        // Reported after the removal above, so that the focus manager can see which objects have
        // left the stage.
        sm->focusManager().popUpRemoved(popUp);
    }
}

// The largest blur counts, not the sum: modal pop-ups with 3 and 5 give 5. With none left, the
// empty list clears the filter.
void PopUpManagerImpl::updateBlur(SystemManager& sm) {
    double blur = 0;
    for (const Record& r : records_)
        if (r.veil && !r.popUp.expired() && r.systemManager.lock().get() == &sm) blur = std::max(blur, r.blur);
    FilterList filters;
    if (blur > 0) filters.push_back(BlurFilter{blur, blur, 1});
    sm.applicationLayer()->setFilters(std::move(filters));
}

void PopUpManagerImpl::centerPopUp(const DisplayObjectPtr& popUp) {
    if (!popUp) return;
    // Validates first, because centring needs the laid-out size.
    if (auto* c = dynamic_cast<UIComponent*>(popUp.get())) c->validateNow();
    SystemManager* sm = SystemManager::of(*popUp);
    // The area to centre in, in global coordinates.
    Rectangle area = sm ? sm->screen() : Rectangle{};
    DisplayObjectPtr parent = popUpParent(popUp.get());
    // An object that is no recorded pop-up is centred in its display parent; a recorded one
    // without a parent uses the screen.
    if (!parent && !isPopUp(popUp.get())) parent = popUp->parent();
    if (parent && parent->stage() && parent.get() != sm && parent.get() != parent->stage()) {
        double w = 0, h = 0;
        if (auto* pc = dynamic_cast<UIComponent*>(parent.get())) {
            w = pc->width();
            h = pc->height();
        } else {
            Rectangle b = parent->getBounds(parent.get());
            w = b.right();
            h = b.bottom();
        }
        Point tl = parent->localToGlobal({0, 0});
        Point br = parent->localToGlobal({w, h});
        // The minimum and absolute difference keep the area upright under a mirrored parent:
        // corners at x 300 and 100 give x 100 and width 200.
        area = Rectangle{std::min(tl.x, br.x), std::min(tl.y, br.y), std::abs(br.x - tl.x), std::abs(br.y - tl.y)};
    }
    auto [pw, ph] = outerSize(*popUp);
    Point centre{area.x + area.width / 2, area.y + area.height / 2};
    // The position is set in the holder's space, which is also the space outerSize() measures in.
    if (DisplayObjectContainer* holder = popUp->parentRaw()) centre = holder->globalToLocal(centre);
    // Rounding keeps the pop-up on whole units: centre 400 and width 101 give 349.5, which becomes
    // 350.
    SystemManager::place(*popUp, std::round(centre.x - pw / 2), std::round(centre.y - ph / 2));
}

void PopUpManagerImpl::bringToFront(const DisplayObjectPtr& popUp) {
    const Record* r = popUp ? find(popUp.get()) : nullptr;
    DisplayObjectContainer* layer = popUp ? popUp->parentRaw() : nullptr;
    if (!r || !layer) return;
    // The veil goes to the top first and the pop-up then goes over it; the other order would leave
    // the veil covering its own pop-up.
    if (r->veil && r->veil->parentRaw() == layer) layer->setChildIndex(r->veil, layer->numChildren() - 1);
    layer->setChildIndex(popUp, layer->numChildren() - 1);
}

}  // namespace kalvo::platform
