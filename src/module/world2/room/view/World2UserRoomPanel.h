#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextInput.h"
#include "platform/ui/resources/BoundText.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

class FunctionalItemBox;
class IBaseProfileInfo;
class IUserRoomPanelHost;
class RoomInfo;
class UserRoomUpdateForm;
class World2RoomImpl;

// The sticky window over a user room: the owner's name, the owner's house, the functional
// items, the double-click setting, the share link and the direct purchase of the room's items
// for everyone; for the owner the switch into edit mode ("myRoom") and, while editing
// ("editMyRoom"), the room's name, discarding and saving. The panel only raises its requests;
// its mediator carries them out. A panel minimised by the user stays minimised for the next
// user room of the run.
class World2UserRoomPanel : public StaticKalvoWindow {
public:
    static constexpr const char* WINDOW_NAME = "World2UserRoomPanelWindow";
    static constexpr const char* MY_ROOM = "myRoom";
    static constexpr const char* EDIT_MY_ROOM = "editMyRoom";
    // The requests raised on the panel.
    static constexpr const char* OPEN_INVENTORY = "openInventory";
    static constexpr const char* OPEN_CATALOG = "openCatalog";
    static constexpr const char* SAVE_ROOM_CHANGES = "saveRoomChanges";
    static constexpr const char* DISCARD_ROOM_CHANGES = "discardRoomChanges";
    static constexpr const char* TOGGLE_FRIENDS_ONLY = "toogleFriendsOnly";
    static constexpr const char* START_EDIT_MODE = "startEditMode";
    static constexpr const char* OPEN_SHARE_DIALOG = "openShareDialog";
    static constexpr const char* OPEN_OR_OWN_ROOM_CHANGED = "isSocialnetworkAvailableOrIsOwnRoomChanged";
    static constexpr double INITIAL_HEIGHT = 120;
    static constexpr double WIDTH = 760;
    static constexpr double MAXIMIZED_MIN_HEIGHT = 100;
    // What stays below the header when minimised: the row of links.
    static constexpr double MINIMIZED_BODY = 43;
    static constexpr double TOP = 40;
    static constexpr double TOP_PORTRAIT = 100;
    static constexpr double LEFT = 100;
    static constexpr uint32_t NAME_MAX_LENGTH = 24;
    // The turn of the yellow arrow that points at the save button.
    static constexpr int32_t SAVE_ARROW_ROTATION = 270;

    World2UserRoomPanel();
    ~World2UserRoomPanel() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // --- what the mediator feeds
    const std::shared_ptr<World2RoomImpl>& room() const { return room_; }
    // What the panel asks of the world; its mediator hands itself over before anything else.
    void setHost(std::weak_ptr<IUserRoomPanelHost> host) { host_ = std::move(host); }
    void setRoom(std::shared_ptr<World2RoomImpl> room);
    const std::shared_ptr<RoomInfo>& roomInfo() const { return roomInfo_; }
    void setRoomInfo(std::shared_ptr<RoomInfo> info);
    const std::shared_ptr<ArrayCollection>& functionalItemSkus() const { return functionalItemSkus_; }
    void setFunctionalItemSkus(std::shared_ptr<ArrayCollection> skus);
    bool uiIsExpanded() const { return uiIsExpanded_; }
    void setUiIsExpanded(bool v);

    bool isMyRoom() const { return isMyRoom_; }
    const std::shared_ptr<IBaseProfileInfo>& roomOwner() const { return roomOwner_; }
    const std::shared_ptr<UserRoomUpdateForm>& userRoomUpdateForm() const { return userRoomUpdateForm_; }
    bool isSocialnetworkAvailable() const { return isSocialnetworkAvailable_; }
    bool isSocialnetworkAvailableOrIsOwnRoom() const { return isSocialnetworkAvailable_ || isMyRoom_; }
    double heigthBeforeMinimized() const { return heigthBeforeMinimized_; }
    // Shared by every panel of the run (of the runtime).
    static bool minimized();
    static void setMinimized(bool v);

