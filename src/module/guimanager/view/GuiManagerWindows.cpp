// Window layers and placement: layer choice, stacking, centring, giving way, fades, modal
// windows under "popupFocus", chromeless components, native windows and re-placing after a
// resize.
#include <algorithm>
#include <cmath>

#include "callproxy/CallProxy.h"
#include "core/features/FeatureHost.h"
#include "core/mapping/Mapping.h"
#include "module/guimanager/controller/GuiManager.h"
#include "platform/display/NativeWindows.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/loop/EventLoop.h"
#include "platform/ui/managers/SystemManager.h"
#include "platform/ui/tweens/Tween.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"
#include "platform/value/Value.h"
#include "runtime/context/Contexts.h"
#include "uikit/view/controls/IUIComponentWithTitle.h"

namespace kalvo {

namespace {

Tweens& tweens() {
    return Tweens::current();
}

// Null for a child that is not a KalvoWindow, such as a chromeless component. The pointer does not
// own the window, so it must not outlive the child.
KalvoWindow* asWindow(const platform::DisplayObjectPtr& object) {
    return dynamic_cast<KalvoWindow*>(object.get());
}

// The banner is a dynamic property: it is looked for before it is read, and only the boolean true
// counts, not a value such as 1.
bool hasTrueBanner(const KalvoWindow& window) {
    return window.has("hasBanner") && strictEquals(window.get("hasBanner"), Value(true));
}

// Fades the opacity to `to` over seconds; the completion runs on a later frame.
std::shared_ptr<Tween> fade(const std::shared_ptr<Object>& target, double seconds, double to,
                            std::function<void()> onComplete = nullptr) {
    TweenOptions options;
    options.onComplete = std::move(onComplete);
    return tweens().to(target, seconds, {TweenValue{Text("alpha"), to}}, options);
}

void focusStage(const platform::DisplayObject& object) {
    // An object that is not on screen has no stage, so the top-level system manager's stage is
    // used instead. Without either, the focus stays where it is.
    platform::Stage* stage = const_cast<platform::DisplayObject&>(object).stage();
    if (!stage) {
        if (auto* sm = platform::SystemManager::topLevel()) stage = sm->stage();
    }
    if (stage) stage->setFocus(std::static_pointer_cast<platform::InteractiveObject>(stage->shared_from_this()));
}

}  // namespace

// --- layers

WindowsCanvasPtr GuiManager::layerOfWindow(const KalvoWindow& window) const {
    // Modal comes before video, so a modal window with the video flag still goes to modalWindows.
    // With popupFocus off the modal flag has no effect. Removal chooses the layer again in the
    // same way, so the feature and the window's flags must not change while the window is shown,
    // or it is looked for in the wrong layer.
    if (features::on(features::popupFocus) && window.isModalOnPopupFocus()) return guiContainer_->modalWindows;
    if (window.useVideoLayer()) return guiContainer_->videoWindow;
    return guiContainer_->windows;
}

// A chromeless component can reach only two layers: modalWindows when it is a modal KalvoWindow
// under popupFocus, otherwise windows. The video flag is not asked.
WindowsCanvasPtr GuiManager::layerOfChromeless(const platform::UIComponent& component) const {
    const auto* window = dynamic_cast<const KalvoWindow*>(&component);
    if (features::on(features::popupFocus) && window && window->isModalOnPopupFocus())
        return guiContainer_->modalWindows;
    return guiContainer_->windows;
}

// Walks down from the top past the windows that stay on top and gives the index of the first other
// child. With A, B and a stay-on-top S, from the bottom, the answer is 1, the index of B. The walk
// ends at index 0 without testing that child, and an empty layer gives -1. For a window that
// itself stays on top, the answer is simply the last index.
int GuiManager::findTopChildIndex(const WindowsCanvas& layer, bool stayOnTop) const {
    int i = layer.numChildren() - 1;
    if (stayOnTop) return i;
    while (i > 0) {
        const auto* window = asWindow(layer.getChildAt(i));
        if (!window || !window->stayOnTop()) break;
        --i;
    }
    return i;
}

// Chooses the layer by the same order as layerOfWindow: modal under popupFocus, then video, then
// the ordinary one.
void GuiManager::addWindowPositioned(const platform::DisplayObjectPtr& object, bool stayOnTop, bool video, bool modal) {
    WindowsCanvasPtr layer = features::on(features::popupFocus) && modal ? guiContainer_->modalWindows
                             : video                                     ? guiContainer_->videoWindow
                                                                         : guiContainer_->windows;
    const int i = findTopChildIndex(*layer, stayOnTop);
    const int count = layer->numChildren();
    if (count > 0 && i == count - 1) {
        // The opacity shows which window is active: the old top window is dimmed before the new
        // one goes above it. When stay-on-top windows lie above the insertion point, no opacity
        // changes here.
        if (auto* top = asWindow(layer->getChildAt(i))) top->setAlpha(KalvoWindow::ALPHA_INACTIVE);
        object->setAlpha(KalvoWindow::ALPHA_ACTIVE);
        layer->addChild(object);
    } else if (count > 0) {
        layer->addChildAt(object, i);
    } else {
        layer->addChild(object);
    }
    updateYoutubeVisibility(*layer);
}

// --- placing

void GuiManager::placeCentred(KalvoWindow& window, double layerW, double layerH, double w, double h) const {
    // A window wider than the layer is aligned by its right edge, any other is centred: in a layer
    // 800 wide, 900 gives x = -100 and 300 gives x = 250. Vertically, a window that leaves less
    // than WINDOW_TOP free, or exactly that, starts at 0. In portrait one without a banner starts
    // at WINDOW_TOP; the others are centred above the toolbar's reserve if they fit there, or else
    // in the full height.
    const double x = w > layerW ? layerW - w : (layerW - w) / 2;
    double y;
    if (h >= layerH - WINDOW_TOP)
        y = 0;
    else if (!features::on(features::landscape) && !hasTrueBanner(window))
        y = WINDOW_TOP;
    else if (h < layerH - TOOLBAR_RESERVE)
        y = (layerH - h - TOOLBAR_RESERVE) / 2;
    else
        y = (layerH - h) / 2;
    // The qualified call runs the base class's move directly and passes by any override in
    // KalvoWindow.
    window.UIComponent::move(x, y);
}

void GuiManager::addWindow(std::shared_ptr<KalvoWindow> window, bool animate) {
    if (!window) throw Error(Text("addWindow needs a window"));
    // Mobile windows come without animation.
    if (features::on(features::mobile)) animate = false;
    // A modal window of the focus mode hides the modal windows it covers.
    if (window->isModalOnPopupFocus()) hideModalsIfNeeded();
    // On mobile, the window takes the size for the orientation.
    if (features::on(features::mobile)) {
        const bool landscape = features::on(features::landscape);
        window->setPortrait(!landscape);
        window->setWidth(landscape ? window->landscapeWidth() : window->portraitWidth());
        window->setHeight(landscape ? window->landscapeHeight() : window->portraitHeight());
    }
    // Read after the mobile branch, so that the scale and the position are worked out from the
    // size for the current orientation.
    double w = window->width();
    double h = window->height();
    // A layer not laid out since the screen got its size has none yet: the layout runs first, so
    // the window is centred on the screen rather than pushed off its left edge.
    if (WindowsCanvasPtr target = layerOfWindow(*window); target->width() <= 0 || target->height() <= 0)
        guiContainer_->validateNow();
    // Its layer; in the focus mode a modal window is scaled to fit it, and room objects and pointing arrow hide.
    WindowsCanvasPtr layer = layerOfWindow(*window);
    if (features::on(features::popupFocus) && window->isModalOnPopupFocus()) {
        // A window without a size keeps its scale (a scale from a division by 0 would lose it).
        if (w > 0 && h > 0) {
            // The smaller ratio keeps the whole window inside the layer and keeps its proportions.
            // A window of 400 by 200 in a layer of 800 by 600 has the ratios 2 and 3, so it is
            // doubled to 800 by 400. w and h take the scaled size, as the centring below needs it.
            const double scale = std::min(layer->width() / w, layer->height() / h);
            window->setScaleX(scale);
            window->setScaleY(scale);
            w *= scale;
            h *= scale;
        }
        Mapping::getInstance().setModalDialogRequestsObjectHide(true);
        setPointingArrowVisibility(false);
    }
    // 6. Added again during its fade-out: the fade ends here and the window comes anew.
    if (window->closingTween) {
        // The tween is stopped before the window is taken off, so its completion cannot remove the
        // window again after it has been added anew.
        window->closingTween->kill();
        window->closingTween.reset();
        if (layer->getChildIndex(window) >= 0) doRemoveWindow(window);
    }
    // A window at the corner, or centred and not kept where it was, is centred in its layer.
    if ((window->x() <= 0 && window->y() <= 0) || (window->centered && !window->isPersistentLayout)) {
        // The flag outlives this call: positionWindowChildren centres the window again after each
        // resize while it is set. A window that can be moved or keeps its layout is centred this
        // once only.
        window->centered = !window->isPersistentLayout && !window->isMoveable();
        double layerW = layer->width();
        double layerH = layer->height();
        if (features::on(features::mobile)) {
            // The layer's sides are ordered by the orientation feature instead of being taken as
            // they stand. In portrait, a layer still measured at 800 by 480 counts as 480 by 800.
            const double larger = std::max(layerW, layerH), smaller = std::min(layerW, layerH);
            const bool landscape = features::on(features::landscape);
            layerW = landscape ? larger : smaller;
            layerH = landscape ? smaller : larger;
        }
        placeCentred(*window, layerW, layerH, w, h);
    }
    // 8. The others give way; the list is taken first, as some leave the layer at once. The
    // window itself never gives way to itself when it is shown again.
    if (!window->isSticky()) {
        // A window with a minimise button is minimised, one with only a close button is closed,
        // and one with neither stays. Sticky windows are left alone, and a sticky newcomer pushes
        // nothing away.
        std::vector<std::shared_ptr<KalvoWindow>> others;
        for (const auto& child : layer->contentChildren())
            if (auto other = std::dynamic_pointer_cast<KalvoWindow>(child);
                other && other != window && !other->isSticky())
                others.push_back(other);
        for (const auto& other : others) {
            if (other->showMinimizeButton())
                other->minimize();
            else if (other->showCloseButton())
                other->close();
        }
    }
    addWindowPositioned(window, window->stayOnTop(), window->useVideoLayer(), window->isModalOnPopupFocus());
    // It fades in.
    if (animate) {
        // Has to follow addWindowPositioned, which may have set the active opacity. The fade then
        // runs from 0 up to 1.
        window->setAlpha(0);
        fade(window, FADE_SECONDS, 1);
    }
    window->setIsPopUp(true);
    // Comes last, as it corrects the x that the placing above has given, also for a window that
    // kept its own position.
    moveWindowIfCloseButtonHidden(window);
}

void GuiManager::moveWindowIfCloseButtonHidden(std::shared_ptr<KalvoWindow> window) {
    if (!window) return;
    double reserve = 0;
    if (guiContainer_->hasSidebar && features::on(features::landscape))
        reserve = features::on(features::lessIsMoreUI) ? SIDEBAR_MOBILE_RESERVE : SIDEBAR_RESERVE;
    // The largest x at which the scaled window still ends before the sidebar's reserve. With a
    // stage of 1000, a window 400 wide and no reserve, the limit is 600, so a window at 650 moves
    // back to 600. It is only ever moved to the left, never beyond 0, and its y stays. The reserve
    // applies only in landscape with a sidebar.
    const double limit = std::max(0.0, stageWidth() - window->width() * window->scaleX() - reserve);
    if (window->x() > limit) window->UIComponent::move(limit, window->y());
}

// --- hiding the modal windows

void GuiManager::hideModalsIfNeeded() {
    // The windows are collected first, because hiding them changes the layer's list of children.
    std::vector<std::shared_ptr<KalvoWindow>> modals;
    if (features::on(features::popupFocus))
        for (const auto& child : guiContainer_->modalWindows->contentChildren())
            if (auto window = std::dynamic_pointer_cast<KalvoWindow>(child)) modals.push_back(window);
    // A window still off screen for an earlier dialog stays remembered while there is nothing
    // new to hide; forgetting it here would keep it away for good.
    if (!modals.empty() || !features::on(features::popupFocus)) {
        lastHiddenWindow_.reset();
        dialogsHidingWindow_.clear();
    }
    if (!features::on(features::popupFocus)) return;
    for (const auto& window : modals) {
        if (window->showMinimizeButton()) {
            // A window that can be minimised is told so by an event; it is not taken off the layer
            // by this method itself.
            window->dispatchEvent(std::make_shared<platform::Event>(Text(KalvoWindow::MINIMIZE)));
        } else {
            // As doRemoveWindow, without its restoring step.
            auto keep = std::move(lastHiddenWindow_);
            lastHiddenWindow_.reset();
            // With nothing remembered, doRemoveWindow does not call addWindow for the earlier
            // window. That call could lead back into hideModalsIfNeeded in the middle of this
            // loop.
            doRemoveWindow(window);
            lastHiddenWindow_ = std::move(keep);
        }
        // Each round overwrites the last, so of several modal windows only the uppermost is
        // remembered and comes back later.
        lastHiddenWindow_ = window;
    }
    removeCurrentStackPopupFromScreen();
}

// --- removing

void GuiManager::removeWindow(std::shared_ptr<KalvoWindow> window, bool animate) {
    if (!window) return;
    if (features::on(features::mobile)) animate = false;
    if (animate && window->closingTween) return;  // a fade-out is running
    // Ends a fade-in still running, which would otherwise work against the fade-out on the same
    // opacity. For a removal without animation it also stops a fade-out under way.
    tweens().killTweensOf(window.get());
    if (!animate) {
        doRemoveWindow(window);
        return;
    }
    // The time is scaled by the present opacity, so the window fades at the same speed from
    // wherever it starts: at 0.5 it takes half of FADE_SECONDS. The completion holds the window
    // only weakly.
    window->closingTween = fade(window, FADE_SECONDS * window->alpha(), 0,
                                weakly(&GuiManager::removeWindowAfterAnimation, std::weak_ptr<KalvoWindow>(window)));
}

void GuiManager::removeWindowAfterAnimation(const std::weak_ptr<KalvoWindow>& faded) {
    auto window = faded.lock();
    if (!window) return;
    // Cleared first, as the fade is over and a set closingTween would make removeWindow and
    // addWindow believe that it still runs.
    window->closingTween.reset();
    doRemoveWindow(window);
}

// The one place where a window really leaves its layer; removals with and without a fade both end
// here. A window that is no longer in the layer still passes through the remaining steps, so
// focus, videos and the active window are brought up to date all the same.
void GuiManager::doRemoveWindow(const std::shared_ptr<KalvoWindow>& window) {
    // Its layer; a modal window of the focus mode gives the room's objects and the pointing arrow back.
    WindowsCanvasPtr layer;
    if (features::on(features::popupFocus) && window->isModalOnPopupFocus()) {
        Mapping::getInstance().setModalDialogRequestsObjectHide(false);
        setPointingArrowVisibility(true);
        layer = guiContainer_->modalWindows;
    } else {
        layer = window->useVideoLayer() ? guiContainer_->videoWindow : guiContainer_->windows;
    }
    // It leaves its layer, and the stage takes the focus.
    if (layer->getChildIndex(window) >= 0) layer->removeChild(window);
    focusStage(*guiContainer_);
    // The top window of the layer becomes the active one, and the videos show again as the windows allow.
    window->setIsPopUp(false);
    updateYoutubeVisibility(*layer);
    activateTopWindow(*layer);
    window->closingTween.reset();
    // 7. Whatever was removed, the modal window hidden for another comes back.
    if (auto hidden = std::move(lastHiddenWindow_)) {
        // Cleared before addWindow, which may itself remove a window and come back here; the same
        // window would otherwise be restored twice.
        lastHiddenWindow_.reset();
        dialogsHidingWindow_.clear();
        // If the restored window is modal, addWindow hides the room's objects and the pointing
        // arrow again, which is why they are given back before this step and not after it.
        addWindow(hidden, false);
    }
}

// Goes down from the top to the first KalvoWindow, passing over chromeless components. Only this
// window's opacity is set; the others keep theirs, and a layer without windows changes nothing.
void GuiManager::activateTopWindow(const WindowsCanvas& layer) const {
    for (int i = layer.numChildren() - 1; i >= 0; --i)
        if (auto* window = asWindow(layer.getChildAt(i))) {
            window->setAlpha(KalvoWindow::ALPHA_ACTIVE);
            return;
        }
}

void GuiManager::bringWindowToFront(std::shared_ptr<KalvoWindow> window) {
    if (!window) return;
    auto* layer = dynamic_cast<WindowsCanvas*>(window->parentComponent());
    if (!layer) {
        // Laid out windows live in their layer's content pane.
        auto* pane = window->parentRaw();
        layer = pane ? dynamic_cast<WindowsCanvas*>(pane->parentRaw()) : nullptr;
    }
    if (!layer) return;
    const int i = findTopChildIndex(*layer, window->stayOnTop());
    if (i == layer->numChildren() - 1) {
        // The order matters when the window is already on top: it is dimmed as the old top window
        // first and then made active, so it ends up active.
        if (auto* top = asWindow(layer->getChildAt(i))) top->setAlpha(KalvoWindow::ALPHA_INACTIVE);
        window->setAlpha(KalvoWindow::ALPHA_ACTIVE);
    }
    // A window that does not stay on top goes only as far as the highest ordinary child, below
    // those that do: with W, B and a stay-on-top S it moves to index 1, which gives B, W, S.
    layer->setChildIndex(window, i);
}

// --- chromeless components

void GuiManager::addChromelessWindow(std::shared_ptr<platform::UIComponent> component, bool animate,
                                     std::shared_ptr<platform::UIComponent> above) {
    if (!component) throw Error(Text("addChromelessWindow needs a component"));
    if (features::on(features::mobile)) animate = false;
    WindowsCanvasPtr layer = layerOfChromeless(*component);
    // The component goes to the top of the layer, whatever stays on top there; the step at the end
    // may move it down again.
    layer->addChild(component);
    if (layer == guiContainer_->modalWindows) updateYoutubeVisibility(*layer);
    if (animate) {
        component->setAlpha(0);
        fade(component, FADE_SECONDS, 1);
    }
    // With A and B in the layer, the new component C starts at index 2. If it belongs above A, at
    // index 0, it moves to index 1, which gives A, C, B. If `above` is null or not in this layer,
    // the component stays on top.
    if (above && layer->getChildIndex(above) >= 0) {
        // Directly above `above`: its index once the component is out of the way.
        layer->setChildIndex(component, layer->getChildIndex(above) + 1 -
                                            (layer->getChildIndex(component) < layer->getChildIndex(above)));
    }
}

void GuiManager::removeChromelessWindow(std::shared_ptr<platform::UIComponent> component, bool animate) {
    if (!component) return;
    if (features::on(features::mobile)) animate = false;
    WindowsCanvasPtr layer = layerOfChromeless(*component);
    // A component that is not in its layer is left alone, including its tweens and the focus.
    if (layer->getChildIndex(component) < 0) return;
    tweens().killTweensOf(component.get());
    if (!animate) {
        takeChromelessOff(component);
        return;
    }
    // As for windows, the time shrinks with the opacity already lost, and the weak pointer makes
    // the completion do nothing once the component is gone.
    fade(component, FADE_SECONDS * component->alpha(), 0,
         weakly(&GuiManager::removeChromelessWindowAfterAnimation, std::weak_ptr<platform::UIComponent>(component)));
}

void GuiManager::removeChromelessWindowAfterAnimation(const std::weak_ptr<platform::UIComponent>& faded) {
    if (auto component = faded.lock()) takeChromelessOff(component);
}

void GuiManager::takeChromelessOff(const std::shared_ptr<platform::UIComponent>& component) {
    WindowsCanvasPtr layer = layerOfChromeless(*component);
    // Tested again because the component may have left the layer while its fade was running;
    // removing a child that is not there is avoided.
    if (layer->getChildIndex(component) >= 0) layer->removeChild(component);
    focusStage(*guiContainer_);
    component->setIsPopUp(false);
    if (layer == guiContainer_->modalWindows) updateYoutubeVisibility(*layer);
    activateTopWindow(*layer);
}

void GuiManager::bringChromelessWindowToFront(std::shared_ptr<platform::UIComponent> component) {
    if (!component) return;
    auto* pane = component->parentRaw();
    if (!pane) return;
    // A component laid out by a container sits in that container's content pane, so the container
    // is asked to reorder it. If the grandparent is not such a container, the direct parent does
    // so. Windows that stay on top get no special place here.
    if (auto* container = dynamic_cast<platform::Container*>(pane->parentRaw());
        container && container->getChildIndex(component) >= 0) {
        container->setChildIndex(component, container->numChildren() - 1);
        return;
    }
    pane->setChildIndex(component, pane->numChildren() - 1);
}

// --- native windows

void GuiManager::addNativeWindow(std::shared_ptr<IUIComponentWithTitle> content, uint32_t width, uint32_t height) {
    auto component = std::dynamic_pointer_cast<platform::UIComponent>(content);
    if (!component) throw Error(Text("addNativeWindow needs a component with a title"));
    // A width or height of 0 asks for the default size, each side on its own.
    const double w = width ? width : NATIVE_WIDTH;
    const double h = height ? height : NATIVE_HEIGHT;
    auto window = std::make_shared<KalvoWindow>();
    window->setShowCloseButton(true);
    window->setWidth(w);
    window->setHeight(h);
    window->setTitle(content->title());
    window->addChild(component);
    if (features::on(features::editor)) {
        // The desktop editor's second window shows the content on a grey ground.
        window->setStyle(Text("backgroundColor"), Value(0xCCCCCC));
        window->setStyle(Text("backgroundAlpha"), Value(1));
        openNativeShellWindow(window);
    } else {
        // Outside the editor the content goes into an ordinary window of the GUI and takes part in
        // its layers and placing.
        addWindow(window);
    }
    const Object* key = component.get();
    // The two maps find the window by its content and the content by its window. The keys are bare
    // pointers, but each entry holds the other object by a shared pointer, so while both entries
    // stand neither key can dangle. removeNativeWindow has to erase both.
    nativeWindowsByContent_[key] = window;
    nativeWindowContentByWindow_[window.get()] = component;
    std::weak_ptr<KalvoWindow> weakWindow = window;
    auto& listeners = nativeWindowListeners_[key];
    // Both events go on to the content, which may refuse them. The listener holds the window
    // weakly, as the window holds the listener and a shared pointer would tie the two in a circle.
    for (const char* type : {"closing", "close"})
        listeners.push_back(window->addEventListener(
            Text(type), platform::weakly(weakWindow, [this](KalvoWindow* w, platform::Event& e) {
                relayNativeEvent(std::static_pointer_cast<KalvoWindow>(w->shared_from_this()), e);
            })));
    Mapping::getInstance().setModalDialogRequestsObjectHide(false);
}

void GuiManager::relayNativeEvent(const std::shared_ptr<KalvoWindow>& window, platform::Event& event) {
    auto it = nativeWindowContentByWindow_.find(window.get());
    if (it == nativeWindowContentByWindow_.end()) return;
    // A copy, so the content outlives the erasing of its map entry when removeNativeWindow runs
    // below.
    auto content = it->second;
    // A new event of the same type is sent, cancelable and not bubbling, so the content can object
    // whether or not the window's own event allows it.
    auto relayed = std::make_shared<platform::Event>(event.type(), false, true);
    const bool vetoed = !content->dispatchEvent(relayed);
    // A veto takes effect only where the window's own event can be cancelled.
    if (vetoed && event.cancelable()) event.preventDefault();
    // Only "close" removes the window; "closing" merely gives the content the chance to refuse. A
    // content that prevents a cancelable "close" keeps its window.
    if (event.type() == "close" && !event.isDefaultPrevented()) removeNativeWindow(content);
}

void GuiManager::removeNativeWindow(std::shared_ptr<platform::UIComponent> content) {
    if (!content) return;
    auto it = nativeWindowsByContent_.find(content.get());
    if (it == nativeWindowsByContent_.end()) return;
    // Copied out of the entry, because the window is still needed as a key after the entry has
    // been erased. Content without a native window returns before this, so a second call does
    // nothing.
    auto window = it->second;
    if (features::on(features::editor))
        closeNativeShellWindow(window);
    else
        removeWindow(window);
    nativeWindowListeners_.erase(content.get());
    nativeWindowsByContent_.erase(it);
    nativeWindowContentByWindow_.erase(window.get());
}

void GuiManager::openNativeShellWindow(const std::shared_ptr<KalvoWindow>& window) {
    // The stage takes the window's size cut to whole pixels: 640.9 becomes 640.
    auto screen =
        std::make_shared<platform::Stage>(static_cast<int>(window->width()), static_cast<int>(window->height()));
    screen->setColor(0xCCCCCC);
    window->UIComponent::move(0, 0);
    screen->addChild(window);
    window->setIsPopUp(true);
    // The map owns the stage; closeNativeShellWindow needs the entry to find it again.
    nativeStages_[window.get()] = screen;
    // Beside the main window where the host shows one; otherwise the stage stays off screen.
    if (auto* host = nativeWindowHost()) {
        std::weak_ptr<KalvoWindow> weakWindow = window;
        host->open(screen, window->title().str(), platform::weakly(weakWindow, [](KalvoWindow* w) {
                       // The user's close goes as the window's own: "closing", then "close", each of
                       // which the content may refuse.
                       auto closing = std::make_shared<platform::Event>(Text("closing"), false, true);
                       // If the content refuses "closing", "close" is never sent and the window
                       // stays open.
                       if (!w->dispatchEvent(closing)) return;
                       w->dispatchEvent(std::make_shared<platform::Event>(Text("close"), false, true));
                   }));
    }
}

platform::NativeWindows* GuiManager::nativeWindowHost() {
    return runtime().instance<platform::NativeWindows>();
}

void GuiManager::closeNativeShellWindow(const std::shared_ptr<KalvoWindow>& window) {
    auto it = nativeStages_.find(window.get());
    if (it == nativeStages_.end()) return;
    // The window is taken off only while it still lies directly on this stage.
    if (window->parentRaw() == it->second.get()) it->second->removeChild(window);
    window->setIsPopUp(false);
    // The host is told before the entry is erased, as the stage it gets is the one the entry
    // holds.
    if (auto* host = nativeWindowHost()) host->close(*it->second);
    nativeStages_.erase(it);
}

// Null for a window that was not opened on its own stage, which includes native windows outside
// the editor.
std::shared_ptr<platform::Stage> GuiManager::nativeStageOf(const KalvoWindow& window) const {
    auto it = nativeStages_.find(&window);
    return it == nativeStages_.end() ? nullptr : it->second;
}

std::shared_ptr<KalvoWindow> GuiManager::nativeWindowOf(const Object& content) const {
    auto it = nativeWindowsByContent_.find(&content);
    return it == nativeWindowsByContent_.end() ? nullptr : it->second;
}

// --- resize

void GuiManager::checkMobileResize() {
    // NaN in both fields means that no resize is pending.
    if (std::isnan(resizeWidth_) && std::isnan(resizeHeight_)) return;
    // Waits until both sides differ from the recorded ones, as on a rotation from 800 by 480 to
    // 480 by 800. While only one side has changed the resize stays pending. The fields are cleared
    // before the windows are placed, so this runs once for each recorded size.
    if (guiContainer_->width() != resizeWidth_ && guiContainer_->height() != resizeHeight_) {
        resizeWidth_ = NaN;
        resizeHeight_ = NaN;
        repositionWindows();
    }
}

void GuiManager::repositionWindows() {
    // The layers take the new size first.
    guiContainer_->validateNow();
    placedWidth_ = guiContainer_->width();
    placedHeight_ = guiContainer_->height();
    // Each layer is handled on its own, and the current modal dialog is centred last, when the
    // windows have their new places.
    positionWindowChildren(*guiContainer_->windows);
    positionWindowChildren(*guiContainer_->modalWindows);
    positionWindowChildren(*guiContainer_->videoWindow);
    centerCurrentModalDialog();
}

void GuiManager::positionWindowChildren(WindowsCanvas& layer) {
    const bool mobile = features::on(features::mobile);
    const bool landscape = features::on(features::landscape);
    // A copy of the list, so the loop does not depend on the layer's own list while sizes and
    // positions change.
    const std::vector<platform::DisplayObjectPtr> children = layer.contentChildren();
    for (const auto& child : children) {
        auto* window = asWindow(child);
        if (!window) continue;
        double layerW = layer.width(), layerH = layer.height();
        if (mobile) {
            const double larger = std::max(layerW, layerH), smaller = std::min(layerW, layerH);
            window->setPortrait(!landscape);
            layerW = landscape ? larger : smaller;
            layerH = landscape ? smaller : larger;
            window->setWidth(landscape ? window->landscapeWidth() : window->portraitWidth());
            window->setHeight(landscape ? window->landscapeHeight() : window->portraitHeight());
        }
        double w = window->width(), h = window->height();
        if (features::on(features::popupFocus) && window->isModalOnPopupFocus() && w > 0 && h > 0) {
            // The same fitting as in addWindow, worked out anew from the unscaled size, so
            // repeated resizes do not multiply the scale. Sizes of 0 are left out to avoid a
            // division by 0.
            const double scale = std::min(layerW / w, layerH / h);
            window->setScaleX(scale);
            window->setScaleY(scale);
            w *= scale;
            h *= scale;
        }
        // Windows flagged as centred are always placed anew. One too large for the area goes to
        // the top with its right edge on the layer's.
        if (window->centered) {
            placeCentred(*window, layerW, layerH, w, h);
        } else if (w > layerW || h > layerH - TOOLBAR_RESERVE) {
            window->UIComponent::move(layerW - w, 0);
        } else {
            // A window that still lies wholly inside the area above the toolbar's reserve keeps
            // its place. One that sticks out on any side is centred in that area: 400 wide in a
            // layer of 1000 gives x = 300.
            const platform::Rectangle bounds = window->getBounds(&layer);
            if (bounds.x < 0 || bounds.x + bounds.width > layerW || bounds.y < 0 ||
                bounds.y + bounds.height > layerH - TOOLBAR_RESERVE)
                window->UIComponent::move((layerW - w) * 0.5, (layerH - TOOLBAR_RESERVE - h) * 0.5);
        }
    }
}

}  // namespace kalvo
