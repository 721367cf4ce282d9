/*
 * Connects windows, minimise bar, toolbar and task arrow through the shared GUI parts. Each
 * minimise or maximise call ends in one of two helpers, which either reverse the flight already
 * running for the window or start a new proxy between window and entry. Separately, a list of
 * trigger keys maps user tasks to targets on screen; adding and removing toolbar entries maintains
 * it, and a task change reads it to place a single arrow. Other modules are reached through
 * contexts looked up at the moment of use, so each may be absent.
 */
#include "module/guimanager/ToolbarRegistry.h"

#include <algorithm>
#include <string_view>

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/context/Contexts.h"
#include "module/guimanager/MinimizeBar.h"
#include "module/guimanager/Toolbar.h"
#include "module/guimanager/TweenProxy.h"
#include "module/guimanager/YellowArrow.h"
#include "platform/display/MouseEvent.h"
#include "platform/value/ClassObject.h"
#include "uikit/KalvoWindow.h"

namespace kalvo {

namespace {

// Whether one of the "|"-separated names of key is exactly trigger.
bool keyNames(std::string_view key, std::string_view trigger) {
    // For the key "A|B" and the trigger "B", the first pass compares "A", cuts off "A|" and the
    // second compares "B". Whole names are compared, so "A" does not match the key "AB". Without a
    // further bar the substring runs to the end of the key.
    while (true) {
        const std::size_t bar = key.find('|');
        if (key.substr(0, bar) == trigger) return true;
        if (bar == std::string_view::npos) return false;
        key.remove_prefix(bar + 1);
    }
}

// The flight running for the window, if any.
TweenProxy* runningProxy(const KalvoWindow& window) {
    // The cast gives null both for a window without a proxy and for a proxy of another type; a
    // finished flight counts as none, so a new one may start.
    auto* proxy = dynamic_cast<TweenProxy*>(window.tweenProxy.get());
    return proxy && proxy->running() ? proxy : nullptr;
}

}  // namespace

ToolbarRegistry::ToolbarRegistry(GuiShellParts parts) : parts_(std::move(parts)) {}

ToolbarRegistry::~ToolbarRegistry() = default;

void ToolbarRegistry::minimizeInto(const std::shared_ptr<KalvoWindow>& window,
                                   const platform::DisplayObjectPtr& entry) {
    if (!window) return;
    // The running flight keeps the entry it was started with; the one passed in now is not used.
    if (TweenProxy* running = runningProxy(*window)) return running->reverse();
    if (!parts_.windows || !parts_.addWindowPositioned) return;
    auto proxy = std::make_shared<TweenProxy>(window, entry, parts_.facade.lock(), parts_.windows);
    // The proxy goes on screen before its flight starts. It is never asked to stay on top here,
    // while growing back takes that setting from the window.
    parts_.addWindowPositioned(proxy, false);
    proxy->minimize();
}

void ToolbarRegistry::maximizeFrom(const std::shared_ptr<KalvoWindow>& window,
                                   const platform::DisplayObjectPtr& entry) {
    if (!window) return;
    if (TweenProxy* running = runningProxy(*window)) return running->reverse();
    if (!parts_.windows || !parts_.addWindowPositioned) return;
    auto proxy = std::make_shared<TweenProxy>(window, entry, parts_.facade.lock(), parts_.windows);
    parts_.addWindowPositioned(proxy, window->stayOnTop());
    proxy->maximize();
}

void ToolbarRegistry::minimizeToMinimizeBar(const std::shared_ptr<KalvoWindow>& window, const MinimizedItemPtr& item) {
    // The item goes onto the bar first, so that the flight has an entry in place to head for.
    addMinimizedItem(item);
    minimizeInto(window, item);
}

void ToolbarRegistry::maximizeToWindow(const std::shared_ptr<KalvoWindow>& window, const MinimizedItemPtr& item) {
    // The flight is set up while the item is still on the bar, since it starts from there; only
    // afterwards is the item removed.
    maximizeFrom(window, item);
    // Every member of the GUI context that keeps a minimise bar hears of it.
    if (auto gui = Contexts::available(GUI_MANAGER_CONTEXT))
        IGuiManager::Stub(gui).removeMinimizedItem(item);
    else
        removeMinimizedItem(item);
}

void ToolbarRegistry::minimizeToToolBar(const std::shared_ptr<KalvoWindow>& window, const ToolbarItemPtr& item) {
    minimizeInto(window, item);
}

void ToolbarRegistry::maximizeFromToolBar(const std::shared_ptr<KalvoWindow>& window, const ToolbarItemPtr& item) {
    maximizeFrom(window, item);
}

void ToolbarRegistry::addMinimizedItem(const MinimizedItemPtr& item) {
    if (parts_.minibar) parts_.minibar->addMinimizedItem(item);
}

void ToolbarRegistry::removeMinimizedItem(const MinimizedItemPtr& item) {
    if (parts_.minibar) parts_.minibar->removeMinimizedItem(item);
}

void ToolbarRegistry::hideMiniBar() {
    if (!parts_.minibar) return;
    // The earlier state is kept so that a bar that was already hidden stays hidden after
    // showMiniBar. Hide and show are meant to alternate: a second hide in a row would record
    // false.
    miniBarWasVisible_ = parts_.minibar->visible();
    parts_.minibar->setVisible(false);
}

void ToolbarRegistry::showMiniBar() {
    if (parts_.minibar) parts_.minibar->setVisible(miniBarWasVisible_);
}

void ToolbarRegistry::addToolbarItem(const ToolbarItemPtr& item, const Text& triggers) {
    if (!item) return;
    if (parts_.toolbar) parts_.toolbar->addToolbarItemAt(item);
    // An empty but non-null key is still registered; only null means that the entry serves no
    // task.
    if (!triggers.isNull()) addTriggerTarget(triggers, item);
}

void ToolbarRegistry::addTriggerTarget(const Text& triggers,
                                       const std::shared_ptr<platform::DisplayObjectContainer>& target) {
    if (triggers.isNull() || !target) return;
    // Keys are compared as whole strings, so "A" and "A|B" are two separate registrations.
    // Replacing a target keeps the key's place in the list, which matters because openTaskChanged
    // takes the first match.
    for (auto& [key, entry] : toolbarTriggers_)
        if (key == triggers) {
            entry = target;
            return;
        }
    toolbarTriggers_.emplace_back(triggers, target);
}

std::shared_ptr<platform::DisplayObjectContainer> ToolbarRegistry::triggerTarget(const Text& key) const {
    // Looks for the full key as registered: asking for "A" does not find a target stored under
    // "A|B", unlike the search in openTaskChanged.
    for (const auto& [k, entry] : toolbarTriggers_)
        if (k == key) return entry;
    return nullptr;
}

void ToolbarRegistry::removeToolbarItem(const ToolbarItemPtr& item) {
    if (!item) return;
    if (parts_.toolbar) parts_.toolbar->removeToolbarItem(item);
    // Every key of the entry goes: an arrow must never point at an entry that left the toolbar.
    std::erase_if(toolbarTriggers_, [&](const auto& e) { return e.second.get() == item.get(); });
}

void ToolbarRegistry::openTaskChanged() {
    auto bubbles = Contexts::available(BUBBLE_MANAGER_CONTEXT);
    // The old arrow goes before the new task is looked up, so none is left behind when there is no
    // open task or no matching target. The member is cleared before the call, and the reference is
    // dropped even when the bubble manager is absent.
    if (pointingArrow_) {
        auto arrow = std::move(pointingArrow_);
        pointingArrow_ = nullptr;
        if (bubbles) IBubbleManager::Stub(bubbles).removePointingArrow(arrow);
    }
    auto tasks = Contexts::available(TASK_MANAGER_CONTEXT);
    if (!tasks) return;
    const Text trigger = IUserTaskManager::Stub(tasks).currentTaskTrigger();
    // An empty trigger must stop here, because keyNames would match it against an empty name in a
    // key such as "A|".
    if (trigger.isNull() || trigger.empty()) return;
    for (const auto& [key, entry] : toolbarTriggers_) {
        // The first matching key in order of registration gets the arrow, and the search ends
        // there, so at most one arrow exists.
        if (!keyNames(key.view(), trigger.view())) continue;
        if (bubbles)
            pointingArrow_ = IBubbleManager::Stub(bubbles).createPointingArrow(
                entry, std::make_shared<ClassObject>(YellowArrow::classInfoStatic()), ARROW_ROTATION);
        return;
    }
}

void ToolbarRegistry::addToolbarYoutubeClickHandler() {
    if (!parts_.toolbar) return;
    // Listening on the toolbar itself catches clicks that bubble up from its entries. The context
    // is looked up at each click, so the video module may come and go while the handler stays.
    youtubeClicks_ = parts_.toolbar->addEventListener(Text(MouseEvent::CLICK), [](Event&) {
        // The enlarged video collapses when the user turns to the toolbar.
        if (Contexts::has(YOUTUBE_CONTEXT)) IYoutube::Stub(Contexts::get(YOUTUBE_CONTEXT)).unexpand();
    });
}

void ToolbarRegistry::removeToolbarYoutubeClickHandler() {
    // Assigning an empty subscription releases the old one and so ends the listening; with no
    // handler set, nothing changes.
    youtubeClicks_ = Subscription();
}

}  // namespace kalvo
