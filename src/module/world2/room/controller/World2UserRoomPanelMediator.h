#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "module/world2/room/view/IUserRoomPanelHost.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class CallProxy;
class IBaseProfileInfo;
class IRoomEditorSaving;
class LinkToChangedUserContentDialog;
class ResourceRefImpl;
class ShopProductInfoOpener;
class RoomIntroductionWindow;
class World2RoomImpl;
class World2UserRoomPanel;

// The member "RoomShopMediator" of a user room's context: it shows the room panel, carries out
// the panel's requests (edit mode, save, discard, friends-only, share, direct purchase of the
// room's items) and answers every request to open the furniture shop for this room. The room
// context's state "editing" is mirrored to the panel and reported on the world bus.
class World2UserRoomPanelMediator : public Mediator, public IShop, public IUserRoomPanelHost {
public:
    static constexpr std::string_view NAME = "RoomShopMediator";
    static constexpr std::string_view CLASS_NAME = "com.kalvo.world2::World2UserRoomPanelMediator";
    static constexpr std::string_view EDITING = "editing";
    static constexpr std::string_view WORLD_SHOP = "WorldShop";
    static constexpr std::string_view SHOP_FACTORY = contexts::WorldShopFactory;
    static constexpr std::string_view WORLD_BUS = contexts::WorldBus;
    static constexpr std::string_view STAGE_VIEW = contexts::StageView;
    static constexpr std::string_view FUNCTIONAL_ITEMS = contexts::FunctionalItemInventory;
    static constexpr std::string_view ANALYTICS = contexts::Analytics;
    static constexpr double SHARE_SCALE = 0.42;
    static constexpr int SHARE_SIZE = 400;

    World2UserRoomPanelMediator();
    ~World2UserRoomPanelMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IShop::desc}; }
    void initialize() override;
    void dispose() override;

    // --- IShop: each opens the furniture shop of this room, unless it is open already
    void openShopWithDirectPurchase(std::shared_ptr<Array> skus, Text userName,
                                    std::shared_ptr<AvatarSex> otherSex = nullptr) override;
    void openShop(std::shared_ptr<Array> tags = nullptr, bool flag = false) override;
    void openShopWithInventory(bool flag = false) override;
    void openShopWithFunctionalItemsInventory(bool flag = false) override;

    // --- the panel's requests
    void startEditMode();
    void saveRoomChanges();
    void discardRoomChanges();
    void toggleFriendsOnly();
    void openShareDialog();
    // The unique non-empty SKUs of the room's stored inventory links, in the order met.
    std::shared_ptr<Array> directPurchaseSkus() const;
    void directPurchaseRoom(const Text& userName);

    // --- the room introduction and the owner's shortcuts
    // Shows the room's introduction unless one is open or the room has none (or lacks its texts).
    void showRoomIntroduction();
    // Clicks on the panel: Ctrl and Alt show the introduction, Ctrl and Shift copy the room's public link.
    void ownerShortcut(bool ctrlKey, bool altKey, bool shiftKey);
    // The public page of a user room, "<base>/id/<owner>/<slot>"; empty for another kind of room,
    // a malformed room id or no base address.
    static Text publicRoomLink(std::string_view isrn, std::string_view base);
    const std::shared_ptr<RoomIntroductionWindow>& introductionScreen() const { return introductionScreen_; }
    // Opens the product information or editor that the functional-item strip asks for.
    const std::shared_ptr<ShopProductInfoOpener>& adminProductInfoOpener() const { return adminProductInfoOpener_; }
    // Set once the first session's introduction was shown; it holds for the rest of the run.
    static bool firstRoomScreenDisplayed();
    static void setFirstRoomScreenDisplayed(bool v);

    // --- state
    const std::shared_ptr<World2UserRoomPanel>& editorViewComponent() const { return editorViewComponent_; }

    // What the panel asks of the world.
    void pointYellowArrowAt(const std::shared_ptr<platform::DisplayObjectContainer>& target, double rotation) override;
    void showChromelessWindow(const std::shared_ptr<platform::UIComponent>& window,
                              const std::shared_ptr<platform::UIComponent>& owner) override;
    void hideChromelessWindow(const std::shared_ptr<platform::UIComponent>& window) override;
    std::shared_ptr<CallProxy> profiles() const override;
    std::shared_ptr<CallProxy> functionalItemProducts() const override;
    void showProfile(int32_t profileId) override;
    void openStageView(int32_t profileId) override;
    void openFurnitureShop() override;
    const std::shared_ptr<World2RoomImpl>& room() const { return room_; }
    const std::shared_ptr<LinkToChangedUserContentDialog>& shareDialog() const { return shareDialog_; }
    bool waitsForTrashAnswer() const { return trashAnswer_.active(); }
    // The text the error manager shows when the friends-only switch fails.
    static constexpr std::string_view FRIENDS_ONLY_FAILED = "The room's visibility could not be changed.";

private:
    std::shared_ptr<IInventoryShopState> roomShopState() const;
    void clearHeldItems();
    enum class ShopKind { DirectPurchase, Catalog, Inventory, FunctionalItems };
    struct ShopRequest {
        ShopKind kind;
        std::shared_ptr<Array> list;  // the SKUs or the tags
        Text userName;
        bool flag = false;
    };
    void requestShop(ShopRequest request);
    void openShopWith(const std::shared_ptr<CallProxy>& factory, const ShopRequest& request);
    void roomEntersState(const Text& state);
    void reportEditingState(bool editing);
    void setFriendsOnly(bool value);
    void friendsOnlyFailed(bool sent);
    void fetchFunctionalItems();
    void levelGate(const std::shared_ptr<IBaseProfileInfo>& profile);
    void buildShareDialog(const Text& pictureUrl);
    void postPartnerActivity(const Text& title, const Text& text);
    void introduceOwnRoom();
    void introductionClosed();
    void listenToPanel();
    // The room editor member, as the save reaches it; none without one.
    std::shared_ptr<IRoomEditorSaving> editorSaving() const;
    void roomCompleted();
    void panelClicked(Event& e);
    void contextEntersState(Event& e);
    void profileArrived(const Value& answer);
    void panelDirectPurchase(Event& e);
    void shopFactoryResolved(const ShopRequest& request, const std::vector<Value>& proxies);
    void trashAnswered(bool confirmed, const std::shared_ptr<ArrayCollection>& inventoryInfos);
    void sharePictureArrived(bool resolved);
    void refetchFunctionalItems(const std::weak_ptr<World2RoomImpl>& asked);
    void levelChanged(const std::weak_ptr<IBaseProfileInfo>& profile);
    std::shared_ptr<IContextFacade> roomContext() const;
    bool registered() const { return registered_; }

    std::shared_ptr<World2RoomImpl> room_;
    std::shared_ptr<World2UserRoomPanel> editorViewComponent_;
    std::shared_ptr<CallProxy> guiManager_;
    std::shared_ptr<LinkToChangedUserContentDialog> shareDialog_;
    std::shared_ptr<ResourceRefImpl> sharePicture_;
    std::shared_ptr<RoomIntroductionWindow> introductionScreen_;
    std::shared_ptr<ShopProductInfoOpener> adminProductInfoOpener_;
    Subscription introductionClose_;
    Subscription shortcutClicks_;
    bool registered_ = false;
    std::vector<Subscription> panelListeners_;
    std::vector<Subscription> sharePictureListeners_;
    Subscription stateListener_;
    Subscription roomCompleteListener_;
    Subscription levelListener_;
    Subscription trashAnswer_;
};

}  // namespace kalvo
