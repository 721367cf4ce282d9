// Minimise bar and toolbar registry.
#include <string_view>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "module/guimanager/controller/GuiManager.h"
#include "module/guimanager/view/TweenProxy.h"
#include "platform/display/MouseEvent.h"
#include "platform/value/ClassObject.h"
#include "runtime/context/Contexts.h"
#include "uikit/bubbles/IMoveableCanvas.h"
#include "uikit/view/controls/MinimizedItem.h"
#include "uikit/view/images/YellowArrow.h"
#include "uikit/view/toolbar/ToolbarItem.h"

namespace kalvo {

namespace {

constexpr int32_t kArrowRotation = 180;

// Whether one of the "|"-separated names of key is exactly trigger.
bool keyNames(std::string_view key, std::string_view trigger) {
    while (true) {
        const std::size_t bar = key.find('|');
        if (key.substr(0, bar) == trigger) return true;
        if (bar == std::string_view::npos) return false;
        key.remove_prefix(bar + 1);
    }
}

// The flight running for the window, if any.
TweenProxy* runningProxy(const KalvoWindow& window) {
    auto* proxy = dynamic_cast<TweenProxy*>(window.tweenProxy.get());
    return proxy && proxy->running() ? proxy : nullptr;
}

// A second minimise or restore while a window flies turns its flight round; otherwise a new
// flight starts: from the window's place into the entry, or from the entry back (beneath the
// windows that stay on top, or among them for a window that stays on top itself).
void fly(GuiManager& gui, const std::shared_ptr<KalvoWindow>& window, const platform::DisplayObjectPtr& entry,
         bool minimizing) {
    if (!window) return;
    if (TweenProxy* running = runningProxy(*window)) return running->reverse();
    auto proxy = std::make_shared<TweenProxy>(window, entry, gui.facade(), gui.guiContainer()->windows);
    gui.addWindowPositioned(proxy, minimizing ? false : window->stayOnTop());
    if (minimizing)
        proxy->minimize();
    else
        proxy->maximize();
}

}  // namespace

void GuiManager::minimizeToMinimizeBar(std::shared_ptr<KalvoWindow> window, std::shared_ptr<MinimizedItem> item) {
    addMinimizedItem(item);
    fly(*this, window, item, true);
}

void GuiManager::maximizeToWindow(std::shared_ptr<KalvoWindow> window, std::shared_ptr<MinimizedItem> item) {
    fly(*this, window, item, false);
    // Every member of the GUI context that keeps a minimise bar hears of it.
    if (auto gui = Contexts::available(contexts::GuiManager))
        gui->as<IGuiManager>().removeMinimizedItem(item);
    else
        removeMinimizedItem(item);
}

void GuiManager::minimizeToToolBar(std::shared_ptr<KalvoWindow> window, std::shared_ptr<ToolbarItem> item) {
    fly(*this, window, item, true);
}

void GuiManager::maximizeFromToolBar(std::shared_ptr<KalvoWindow> window, std::shared_ptr<ToolbarItem> item) {
    fly(*this, window, item, false);
}

void GuiManager::addMinimizedItem(std::shared_ptr<MinimizedItem> item) {
    guiContainer_->keepMinibarClearOfDockedChat();
    guiContainer_->minibar->addMinimizedItem(item);
}

void GuiManager::removeMinimizedItem(std::shared_ptr<MinimizedItem> item) {
    guiContainer_->minibar->removeMinimizedItem(item);
}

void GuiManager::hideMiniBar() {
    miniBarWasVisible_ = guiContainer_->minibar->visible();
    guiContainer_->minibar->setVisible(false);
}

void GuiManager::showMiniBar() {
    guiContainer_->minibar->setVisible(miniBarWasVisible_);
}

void GuiManager::addToolbarItem(std::shared_ptr<ToolbarItem> item, Text taskTrigger) {
    if (!item) return;
    guiContainer_->toolbar->addToolbarItemAt(item);
    if (taskTrigger.isNull()) return;
    for (auto& entry : toolbarTriggers_)
        if (entry.first == taskTrigger) {
            entry.second = item;
            return;
        }
    toolbarTriggers_.emplace_back(taskTrigger, item);
}

void GuiManager::removeToolbarItem(std::shared_ptr<ToolbarItem> item) {
    if (!item) return;
    guiContainer_->toolbar->removeToolbarItem(item);
    // Every key of the entry goes: the task arrow must never point at an entry that left the
    // toolbar.
    std::erase_if(toolbarTriggers_, [&](const auto& entry) { return entry.second.get() == item.get(); });
}

std::shared_ptr<IToolBar> GuiManager::getToolbar() {
    return guiContainer_->toolbar;
}

void GuiManager::addToolbarYoutubeClickHandler() {
    toolbarYoutubeClicks_ = guiContainer_->toolbar->addEventListener(Text(MouseEvent::CLICK), [](Event&) {
        // The enlarged video collapses when the user turns to the toolbar.
        if (Contexts::has(contexts::Youtube)) Contexts::get(contexts::Youtube)->as<IYoutube>().unexpand();
    });
}

void GuiManager::removeToolbarYoutubeClickHandler() {
    toolbarYoutubeClicks_ = Subscription();
}

void GuiManager::onOpenTaskChanged() {
    auto bubbles = Contexts::available(contexts::BubbleManager);
    if (pointingArrow_) {
        auto arrow = std::dynamic_pointer_cast<IMoveableCanvas>(std::move(pointingArrow_));
        pointingArrow_ = nullptr;
        if (bubbles && arrow) bubbles->as<IBubbleManager>().removePointingArrow(arrow);
    }
    auto tasks = Contexts::available(contexts::UserTaskManager);
    if (!tasks) return;
    const Text trigger = tasks->as<IUserTaskManager>().currentTaskTrigger();
    if (trigger.isNull() || trigger.empty()) return;
    for (const auto& [key, entry] : toolbarTriggers_) {
        if (!keyNames(key.view(), trigger.view())) continue;
        auto target = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(entry);
        if (bubbles && target)
            pointingArrow_ = std::dynamic_pointer_cast<Object>(bubbles->as<IBubbleManager>().createPointingArrow(
                target, std::make_shared<ClassObject>(YellowArrow::classInfoStatic()), kArrowRotation));
        return;
    }
}

}  // namespace kalvo
