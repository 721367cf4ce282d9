/*
 * Builds the window over a user room, decides which controls each state shows, and turns clicks
 * into events on the panel or calls to its host. The mediator may set the room, the room info and
 * the item list before the controls exist, so the setters keep what they get and createChildren
 * and onCreationComplete catch up later. Editing runs from goToEditing, which raises the request,
 * removes the item strip, switches the state and fills the form, to leaveEditing, which brings the
 * strip back. The strip is a window of its own and appears only once creation is complete.
 */
#include "module/world2/room/view/World2UserRoomPanel.h"

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/external/SocialNetworkUtils.h"
#include "core/features/FeatureHost.h"
#include "domain/forms/FormValidationUtil.h"
#include "domain/forms/Forms.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "framework/shop/events/ShopEvents.h"
#include "module/world2/RoomModelSupport.h"
#include "module/world2/World2.texts.h"
#include "module/world2/room/InventoryInfoImpl.h"
#include "module/world2/room/World2RoomImpl.h"
#include "module/world2/room/events/DirectPurchaseEvent.h"
#include "module/world2/room/view/FunctionalItemBox.h"
#include "module/world2/room/view/IUserRoomPanelHost.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/containers/Box.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Pending.h"
#include "platform/value/PerRuntime.h"

namespace kalvo {

using roommodel::availableContext;
using roommodel::resultOf;

namespace {

// Held once per runtime and not in the panel, so the choice outlives the window in which the user
// made it.
struct PanelSettings {
    bool minimized = false;
};

PanelSettings& settings() {
    return platform::perRuntime<PanelSettings>();
}

// Without an analytics context the page goes unreported and the caller carries on.
void trackPage(std::string_view path) {
    if (auto analytics = availableContext(contexts::Analytics)) analytics->as<IAnalytics>().trackPage(Text(path));
}

}  // namespace

// The mobile flag is read once here and stays fixed for the panel's life; only the orientation is
// followed later. No control exists yet, so nothing here may touch one.
World2UserRoomPanel::World2UserRoomPanel() : mobile_(features::on(features::mobile)) {
    setLayout(platform::PanelLayout::Absolute);
    setAutomationName(Text(WINDOW_NAME));
    setShowMinimizeButton(true);
    setIsSticky(true);
    setResizable(false);
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    setHeight(INITIAL_HEIGHT);
    setWidth(WIDTH);
    move(LEFT, TOP);
    addState({Text(MY_ROOM), Text(), {}});
    addState({Text(EDIT_MY_ROOM), Text(), {}});
}

World2UserRoomPanel::~World2UserRoomPanel() = default;

bool World2UserRoomPanel::minimized() {
    return settings().minimized;
}

// Only stores the choice. The window changes its size in onMinimize and onMaximize, and a later
// panel reads the flag in onAddedToStage.
void World2UserRoomPanel::setMinimized(bool v) {
    settings().minimized = v;
}

// A text without "/" comes back whole, because find then gives npos and substr takes everything.
// On mobile "Edit/Decorate" becomes "Edit", and a text that starts with "/" becomes empty.
Text World2UserRoomPanel::editButtonLabel(const Text& bundleText, bool mobile) {
    if (!mobile) return bundleText;
    const std::string_view text = bundleText.view();
    return Text(text.substr(0, text.find('/')));
}

// --- what the mediator feeds

void World2UserRoomPanel::setRoom(std::shared_ptr<World2RoomImpl> room) {
    room_ = std::move(room);
    if (doubleClickBox_) doubleClickBox_->setSelected(room_ && room_->hloDoubleClick());
    // The old watch goes before the null check, so a room that was replaced or cleared can no
    // longer bring up the arrow.
    hasChangesWatch_.reset();
    if (!room_) return;
    hasChangesWatch_ =
        room_->addEventListener(Text("hasChangesChanged"), weakly(this, &World2UserRoomPanel::pointAtSaveButton));
}

void World2UserRoomPanel::pointAtSaveButton() {
    // The bubble manager keeps one arrow per target, so repeated changes reuse it.
    auto services = host();
    // A change can arrive before createChildren has made the button or after the host has gone;
    // then there is nothing to point at or nobody to ask.
    if (!services || !saveButton_) return;
    services->pointYellowArrowAt(saveButton_, SAVE_ARROW_ROTATION);
}

// The list is kept even while no strip is shown, since addFunctionalItemBox hands it to the next
// one.
void World2UserRoomPanel::setFunctionalItemSkus(std::shared_ptr<ArrayCollection> skus) {
    functionalItemSkus_ = std::move(skus);
    if (functionalItemBox_) functionalItemBox_->setSkus(functionalItemSkus_);
}

// Does nothing until onCreationComplete has set creationDone_; that method then makes the call
// again for an own room. An existing strip is removed first, so repeated calls leave one strip and
// one set of forwarding listeners.
void World2UserRoomPanel::addFunctionalItemBox() {
    if (!creationDone_) return;
    removeFunctionalItemBox();
    auto box = std::make_shared<FunctionalItemBox>();
    // At the panel's initial width of 760 the strip is 757 wide. At the starting place and height
    // its top lies at 40 + 120 = 160.
    box->setWidth(width() - 3);
    box->setPopUpOwner(std::static_pointer_cast<platform::UIComponent>(shared_from_this()));
    box->setHost(host_);
    box->setSkus(functionalItemSkus_);
    // It hangs from the panel's lower edge.
    box->move(x(), y() + height());
    functionalItemBox_ = box;
    // The strip is a window of its own: its requests reach the panel's opener through the panel.
    for (const char* type : {ShopAdminEvent::OPEN_PRODUCT_EDITOR, ShopAdminEvent::OPEN_PRODUCT_INFO})
        boxRequests_.push_back(box->addEventListener(
            Text(type),
            // Each request is dispatched again as a fresh copy of the event that came in.
            platform::weakly(
                this, [](World2UserRoomPanel* self, platform::Event& event) { self->dispatchEvent(event.clone()); }),
            platform::weakOf(this)));
    // Without a host the strip is still made and remembered, but not shown.
    if (auto services = host())
        services->showChromelessWindow(box, std::static_pointer_cast<platform::UIComponent>(shared_from_this()));
}

void World2UserRoomPanel::removeFunctionalItemBox() {
    // Moving the pointer out empties the member before the host is called, so a nested call finds
    // no strip and returns early. Clearing the subscriptions next stops the forwarding before the
    // window is hidden.
    auto box = std::move(functionalItemBox_);
    boxRequests_.clear();
    if (!box) return;
    box->setPopUpOwner(nullptr);
    box->setSkus(nullptr);
    if (auto services = host()) services->hideChromelessWindow(box);
}

void World2UserRoomPanel::setUiIsExpanded(bool v) {
    if (uiIsExpanded_ == v) return;
    uiIsExpanded_ = v;
    // The early return has shown that the value differs, so the old value must be !v.
    dispatchPropertyChange(Text("uiIsExpanded"), Value(!v), Value(v));
}

// The event stands for the combined answer of isSocialnetworkAvailableOrIsOwnRoom(). It goes out
// when ownership changes, even if the social network already makes that answer true.
void World2UserRoomPanel::setIsMyRoom(bool v) {
    if (isMyRoom_ == v) return;
    isMyRoom_ = v;
    dispatchEvent(std::make_shared<Event>(Text(OPEN_OR_OWN_ROOM_CHANGED)));
}

void World2UserRoomPanel::setRoomInfo(std::shared_ptr<RoomInfo> info) {
    roomInfo_ = std::move(info);
    // The former owner is dropped at once, so clickDirectPurchase does nothing until the new
    // profile arrives and cannot name the wrong person.
    roomOwner_.reset();
    if (!roomInfo_) {
        setIsMyRoom(false);
        return;
    }
    // An owner id of 0 does not count as the user's own room, even if signedOnProfileId() gives 0
    // as well.
    if (roomInfo_->owner() == roommodel::signedOnProfileId() && roomInfo_->owner() != 0) {
        setIsMyRoom(true);
        switchState(MY_ROOM);
        addFunctionalItemBox();
    } else {
        setIsMyRoom(false);
    }
    auto services = host();
    auto cache = services ? services->profiles() : nullptr;
    if (!cache) return;
    // The profile may come from the first read or later through ownerProfileAnswered. Both ways
    // pass this pointer on, so ownerProfileArrived can tell an answer for an earlier room from one
    // for the current room.
    std::shared_ptr<RoomInfo> asked = roomInfo_;
    // A failed fetch leaves the panel without title and owner.
    readOrRetry(
        [&] {
            if (auto owner = IProfileHost::Stub(cache).getBaseProfileInfo(roomInfo_->owner()))
                ownerProfileArrived(asked, owner);
        },
        weakly(this, &World2UserRoomPanel::ownerProfileAnswered, asked));
}

// An answer that holds no profile casts to null and is ignored.
void World2UserRoomPanel::ownerProfileAnswered(const std::shared_ptr<RoomInfo>& info, const Value& answer) {
    if (auto owner = std::dynamic_pointer_cast<IBaseProfileInfo>(resultOf(answer).asObject()))
        ownerProfileArrived(info, owner);
}

// Rooms are compared by object and not by owner id, so an answer asked for through an earlier
// RoomInfo is dropped even when both rooms have the same owner.
void World2UserRoomPanel::ownerProfileArrived(const std::shared_ptr<RoomInfo>& info,
                                              const std::shared_ptr<IBaseProfileInfo>& owner) {
    // Only for the room the panel still shows.
    if (info != roomInfo_) return;
    roomOwner_ = owner;
    setTitle(roomInfo_->name());
    // If the label does not exist yet, createChildren fills it from roomOwner_.
    if (ownerName_) ownerName_->setText(owner->name());
}

// --- states

void World2UserRoomPanel::switchState(const char* state) {
    // The state must be set first, because showStateControls reads it back from currentState().
    setCurrentState(Text(state));
    showStateControls();
}

void World2UserRoomPanel::showStateControls() {
    // The edit button stands for the whole set of controls here: it is null until createChildren
    // runs, which ends with this call and so applies a state set earlier.
    if (!editButton_) return;
    const std::string_view state = currentState().view();
    // In "myRoom" the purchase, edit, padlock, catalog and inventory controls show. In
    // "editMyRoom" catalog and inventory stay and are joined by the name label, the field, discard
    // and save. In any other state only the purchase controls remain.
    const bool owner = state == MY_ROOM || state == EDIT_MY_ROOM;
    const bool editing = state == EDIT_MY_ROOM;
    // Visibility and layout change together; a control that was only made invisible would still
    // take up its width in the row.
    auto show = [](const std::shared_ptr<platform::UIComponent>& c, bool v) {
        c->setVisible(v);
        c->setIncludeInLayout(v);
    };
    // While editing, the editing controls take the direct purchase's place.
    show(directPurchaseText_, !editing);
    show(directPurchaseButton_, !editing);
    show(editButton_, owner && !editing);
    // The padlock is a setting of the room, not of its editing: while editing it leaves its
    // place in the row to the name and the editing buttons, which fill the panel's width.
    show(padLockButton_, owner && !editing);
    show(catalogButton_, owner);
    show(inventoryButton_, owner);
    show(roomNameLabel_, editing);
    show(fieldName_, editing);
    show(discardButton_, editing);
    show(saveButton_, editing);
}

void World2UserRoomPanel::goToEditing() {
    // The state check stops a call made while already editing. The flag covers the time before
    // that, when the request is out but the state is still the old one.
    if (currentState().view() == EDIT_MY_ROOM || switching_) return;
    // The mediator answers "startEditMode" by entering the room's editing state, which calls
    // back here; that second call must change nothing.
    switching_ = true;
    dispatchEvent(std::make_shared<Event>(Text(START_EDIT_MODE)));
    switching_ = false;
    removeFunctionalItemBox();
    switchState(EDIT_MY_ROOM);
    // This runs after the request has been answered, so a form the room was given meanwhile is
    // taken over and no second one is made.
    prepareUpdateForm();
}

void World2UserRoomPanel::leaveEditing() {
    if (currentState().view() != EDIT_MY_ROOM) return;
    // Ownership is looked up again and not assumed from the editing state; a room that is no
    // longer the user's goes back to the base state "".
    switchState(isMyRoom_ ? MY_ROOM : "");
    addFunctionalItemBox();
}

// The form is shared with the room: the panel takes the one the room has, or makes one from the
// room's sku, name and description and gives it to the room. Names typed later through nameChanged
// therefore land in the object the room holds.
void World2UserRoomPanel::prepareUpdateForm() {
    if (!room_) return;
    if (!userRoomUpdateForm_) {
        if (!room_->userRoomForm()) {
            auto form = std::make_shared<UserRoomUpdateForm>();
            const Text sku = room_->inventoryInfo() ? room_->inventoryInfo()->sku() : Text();
            const Text name = roomInfo_ ? roomInfo_->name() : Text();
            const Text description = roomInfo_ ? roomInfo_->description() : Text();
            form->initForm(Text(), nullptr, nullptr, nullptr, nullptr, nullptr, sku, 0, name, description, nullptr);
            room_->setUserRoomForm(form);
        }
        userRoomUpdateForm_ = room_->userRoomForm();
        userRoomUpdateForm_->setValidateOnlyChangedProperties(true);
    }
    if (fieldName_) {
        fieldName_->setText(userRoomUpdateForm_->name());
        if (roomNameLabel_) roomNameLabel_->setText(userRoomUpdateForm_->name());
        // The form's checks on the name (not blank, at most 24 characters) read the name field's
        // text; they find the field by its name among the children of its row. Each entry attaches
        // them afresh, so they never pile up.
        if (auto row = std::dynamic_pointer_cast<platform::UIComponent>(fieldName_->parent())) {
            FormValidationUtil::removeFormValidators(*userRoomUpdateForm_);
            FormValidationUtil::createFormValidators(*userRoomUpdateForm_, row);
        }
    }
}

// Updates the form and the label but not the input field, so a caller other than the field itself
// has to set the field's text separately.
void World2UserRoomPanel::nameChanged(const Text& name) {
    if (userRoomUpdateForm_) userRoomUpdateForm_->setName(name);
    if (roomNameLabel_) roomNameLabel_->setText(name);
}

void World2UserRoomPanel::close() {
    // The watch is set only in createChildren, so from here on typing reaches neither the form nor
    // the label.
    nameWatch_.reset();
}

// --- the controls

void World2UserRoomPanel::clickPadLock() {
    // Like the other request handlers below, this one changes nothing in the panel itself; the
    // listener carries the request out.
    dispatchEvent(std::make_shared<Event>(Text(TOGGLE_FRIENDS_ONLY)));
}
void World2UserRoomPanel::clickSave() {
    dispatchEvent(std::make_shared<Event>(Text(SAVE_ROOM_CHANGES)));
}
// Raising the request does not end editing by itself; the state changes only when leaveEditing is
// called.
void World2UserRoomPanel::clickDiscard() {
    dispatchEvent(std::make_shared<Event>(Text(DISCARD_ROOM_CHANGES)));
}
void World2UserRoomPanel::clickCatalog() {
    trackPage("/Client/roomEditor/directPurchase/open");
    dispatchEvent(std::make_shared<Event>(Text(OPEN_CATALOG)));
}
void World2UserRoomPanel::clickInventory() {
    dispatchEvent(std::make_shared<Event>(Text(OPEN_INVENTORY)));
}
void World2UserRoomPanel::clickShare() {
    dispatchEvent(std::make_shared<Event>(Text(OPEN_SHARE_DIALOG)));
}

void World2UserRoomPanel::clickDirectPurchase() {
    // The owner's name is needed for the purchase; without the profile nothing happens.
    if (!roomOwner_) return;
    dispatchEvent(
        std::make_shared<DirectPurchaseEvent>(Text(DirectPurchaseEvent::DIRECT_PURCHASE_ROOM), roomOwner_->name()));
}

// Copies the box's state to the room and does not flip it. Code that calls this without a click
// must set the box first, or the room gets the same value again.
void World2UserRoomPanel::clickDoubleClickSetting() {
    if (!doubleClickBox_) return;
    // A click on the icon flips the box too; a click on the box has flipped it already.
    const bool on = doubleClickBox_->selected();
    if (room_) room_->setHloDoubleClick(on);
}

void World2UserRoomPanel::clickOwner() {
    // The page is reported before the room check, so a click counts even when there is no room
    // info and no profile opens.
    trackPage("/Client/roomEditor/profile/open");
    if (!roomInfo_) return;
    if (auto services = host()) services->showProfile(roomInfo_->owner());
}

void World2UserRoomPanel::clickHome() {
    trackPage("/Client/roomEditor/stageview/open");
    if (!roomInfo_) return;
    if (auto services = host()) services->openStageView(roomInfo_->owner());
}

void World2UserRoomPanel::clickFunctionalItems() {
    if (auto services = host()) services->openFurnitureShop();
}

// The subscription goes into clicks_ to keep the handler attached. The handler holds the panel
// weakly, since the panel owns the button and a strong reference back would keep both alive.
std::shared_ptr<platform::Button> World2UserRoomPanel::makeButton(const Text& label, const char* name,
                                                                  void (World2UserRoomPanel::*onClick)()) {
    auto button = std::make_shared<platform::Button>();
    button->setLabel(label);
    button->setName(Text(name));
    clicks_.push_back(button->addEventListener(Text(platform::MouseEvent::CLICK), weakly(this, onClick)));
    return button;
}

// Lays out two rows in a column: the links, then the purchase controls together with the owner's
// controls. Every control is made here whatever the state; the last lines then apply the name and
// state that arrived earlier.
void World2UserRoomPanel::createChildren() {
    StaticKalvoWindow::createChildren();
    auto column = std::make_shared<platform::VBox>();
    column->move(8, 0);
    auto row = std::make_shared<platform::HBox>();
    ownerLink_ = makeButton(Text(), "World2UserRoomPanelUserProfileLink", &World2UserRoomPanel::clickOwner);
    ownerName_ = std::make_shared<platform::Label>();
    ownerName_->setName(Text("ownerName"));
    homeLink_ =
        makeButton(texts::world::userRoomHome(), "World2UserRoomPanelStageViewLink", &World2UserRoomPanel::clickHome);
    functionalItemsLink_ = makeButton(texts::world::userRoomItems(), "World2UserRoomPanelFunctionalItemsLink",
                                      &World2UserRoomPanel::clickFunctionalItems);
    functionalItemsLink_->setMaxWidth(86);
    doubleClickBox_ = makeButton(Text(), "doubleClickBox", &World2UserRoomPanel::clickDoubleClickSetting);
    // As a toggle the button carries the setting in its selected state, which setRoom and
    // onCreationComplete fill from the room.
    doubleClickBox_->setToggle(true);
    shareLink_ =
        makeButton(texts::world::userRoomShare(), "World2UserRoomPanelShareLink", &World2UserRoomPanel::clickShare);
    shareLink_->setMaxWidth(86);
    for (const auto& c : {std::static_pointer_cast<platform::UIComponent>(ownerLink_),
                          std::static_pointer_cast<platform::UIComponent>(ownerName_),
                          std::static_pointer_cast<platform::UIComponent>(homeLink_),
                          std::static_pointer_cast<platform::UIComponent>(functionalItemsLink_),
                          std::static_pointer_cast<platform::UIComponent>(doubleClickBox_),
                          std::static_pointer_cast<platform::UIComponent>(shareLink_)})
        row->addChild(c);
    column->addChild(row);

    auto purchase = std::make_shared<platform::HBox>();
    directPurchaseText_ = std::make_shared<platform::Label>();
    directPurchaseText_->setText(texts::world::userRoomDirectPurchase());
    directPurchaseText_->setWidth(173);
    directPurchaseText_->setHeight(40);
    directPurchaseButton_ =
        makeButton(texts::world::userRoomBuyItems(), "directPurchaseButton", &World2UserRoomPanel::clickDirectPurchase);
    directPurchaseButton_->setWidth(134);
    directPurchaseButton_->setHeight(35);
    purchase->addChild(directPurchaseText_);
    purchase->addChild(directPurchaseButton_);
    column->addChild(purchase);

    // The owner's controls share the second row with the direct purchase, so a minimised panel
    // (the header and the row of links) hides them too.
    auto owner = purchase;
    editButton_ = makeButton(Text(), "editButton", &World2UserRoomPanel::clickEdit);
    // The callback uses editButton_ without a check, so the button has to be made first. Each new
    // text passes through editButtonLabel, so the mobile shortening also holds after a change of
    // language.
    editLabel_ = platform::BoundText(texts::world::RoomMenuEditButton, [this](const Text& text) {
        editButton_->setLabel(editButtonLabel(text, mobile_));
    });
    padLockButton_ =
        makeButton(texts::world::userRoomFriendsOnly(), "padLockButton", &World2UserRoomPanel::clickPadLock);
    catalogButton_ = makeButton(texts::world::userRoomCatalog(), "catalogButton", &World2UserRoomPanel::clickCatalog);
    inventoryButton_ =
        makeButton(texts::world::userRoomInventory(), "inventoryButton", &World2UserRoomPanel::clickInventory);
    roomNameLabel_ = std::make_shared<platform::Label>();
    roomNameLabel_->setName(Text("roomNameLabel"));
    fieldName_ = std::make_shared<platform::TextInput>();
    // The form's checks look the field up by this name among the children of its row, so renaming
    // it or wrapping it in another container would cut them off.
    fieldName_->setName(Text("field_name"));
    fieldName_->setMaxChars(NAME_MAX_LENGTH);
    fieldName_->setWidth(140);
    // Kept apart from clicks_ so that close() can release this watch alone.
    nameWatch_ = fieldName_->addEventListener(Text("change"), weakly(this, &World2UserRoomPanel::nameEdited));
    discardButton_ = makeButton(texts::world::userRoomDiscard(), "discardButton", &World2UserRoomPanel::clickDiscard);
    saveButton_ = makeButton(texts::world::userRoomSave(), "saveButton", &World2UserRoomPanel::clickSave);
    for (const auto& c : {std::static_pointer_cast<platform::UIComponent>(editButton_),
                          std::static_pointer_cast<platform::UIComponent>(padLockButton_),
                          std::static_pointer_cast<platform::UIComponent>(catalogButton_),
                          std::static_pointer_cast<platform::UIComponent>(inventoryButton_),
                          std::static_pointer_cast<platform::UIComponent>(roomNameLabel_),
                          std::static_pointer_cast<platform::UIComponent>(fieldName_),
                          std::static_pointer_cast<platform::UIComponent>(discardButton_),
                          std::static_pointer_cast<platform::UIComponent>(saveButton_)})
        owner->addChild(c);
    addChild(column);

    windowEvents_.push_back(addEventListener(Text(MINIMIZE), weakly(this, &World2UserRoomPanel::onMinimize)));
    windowEvents_.push_back(addEventListener(Text(MAXIMIZE), weakly(this, &World2UserRoomPanel::onMaximize)));
    windowEvents_.push_back(
        addEventListener(Text(Event::ADDED_TO_STAGE), weakly(this, &World2UserRoomPanel::onAddedToStage)));
    windowEvents_.push_back(
        addEventListener(Text("creationComplete"), weakly(this, &World2UserRoomPanel::onCreationComplete)));
    // The owner's profile may have arrived before the label existed.
    if (ownerName_ && roomOwner_) ownerName_->setText(roomOwner_->name());
    showStateControls();
}

void World2UserRoomPanel::onCreationComplete() {
    isSocialnetworkAvailable_ = SocialNetworkUtils::canPostToSocialNetwork();
    // Sent without comparing, because the network answer has only now been read and setIsMyRoom
    // reports changes of ownership only.
    dispatchEvent(std::make_shared<Event>(Text(OPEN_OR_OWN_ROOM_CHANGED)));
    // Must come before the next line, since addFunctionalItemBox returns at once while this is
    // false. An own room set earlier has its state already but no strip yet.
    creationDone_ = true;
    if (currentState().view() == MY_ROOM) addFunctionalItemBox();
    if (doubleClickBox_) doubleClickBox_->setSelected(room_ && room_->hloDoubleClick());
}

// --- minimise and maximise

void World2UserRoomPanel::collapse() {
    // With a header of 30, for example, the window becomes 30 + 43 = 73 high. That is below the
    // maximised minimum of 100, so the minimum height is lowered as well.
    const double collapsed = getHeaderHeight() + MINIMIZED_BODY;
    setHeight(collapsed);
    setMinHeight(collapsed);
    setShowMaximizeButton(true);
    setShowMinimizeButton(false);
}

void World2UserRoomPanel::onMinimize() {
    setMinimized(true);
    // The height has to be read before collapse() changes it, or maximising would bring back the
    // collapsed height.
    heigthBeforeMinimized_ = height();
    collapse();
}

void World2UserRoomPanel::onMaximize() {
    setMinimized(false);
    // A panel that opened already minimised has not passed through onMinimize, so this gives it
    // the initial height of 120.
    setHeight(heigthBeforeMinimized_);
    setMinHeight(MAXIMIZED_MIN_HEIGHT);
    setShowMaximizeButton(false);
    setShowMinimizeButton(true);
}

void World2UserRoomPanel::onAddedToStage() {
    // Calls collapse() and not onMinimize(), which would overwrite the remembered height when a
    // collapsed panel is added to the stage again.
    if (minimized()) collapse();
    if (!mobile_) return;
    placeForOrientation();
    // Assigning replaces the watch of an earlier stay on the stage, so the panel keeps a single
    // one.
    landscapeWatch_ = features::host().addEventListener(Text("landscapeChanged"),
                                                        weakly(this, &World2UserRoomPanel::placeForOrientation));
}

void World2UserRoomPanel::nameEdited() {
    nameChanged(fieldName_->text());
}

void World2UserRoomPanel::placeForOrientation() {
    // Leaving the stage has no listener of its own, so the first orientation change afterwards
    // ends the watch. onAddedToStage sets it again.
    if (!stage()) {
        landscapeWatch_.reset();
        return;
    }
    const bool landscape = features::on(features::landscape);
    // Only the vertical place changes, to 40 in landscape or 100 in portrait; the horizontal one
    // stays where it was.
    move(x(), landscape ? TOP : TOP_PORTRAIT);
}

}  // namespace kalvo
