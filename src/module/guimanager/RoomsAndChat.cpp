// Rooms, links, guides, the side bar, the top bar, chat docking and the room-change notices.
#include "module/guimanager/GuiManager.h"

namespace kalvo {

// The room layer holds one view at a time. A null view empties the layer.
void GuiManager::addRoom(std::shared_ptr<platform::DisplayObject> roomView) {
    guiContainer_->room->removeAllChildren();
    if (roomView) guiContainer_->room->addChild(roomView);
}

// The index test makes a repeated or mistaken removal harmless to the view that is in the layer
// now.
void GuiManager::removeRoom(std::shared_ptr<platform::DisplayObject> roomView) {
    if (roomView && guiContainer_->room->getChildIndex(roomView) >= 0) guiContainer_->room->removeChild(roomView);
}

// Switched on the layer and not on the views, so a room that is added while rooms are disabled is
// covered as well.
void GuiManager::disableRooms() {
    guiContainer_->room->setMouseChildren(false);
}

void GuiManager::enableRooms() {
    guiContainer_->room->setMouseChildren(true);
}

// Works like addRoom: the previous links view is replaced, and null just clears it.
void GuiManager::addLink(std::shared_ptr<platform::DisplayObject> view) {
    guiContainer_->links->removeAllChildren();
    if (view) guiContainer_->links->addChild(view);
}

void GuiManager::removeLink(std::shared_ptr<platform::DisplayObject> view) {
    if (view && guiContainer_->links->getChildIndex(view) >= 0) guiContainer_->links->removeChild(view);
}

// Unlike rooms and links, guides add up; earlier ones stay in the layer.
void GuiManager::addGuide(std::shared_ptr<platform::DisplayObject> view) {
    if (view) guiContainer_->guide->addChild(view);
}

void GuiManager::addTopBar(std::shared_ptr<platform::UIComponent> topBar) {
    IGuiManager::Unbuilt::addTopBar(std::move(topBar));
}

void GuiManager::addSideBar(std::shared_ptr<platform::UIComponent> sideBar) {
    // Before the container has finished its creation the bar is only remembered; the layer and the
    // flag are left alone.
    if (!guiContainer_->creationCompleted()) {
        sideBar_ = std::move(sideBar);
        return;
    }
    // The parameter is a separate pointer, so the reset of sideBar_ inside removeSideBar does not
    // lose the new bar.
    removeSideBar();
    sideBar_ = std::move(sideBar);
    // Passing null therefore just removes the present bar and leaves the flag false.
    if (!sideBar_) return;
    guiContainer_->sidebarContainer->addChild(sideBar_);
    guiContainer_->hasSidebar = true;
}

void GuiManager::removeSideBar() {
    // A bar that was remembered before creation finished is not a child yet, hence the index test.
    if (sideBar_ && guiContainer_->sidebarContainer->getChildIndex(sideBar_) >= 0)
        guiContainer_->sidebarContainer->removeChild(sideBar_);
    sideBar_.reset();
    guiContainer_->hasSidebar = false;
}

bool GuiManager::hasSidebar() {
    return guiContainer_->hasSidebar;
}

void GuiManager::dockPublicChat(std::shared_ptr<KalvoWindow> chatWindow) {
    IGuiManager::Unbuilt::dockPublicChat(std::move(chatWindow));
}

void GuiManager::unDockPublicChat(std::shared_ptr<KalvoWindow> chatWindow) {
    IGuiManager::Unbuilt::unDockPublicChat(std::move(chatWindow));
}

void GuiManager::handleSoftKeyboardUpdate(int32_t, int32_t) {}

void GuiManager::addFullScreenEffect(std::shared_ptr<platform::Sprite> animation) {
    IGuiManager::Unbuilt::addFullScreenEffect(std::move(animation));
}

void GuiManager::removeFullScreenEffect(std::shared_ptr<platform::Sprite> animation) {
    IGuiManager::Unbuilt::removeFullScreenEffect(std::move(animation));
}

void GuiManager::changeRoomEditingState(bool editing) {
    IChangeRoomEditingStateListener::Unbuilt::changeRoomEditingState(editing);
}

// The two arguments play no part: a room change of whatever kind ends room editing.
void GuiManager::changeRoom(Text, Text) {
    changeRoomEditingState(false);
}

}  // namespace kalvo
