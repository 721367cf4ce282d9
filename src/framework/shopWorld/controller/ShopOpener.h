#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/shop/Shop.gen.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class CallProxy;
class IUserData;

// The member "ShopOpener" of "com.kalvo::ShopOpener": the toolbar, action links, the stage view
// and the room panel open the world shops through it.
//
// The furniture shop opens in the user's own room, through the room's panel (which puts the room
// into its editing state); a user elsewhere is taken to the own room first. The room-template
// shop opens in the stage view's context while that is open, else in the inventory's.
class ShopOpener : public Mediator, public IShopOpener {
public:
    static constexpr std::string_view NAME = "ShopOpener";
    // The own room's panel, which opens the furniture shop there, and the room's editing state.
    static constexpr std::string_view ROOM_PANEL = "RoomShopMediator";
    static constexpr std::string_view EDITING = "editing";

    ShopOpener();
    ~ShopOpener() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IShopOpener::desc}; }
    void initialize() override {}
    void dispose() override {}

    // inventory: open on the owned rooms; tagStrings: the tags are identifiers from a link.
    void shopOpenerOpenRoomShop(std::shared_ptr<Array> tags = nullptr, bool inventory = false,
                                bool tagStrings = false) override;
    // functionalItems: open on the functional items.
    void shopOpenerOpenFurnitureShop(std::shared_ptr<Array> tags = nullptr, bool inventory = false,
                                     bool tagStrings = false, bool functionalItems = false) override;
    void shopOpenerOpenRoomShopForContentEditor() override;
    void shopOpenerOpenFurnitureShopForContentEditor() override;

    // What a request asks the shop to do once it is registered.
    enum class Open { Catalog, Inventory, FunctionalItems, ContentEditor };
    struct Request {
        Open open = Open::Catalog;
        std::shared_ptr<Array> tags;
        bool tagStrings = false;
    };
    // The own room's id ("0-<profile id>-<slot>") the user is in, else empty.
    static std::string ownRoomNow(const std::shared_ptr<IUserData>& user);
    // Runs the request on a registered world shop.
    static void openOn(IShop& shop, IShopContentEditor* editor, const Request& request);

private:
    void openFurniture(Request request);
    void furnitureInRoom(const Request& request, const std::string& roomId);
    // The own room the user was taken to is there; its panel, perhaps not yet.
    void roomArrived(const Request& request, const std::string& roomId);
    void roomMemberAdded(const Request& request, const std::string& roomId, platform::Event& added);
    void openRoomShop(Request request);
    // Registers a new world shop in the host and opens it, unless the host holds one already.
    static void openInHost(const std::shared_ptr<CallProxy>& host, const std::shared_ptr<CallProxy>& factory,
                           bool furniture, const Request& request);
    std::shared_ptr<IUserData> user() const;

    // While a shop waits for the own room's panel.
    Subscription panelWait_;
};

}  // namespace kalvo
