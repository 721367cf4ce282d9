/*
 * Ties the ask-friends window to the controller of the current request. askForHelps creates or
 * reuses the window and puts a new controller behind it; the controller's events fill the window,
 * and the window's events go back to the controller or change the selection count. An answered
 * request and the close button both end in disposeController and closeWindow, which leave the
 * mediator ready for the next request.
 */
#include "module/friends/controller/ask/AskFriendsMediator.h"

#include <utility>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "module/friends/controller/ask/AskForHelpController.h"
#include "module/friends/model/AskFriendInfo.h"
#include "module/friends/view/ask/AskFriendProfileRenderer.h"
#include "module/friends/view/ask/AskFriendsWindow.h"
#include "platform/ui/controls/Alert.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

AskFriendsMediator::AskFriendsMediator() = default;

AskFriendsMediator::~AskFriendsMediator() = default;

void AskFriendsMediator::initialize() {}

void AskFriendsMediator::dispose() {
    closeWindow();
    disposeController();
}

void AskFriendsMediator::askForHelps(int32_t number, std::shared_ptr<BaseRoomDescription> room, Text text) {
    // The listeners are added only together with a new window, so a second request while the
    // window is open does not make each click count twice.
    if (!window_) {
        window_ = std::make_shared<AskFriendsWindow>();
        windowListeners_.push_back(
            window_->addEventListener(Text(AskFriendsWindow::ASK_FRIENDS), weakly(&AskFriendsMediator::askFriends)));
        windowListeners_.push_back(window_->addEventListener(Text(AskFriendProfileRenderer::FRIEND_SELECTED),
                                                             weakly(&AskFriendsMediator::friendSelected)));
        windowListeners_.push_back(
            window_->addEventListener(Text(platform::CloseEvent::CLOSE), weakly(&AskFriendsMediator::closed)));
    }
    window_->setResourcePrefix(Text(HELP_PREFIX));
    // A window that is already on the screen has a parent and is not added again.
    if (!window_->parent())
        if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->addWindow(window_);
    // The old controller has to go before the new one is registered, since both use the same
    // mediator name.
    disposeController();
    auto controller = std::make_shared<AskForHelpController>(number, std::move(room), std::move(text));
    // Listening first: with everything at hand the list may come while the member registers.
    controllerListeners_.push_back(controller->addEventListener(Text(BaseAskController::FRIENDS_LOADED),
                                                                weakly(&AskFriendsMediator::friendsLoaded)));
    controllerListeners_.push_back(controller->addEventListener(Text(BaseAskController::FRIENDS_ASKED),
                                                                weakly(&AskFriendsMediator::friendsAsked)));
    controller_ = controller;
    if (auto context = facade()) context->registerMediator(controller);
}

void AskFriendsMediator::friendsLoaded(platform::Event& e) {
    auto* event = dynamic_cast<KalvoVMDataEvent*>(&e);
    if (!event || !window_) return;
    const Value list = event->data.isObject() ? event->data.asObject()->get("friendList") : Value();
    const Value selected = event->data.isObject() ? event->data.asObject()->get("selectedIndices") : Value();
    window_->setFriends(list.as<ArrayCollection>());
    auto indices = selected.as<Array>();
    // Starts the count from the preselected friends, replacing the count of any earlier list. With
    // indices 0 and 1 it is 2, and it falls to 0, clearing the window's selected state, once the
    // user deselects both.
    selectionCount_ = indices ? static_cast<int32_t>(indices->length()) : 0;
    window_->setHasSelected(selectionCount_ > 0);
}

void AskFriendsMediator::friendSelected(platform::Event& e) {
    auto* event = dynamic_cast<KalvoVMDataEvent*>(&e);
    auto entry = event ? event->data.as<AskFriendInfo>() : nullptr;
    if (!entry || !window_) return;
    // Reads the flag as the state after the click: a friend now selected adds one, a friend now
    // deselected takes one away. The flag must therefore be changed before the event is sent.
    selectionCount_ += entry->selected ? 1 : -1;
    window_->setHasSelected(selectionCount_ > 0);
}

void AskFriendsMediator::askFriends(platform::Event& e) {
    auto* event = dynamic_cast<KalvoVMDataEvent*>(&e);
    if (!event || !controller_) return;
    std::vector<uint32_t> ids;
    if (auto list = event->data.as<Array>())
        for (const Value& v : list->items()) ids.push_back(platform::toUint32(v));
    controller_->askFriends(ids);
}

void AskFriendsMediator::friendsAsked(platform::Event&) {
    disposeController();
    closeWindow();
}

void AskFriendsMediator::closed(platform::Event& e) {
    e.stopPropagation();
    disposeController();
    closeWindow();
}

// Can be called with no controller. The member is emptied before the controller is ended, so a
// nested call during the removal finds nothing left to do.
void AskFriendsMediator::disposeController() {
    controllerListeners_.clear();
    auto controller = std::exchange(controller_, nullptr);
    if (!controller) return;
    auto context = facade();
    const Text name(AskForHelpController::NAME);
    // Removes by name only if this very controller is registered under it; otherwise another
    // member of that name would be removed. A controller that is not registered, or has no
    // context, is disposed directly.
    if (context && context->retrieveMediator(name) == controller)
        context->removeMediator(name);
    else
        controller->dispose();
}

// Does nothing without a window. The count is reset with it, so the next window does not begin
// with the old selection.
void AskFriendsMediator::closeWindow() {
    if (!window_) return;
    if (window_->parent())
        if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->removeWindow(window_);
    windowListeners_.clear();
    window_.reset();
    selectionCount_ = 0;
}

}  // namespace kalvo
