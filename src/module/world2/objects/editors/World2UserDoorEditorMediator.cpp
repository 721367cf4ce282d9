/*
 * Lets the signed-on user pick the room a door leads to and writes that room's id into the door. A
 * request goes to the room service, roomsArrived turns the answer into targets, and the dialog
 * makes one button per target. A click travels back as an event: select stores the id,
 * targetSelected copies it to the door, and finish closes the window and removes the mediator from
 * its context. The door must be set through setData before the choice is asked for, since the
 * request and the later steps read it from data_.
 */
#include "module/world2/objects/editors/World2UserDoorEditorMediator.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "domain/room/Room.gen.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "domain/services/RoomManagementService.gen.h"
#include "module/world2/RoomModelSupport.h"
#include "module/world2/World2.texts.h"
#include "platform/display/MouseEvent.h"
#include "platform/events/Event.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Responder.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/LogUtil.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

namespace {

std::shared_ptr<IKalvoLogger> logger() {
    return LogUtil::getLogger(World2UserDoorEditorMediator::classInfoStatic());
}

}  // namespace

// --- the choice

UserDoorTargetDialog::UserDoorTargetDialog() {
    setAutomationName(Text("userDoorTargetDialog"));
    setTitle(texts::world::userDoorTitle());
    setIsPopUp(true);
    setShowCloseButton(true);
    setWidth(240);
    setHeight(260);
}

// Targets may be set before or after the children exist. Both this method and setTargets call
// buildButtons, so whichever comes second fills the list.
void UserDoorTargetDialog::createChildren() {
    KalvoWindow::createChildren();
    list_ = std::make_shared<platform::VBox>();
    list_->setPercentWidth(100);
    addChild(list_);
    buildButtons();
}

void UserDoorTargetDialog::setTargets(std::vector<Target> targets) {
    targets_ = std::move(targets);
    buildButtons();
}

// Rebuilds the whole list from targets_, so repeated calls leave no stale buttons. Before
// createChildren has made list_ it does nothing, and targets_ keeps the rooms until then.
void UserDoorTargetDialog::buildButtons() {
    if (!list_) return;
    clicks_.clear();
    buttons_.clear();
    list_->removeAllChildren();
    for (const Target& target : targets_) {
        auto button = std::make_shared<uikit::Button>();
        // A room with a null or empty name is labelled with its id, so its button is never blank.
        button->setLabel(target.name.isNull() || target.name.empty() ? target.isrn : target.name);
        button->setName(target.isrn);
        button->setPercentWidth(100);
        clicks_.push_back(button->addEventListener(Text(platform::MouseEvent::CLICK),
                                                   weakly(this, &UserDoorTargetDialog::select, target.isrn)));
        list_->addChild(button);
        buttons_.push_back(button);
    }
}

void UserDoorTargetDialog::select(const Text& isrn) {
    // Stored before the event goes out, because targetSelected reads selected() while handling it.
    selected_ = isrn;
    dispatchEvent(std::make_shared<Event>(Text(TARGET_SELECTED)));
}

// --- the member

void World2UserDoorEditorMediator::dispose() {
    // Must come before dialog_ is reset, as closeDialog needs the pointer to take the window down.
    closeDialog();
    dialogEvents_.clear();
    dialog_.reset();
    data_.reset();
}

void World2UserDoorEditorMediator::displayTargetSelectDialog() {
    // Ignores a second request while one is under way, and data that is missing or not a link
    // object.
    if (asking_ || !std::dynamic_pointer_cast<World2UserLinkObject>(data_)) return;
    auto user = Contexts::available(contexts::User);
    auto authUser = user ? user->as<IUserHost>().authUser() : nullptr;
    auto rpc = Contexts::available(contexts::RPCManager);
    auto service = rpc ? std::dynamic_pointer_cast<RoomManagementService>(
                             rpc->as<IRPCManager>().getRemoteService(Text(ROOM_SERVICE)))
                       : nullptr;
    if (!authUser || !service) {
        logger()->warn("the rooms a door may lead to cannot be listed: no signed-on user or room service");
        return;
    }
    // Set before the call, so that an answer arriving within it can clear the flag again.
    asking_ = true;
    service->getStageView(
        responder(&World2UserDoorEditorMediator::roomsArrived, &World2UserDoorEditorMediator::roomsNotFetched),
        authUser->profileId());
}

void World2UserDoorEditorMediator::roomsNotFetched() {
    asking_ = false;
    logger()->warn("the rooms a door may lead to could not be fetched");
}

void World2UserDoorEditorMediator::roomsArrived(const Value& answer) {
    // Cleared before the early return below, so a request that ends without a dialog doesn't block
    // the next one.
    asking_ = false;
    auto door = std::dynamic_pointer_cast<World2UserLinkObject>(data_);
    auto gui = Contexts::available(contexts::GuiManager);
    if (!door || !gui) return;
    auto container = door->parent();
    auto room = container ? container->parent() : nullptr;
    // Stays null when the door has no container or room; then no listed room is left out as the
    // door's own.
    const Text here = room ? room->isrn() : Text();
    std::vector<UserDoorTargetDialog::Target> targets;
    auto description = roommodel::resultOf(answer).as<StageViewDescription>();
    if (auto rooms = description ? description->rooms() : nullptr)
        for (const Value& item : rooms->items()) {
            auto entry = item.as<PlainRoomDescription>();
            // A door into its own room would lead nowhere.
            if (!entry || entry->isrn().isNull() || entry->isrn().empty() || entry->isrn() == here) continue;
            targets.push_back({entry->isrn(), entry->name()});
        }
    // A dialog that already exists is reused with new targets. Its listeners are added only on
    // creation; adding them again would run targetSelected more than once per choice.
    if (!dialog_) {
        dialog_ = std::make_shared<UserDoorTargetDialog>();
        dialogEvents_.push_back(dialog_->addEventListener(Text(UserDoorTargetDialog::TARGET_SELECTED),
                                                          weakly(&World2UserDoorEditorMediator::targetSelected)));
        dialogEvents_.push_back(
            dialog_->addEventListener(Text("close"), weakly(&World2UserDoorEditorMediator::finish)));
    }
    dialog_->setTargets(std::move(targets));
    gui->as<IGuiManager>().addWindow(dialog_);
    gui->as<IGuiManager>().moveWindowIfCloseButtonHidden(dialog_);
}

void World2UserDoorEditorMediator::targetSelected() {
    auto door = std::dynamic_pointer_cast<World2UserLinkObject>(data_);
    if (door && dialog_ && !dialog_->selected().empty()) door->setDestroom(dialog_->selected());
    finish();
}

void World2UserDoorEditorMediator::finish() {
    // Taken out of the context, this member is disposed: keep it alive until it returns.
    auto self = shared_from_this();
    closeDialog();
    if (auto context = facade()) context->removeMediator(Text(NAME));
}

void World2UserDoorEditorMediator::closeDialog() {
    // Both finish and dispose come through here, so a dialog that has no parent, and thus isn't
    // shown, is left alone.
    if (!dialog_ || !dialog_->parent()) return;
    if (auto gui = Contexts::available(contexts::GuiManager)) gui->as<IGuiManager>().removeWindow(dialog_);
}

}  // namespace kalvo
