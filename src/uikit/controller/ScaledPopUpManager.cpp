/*
 * Scales pop-ups to the screen as they are added, then hands them to the base manager, and centres
 * them by orientation. A pop-up whose width or height is still zero or NaN goes into the deferred
 * list instead; its creationComplete event brings it back through arrange, which scales it and
 * repeats a centring asked for in the meantime. Scaling and centring read the same screen owner
 * and the same landscape feature, so both follow one orientation. Centring multiplies by the scale
 * already set on the pop-up, so it has to come after scaling.
 */
#include "uikit/controller/ScaledPopUpManager.h"

#include <algorithm>
#include <cmath>

#include "core/features/FeatureHost.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/controls/List.h"
#include "platform/ui/controls/RichTextControls.h"
#include "platform/ui/managers/Singleton.h"
#include "uikit/bubbles/IBubble.h"
#include "uikit/bubbles/ISimpleBubble.h"
#include "uikit/view/windows/BaseDialog.h"
#include "uikit/view/windows/StandardDialog.h"

namespace kalvo {

namespace {

// The unscaled size: a component's laid-out size, else the object's own bounds.
std::pair<double, double> ownSize(const DisplayObject& o) {
    if (auto* c = dynamic_cast<const UIComponent*>(&o)) return {c->width(), c->height()};
    Rectangle b = o.getBounds(&o);
    return {b.width, b.height};
}

// NaN needs its own test, because it compares unequal to everything, zero included.
bool hasNoSize(double v) {
    return std::isnan(v) || v == 0;
}

void setScale(DisplayObject& o, double s) {
    if (auto* c = dynamic_cast<UIComponent*>(&o)) {
        c->setScaleX(s);
        c->setScaleY(s);
        return;
    }
    o.setScaleX(s);
    o.setScaleY(s);
}

bool landscape() {
    return features::on(features::landscape);
}

}  // namespace

ScaledPopUpManagerImpl::ScaledPopUpManagerImpl(platform::Runtime& runtime) : PopUpManagerImpl(runtime) {}

ScaledPopUpManagerImpl::~ScaledPopUpManagerImpl() = default;

ScaledPopUpManagerImpl* ScaledPopUpManagerImpl::getInstance() {
    return dynamic_cast<ScaledPopUpManagerImpl*>(&PopUpManagerImpl::getInstance());
}

void ScaledPopUpManagerImpl::install(platform::Runtime& runtime) {
    // A factory is registered, not an object, and it holds the runtime by reference, so the
    // runtime must outlive the registration.
    Singleton::registerClass<PopUpManagerImpl>(runtime, Text(Singleton::POP_UP_MANAGER), [&runtime] {
        return std::static_pointer_cast<PopUpManagerImpl>(std::make_shared<ScaledPopUpManagerImpl>(runtime));
    });
}

double ScaledPopUpManagerImpl::bubbleScaleInForce() {
    // With another manager registered, getInstance's cast gives null and bubbles keep their plain
    // size.
    return getInstance() ? bubbleScale : 1;
}

// A class is known by the address of its ClassInfo, which must therefore stay valid as long as the
// manager. Naming a class again replaces its kind instead of adding a second entry.
void ScaledPopUpManagerImpl::setPopUpKind(const ClassInfo& cls, PopUpKind kind) {
    for (Kind& k : kinds_)
        if (k.cls == &cls) {
            k.kind = kind;
            return;
        }
    kinds_.push_back({&cls, kind});
}

SystemManager* ScaledPopUpManagerImpl::screenOwner() const {
    if (auto owner = screenOwner_.lock()) return owner.get();
    return SystemManager::topLevel();
}

bool ScaledPopUpManagerImpl::isDeferred(const DisplayObject* popUp) const {
    return std::any_of(deferred_.begin(), deferred_.end(), [popUp](const Deferred& d) { return d.raw == popUp; });
}

void ScaledPopUpManagerImpl::addPopUp(const DisplayObjectPtr& popUp, const DisplayObjectPtr& parent, bool modal,
                                      PopUpManagerChildList childList) {
    // Scaling comes first, so a pop-up with a known size already has its scale when the base
    // manager adds it. A null pop-up is passed on for the base to handle.
    if (popUp) scalePopup(popUp, parent);
    PopUpManagerImpl::addPopUp(popUp, parent, modal, childList);
}

void ScaledPopUpManagerImpl::defer(const DisplayObjectPtr& popUp) {
    if (isDeferred(popUp.get())) return;
    Deferred d;
    d.raw = popUp.get();
    d.popUp = popUp;
    // The listener captures the bare address, used only to find the entry again and never
    // dereferenced. The entry holds the pop-up weakly, so waiting does not keep it alive.
    const DisplayObject* raw = popUp.get();
    d.created = popUp->addEventListener(Text("creationComplete"), [this, raw](Event&) { arrange(raw); });
    deferred_.push_back(std::move(d));
}

void ScaledPopUpManagerImpl::arrange(const DisplayObject* raw) {
    auto it = std::find_if(deferred_.begin(), deferred_.end(), [raw](const Deferred& d) { return d.raw == raw; });
    if (it == deferred_.end()) return;
    DisplayObjectPtr popUp = it->popUp.lock();
    const bool center = it->centerAsked;
    // The listener is dropped with its entry, after this call has returned to it.
    Subscription keep = std::move(it->created);
    // The entry goes before scaling: if the size is still missing, scalePopup can defer the pop-up
    // anew, and centerPopUp then marks that new entry.
    deferred_.erase(it);
    if (!popUp) return;
    scalePopup(popUp);
    if (center) centerPopUp(popUp);
}

// The first match wins, so a bubble or standard dialog gets the bubble scale even if its class is
// also listed in kinds_. Listed classes cover their subclasses too.
double ScaledPopUpManagerImpl::magnification(const DisplayObject& popUp, bool isLandscape) const {
    if (dynamic_cast<const IBubble*>(&popUp)) return bubbleScale;
    if (auto* simple = dynamic_cast<const ISimpleBubble*>(&popUp); simple && simple->scalesOnMobile())
        return bubbleScale;
    if (dynamic_cast<const StandardDialog*>(&popUp)) return bubbleScale;
    for (const Kind& k : kinds_) {
        if (!popUp.classInfo().isSubclassOf(*k.cls)) continue;
        if (k.kind == PopUpKind::ActionBubble)
            return isLandscape ? actionBubbleLandscapeScale : actionBubblePortraitScale;
    }
    if (dynamic_cast<const platform::SwatchPanel*>(&popUp)) return swatchPanelScale;
    return 1;
}

void ScaledPopUpManagerImpl::scalePopup(const DisplayObjectPtr& popUp, const DisplayObjectPtr&) {
    if (!popUp || dynamic_cast<IDontScale*>(popUp.get())) return;
    auto [width, height] = ownSize(*popUp);
    if (hasNoSize(width) || hasNoSize(height)) {
        defer(popUp);
        return;
    }
    SystemManager* owner = screenOwner();
    if (!owner) return;
    const Rectangle screen = owner->screen();
    const double W = screen.width;
    const double H = screen.height;
    const bool isLandscape = landscape();

    if (auto* full = dynamic_cast<IMobileFullscreenContainer*>(popUp.get())) {
        // The orientation is set before any design size is read, because originalWidth and
        // originalHeight answer for the current orientation.
        full->setPortrait(!isLandscape);
        auto* withRatio = dynamic_cast<IMobileFullscreenContainerWithRatio*>(full);
        const double ratio = withRatio ? withRatio->containerRatio() : std::nan("");
        double scale;
        if (full->widthIsFixed()) {
            const double ow = full->originalWidth();
            full->setFullscreenWidth(ow);
            // The free side takes the screen's aspect: a design width of 1000 on a 2000 by 1000
            // screen gives a height of 500 and a scale of 2.
            full->setFullscreenHeight(ow * H / W);
            if (!std::isnan(ratio) && full->fullscreenWidth() / full->fullscreenHeight() > ratio) {
                // Here the container would be too wide for its ratio, so it grows taller and the
                // smaller scale is taken to keep both sides on the screen. With the same numbers
                // and a ratio of 1.5, the height becomes about 667 and the scale min(1.5, 2) =
                // 1.5, leaving 500 of the screen's width uncovered.
                full->setFullscreenHeight(ow / ratio);
                scale = std::min(H / full->fullscreenHeight(), W / full->fullscreenWidth());
            } else {
                scale = W / ow;
            }
        } else {
            // The mirror case: the height is fixed, and the ratio now limits height over width.
            const double oh = full->originalHeight();
            full->setFullscreenHeight(oh);
            full->setFullscreenWidth(oh * W / H);
            if (!std::isnan(ratio) && full->fullscreenHeight() / full->fullscreenWidth() > ratio) {
                full->setFullscreenWidth(oh / ratio);
                scale = std::min(W / full->fullscreenWidth(), H / full->fullscreenHeight());
            } else {
                scale = H / oh;
            }
        }
        setScale(*popUp, scale);
        return;
    }

    // Drop-down lists keep their own scale.
    if (dynamic_cast<platform::ListBase*>(popUp.get())) return;
    double scale = 1;
    // NaN means the dialog sets no scale of its own. Otherwise its value is multiplied by the
    // magnification: 0.5 with 1.2 gives 0.6.
    if (auto* dialog = dynamic_cast<BaseDialog*>(popUp.get()); dialog && !std::isnan(dialog->defaultMobileScale))
        scale = dialog->defaultMobileScale;
    scale *= magnification(*popUp, isLandscape);
    // An overflow on either side discards the computed scale for the largest that fits. At 1.2, a
    // 400 by 300 pop-up on a 450 by 800 screen would be 480 wide, so it gets min(1.125, 2.67) =
    // 1.125.
    if (width * scale > W || height * scale > H) scale = std::min(W / width, H / height);
    setScale(*popUp, scale);
}

void ScaledPopUpManagerImpl::centerPopUp(const DisplayObjectPtr& popUp) {
    if (!popUp) return;
    // A deferred pop-up is still placed now with the size it has; the mark makes arrange centre it
    // again once it is scaled.
    for (Deferred& d : deferred_)
        if (d.raw == popUp.get()) d.centerAsked = true;
    SystemManager* owner = screenOwner();
    DisplayObjectPtr parent = popUpParent(popUp.get());
    // No parent, the screen owner and its application all count as the whole screen. Under any
    // other parent the base manager does the centring.
    const bool overScreen = owner && (!parent || parent.get() == owner ||
                                      parent == std::static_pointer_cast<DisplayObject>(owner->application()));
    if (!overScreen) {
        PopUpManagerImpl::centerPopUp(popUp);
        return;
    }
    double pw, ph;
    if (auto* app = dynamic_cast<UIComponent*>(parent.get()); app && parent.get() != owner) {
        pw = app->width();
        ph = app->height();
    } else {
        const Rectangle screen = owner->screen();
        pw = screen.width;
        ph = screen.height;
    }
    const bool isLandscape = landscape();
    // The feature decides which side is the width, whatever the measured shape: 800 by 1200 is
    // treated as 1200 by 800 in landscape.
    const double layoutWidth = isLandscape ? std::max(pw, ph) : std::min(pw, ph);
    const double layoutHeight = isLandscape ? std::min(pw, ph) : std::max(pw, ph);
    // Pending layout is finished first, so that the size read next is current.
    if (auto* c = dynamic_cast<UIComponent*>(popUp.get())) c->validateNow();
    auto [width, height] = ownSize(*popUp);
    auto* offset = dynamic_cast<IOffsetPopup*>(popUp.get());
    double x = (layoutWidth - width * popUp->scaleX()) * 0.5 + (offset ? offset->xOffset() : 0);
    double y;
    const bool fullscreen = dynamic_cast<IMobileFullscreenContainer*>(popUp.get()) != nullptr;
    const bool banners =
        popUp->has("hasBanners") && popUp->get("hasBanners").isBool() && popUp->get("hasBanners").asBool();
    // In this branch the y offset is not applied, while the x offset above still is.
    if (!isLandscape && !fullscreen && !banners)
        y = PORTRAIT_TOP;
    else
        y = (layoutHeight - height * popUp->scaleY()) * 0.5 + (offset ? offset->yOffset() : 0);
    SystemManager::place(*popUp, x, y);
}

}  // namespace kalvo
