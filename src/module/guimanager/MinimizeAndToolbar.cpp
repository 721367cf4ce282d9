// Minimise bar and toolbar registry.
#include "module/guimanager/GuiManager.h"
#include "uikit/MinimizedItem.h"
#include "uikit/ToolbarItem.h"

namespace kalvo {

void GuiManager::minimizeToMinimizeBar(std::shared_ptr<KalvoWindow> window, std::shared_ptr<MinimizedItem> item) {
    IGuiManager::Unbuilt::minimizeToMinimizeBar(std::move(window), std::move(item));
}

void GuiManager::maximizeToWindow(std::shared_ptr<KalvoWindow> window, std::shared_ptr<MinimizedItem> item) {
    IGuiManager::Unbuilt::maximizeToWindow(std::move(window), std::move(item));
}

void GuiManager::minimizeToToolBar(std::shared_ptr<KalvoWindow> window, std::shared_ptr<ToolbarItem> item) {
    IGuiManager::Unbuilt::minimizeToToolBar(std::move(window), std::move(item));
}

void GuiManager::maximizeFromToolBar(std::shared_ptr<KalvoWindow> window, std::shared_ptr<ToolbarItem> item) {
    IGuiManager::Unbuilt::maximizeFromToolBar(std::move(window), std::move(item));
}

// The bar itself ignores a null item and one it already holds, so callers need no check of their
// own.
void GuiManager::addMinimizedItem(std::shared_ptr<MinimizedItem> item) {
    guiContainer_->minibar->addMinimizedItem(item);
}

void GuiManager::removeMinimizedItem(std::shared_ptr<MinimizedItem> item) {
    guiContainer_->minibar->removeMinimizedItem(item);
}

// The visibility is read before it is overwritten, because showMiniBar puts back what was recorded
// here.
void GuiManager::hideMiniBar() {
    miniBarWasVisible_ = guiContainer_->minibar->visible();
    guiContainer_->minibar->setVisible(false);
}

// Restores the state found by the latest hideMiniBar instead of forcing the bar on: a bar that was
// invisible before the hide stays invisible.
void GuiManager::showMiniBar() {
    guiContainer_->minibar->setVisible(miniBarWasVisible_);
}

// The item goes onto the toolbar first, whatever the trigger is; a null trigger only means that no
// registry entry is made.
void GuiManager::addToolbarItem(std::shared_ptr<ToolbarItem> item, Text taskTrigger) {
    guiContainer_->toolbar->addToolbarItemAt(item);
    if (taskTrigger.isNull()) return;
    // Keeps at most one entry per trigger. Registering item A and then item B under the same
    // trigger leaves a single entry that points to B.
    for (auto& entry : toolbarTriggers_)
        if (entry.first == taskTrigger) {
            entry.second = item;
            return;
        }
    toolbarTriggers_.emplace_back(taskTrigger, item);
}

void GuiManager::removeToolbarItem(std::shared_ptr<ToolbarItem> item) {
    guiContainer_->toolbar->removeToolbarItem(item);
    // The match is by item, not by trigger, so an item that was added without a trigger simply
    // finds nothing here.
    for (auto it = toolbarTriggers_.begin(); it != toolbarTriggers_.end(); ++it)
        if (it->second == item) {
            // Erasing invalidates the iterator, so the loop must be left at once.
            toolbarTriggers_.erase(it);
            return;
        }
}

std::shared_ptr<IToolBar> GuiManager::getToolbar() {
    return guiContainer_->toolbar;
}

void GuiManager::addToolbarYoutubeClickHandler() {
    IGuiManager::Unbuilt::addToolbarYoutubeClickHandler();
}

void GuiManager::removeToolbarYoutubeClickHandler() {
    IGuiManager::Unbuilt::removeToolbarYoutubeClickHandler();
}

void GuiManager::onOpenTaskChanged() {}

}  // namespace kalvo