    // --- edit mode
    void goToEditing();
    void leaveEditing();
    // Takes the functional-item strip away.
    void removeFunctionalItemBox();
    // The strip while it hangs from the panel, else none.
    const std::shared_ptr<FunctionalItemBox>& functionalItemBox() const { return functionalItemBox_; }
    // Releases the name editor's watch on its text input.
    void close();

    // --- the controls' actions, also reachable without a pointer
    void clickEdit() { goToEditing(); }
    void clickPadLock();
    void clickSave();
    void clickDiscard();
    void clickCatalog();
    void clickInventory();
    void clickShare();
    void clickDirectPurchase();
    void clickDoubleClickSetting();
    void clickOwner();
    void clickHome();
    void clickFunctionalItems();
    // Each text change of the name field goes into the form.
    void nameChanged(const Text& name);

    // --- parts (null before the children exist)
    const std::shared_ptr<platform::Button>& editButton() const { return editButton_; }
    const std::shared_ptr<platform::Button>& discardButton() const { return discardButton_; }
    const std::shared_ptr<platform::Button>& catalogButton() const { return catalogButton_; }
    const std::shared_ptr<platform::Button>& inventoryButton() const { return inventoryButton_; }
    const std::shared_ptr<platform::Button>& doubleClickBox() const { return doubleClickBox_; }

    // The label of the edit button: on mobile clients only the text before its first "/".
    static Text editButtonLabel(const Text& bundleText, bool mobile);

protected:
    void createChildren() override;

private:
    std::shared_ptr<IUserRoomPanelHost> host() const { return host_.lock(); }
    void ownerProfileArrived(const std::shared_ptr<RoomInfo>& info, const std::shared_ptr<IBaseProfileInfo>& owner);
    void setIsMyRoom(bool v);
    void switchState(const char* state);
    void showStateControls();
    void prepareUpdateForm();
    void collapse();
    void onMinimize();
    void onMaximize();
    void onAddedToStage();
    void onCreationComplete();
    void placeForOrientation();
    void addFunctionalItemBox();
    std::shared_ptr<platform::Button> makeButton(const Text& label, const char* name,
                                                 void (World2UserRoomPanel::*onClick)());
    void ownerProfileAnswered(const std::shared_ptr<RoomInfo>& info, const Value& answer);
    void nameEdited();
    // The yellow arrow at the save button, at every change of the room's changed flag.
    void pointAtSaveButton();

    std::shared_ptr<World2RoomImpl> room_;
    std::shared_ptr<RoomInfo> roomInfo_;
    std::shared_ptr<ArrayCollection> functionalItemSkus_;
    std::shared_ptr<IBaseProfileInfo> roomOwner_;
    std::shared_ptr<UserRoomUpdateForm> userRoomUpdateForm_;
    bool isMyRoom_ = false;
    bool uiIsExpanded_ = false;
    bool isSocialnetworkAvailable_ = false;
    bool creationDone_ = false;
    bool switching_ = false;
    double heigthBeforeMinimized_ = INITIAL_HEIGHT;
    const bool mobile_;

    std::shared_ptr<platform::Label> ownerName_;
    std::shared_ptr<platform::Button> ownerLink_, homeLink_, functionalItemsLink_, shareLink_;
    std::shared_ptr<platform::Button> doubleClickBox_;
    std::shared_ptr<platform::Label> directPurchaseText_;
    std::shared_ptr<platform::Button> directPurchaseButton_;
    std::shared_ptr<platform::Button> editButton_, padLockButton_, catalogButton_, inventoryButton_;
    // The edit button follows the user's language.
    platform::BoundText editLabel_;
    std::shared_ptr<platform::Label> roomNameLabel_;
    std::shared_ptr<platform::TextInput> fieldName_;
    std::shared_ptr<platform::Button> discardButton_, saveButton_;

    std::shared_ptr<FunctionalItemBox> functionalItemBox_;
    std::weak_ptr<IUserRoomPanelHost> host_;
    // The strip's administrator requests, passed on from the panel.
    std::vector<Subscription> boxRequests_;
    std::vector<Subscription> clicks_;
    std::vector<Subscription> windowEvents_;
    Subscription nameWatch_;
    Subscription hasChangesWatch_;
    Subscription landscapeWatch_;
};

}  // namespace kalvo
