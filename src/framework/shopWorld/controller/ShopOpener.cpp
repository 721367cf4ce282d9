/*
 * Takes a request to open a world shop through to a shop that is registered in a host context and
 * told what to show. A furniture request first settles the room: it goes on at once in the user's
 * own room, otherwise it waits for the room's context and then for its panel. A room-template
 * request only picks its host. Contexts are reached asynchronously, so the request travels by
 * value through the callbacks, and a step that finds its context or proxy missing drops it
 * quietly.
 */
#include "framework/shopWorld/controller/ShopOpener.h"

#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "framework/shop/model/ShopHosts.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/IContextFacade.h"
#include "runtime/mvc/IMediator.h"

namespace kalvo {

ShopOpener::ShopOpener() = default;
ShopOpener::~ShopOpener() = default;

std::shared_ptr<IUserData> ShopOpener::user() const {
    auto users = available<IUserHost>(contexts::User);
    return users ? users->authUser() : nullptr;
}

// The prefix ends in a dash so that one profile id can't match the start of a longer one: for
// profile 42 the prefix "0-42-" accepts "0-42-3" but not "0-421-0". A missing user or a null room
// gives an empty string.
std::string ShopOpener::ownRoomNow(const std::shared_ptr<IUserData>& user) {
    if (!user || user->currentRoom().isNull()) return {};
    const std::string room = user->currentRoom().str();
    return room.rfind("0-" + std::to_string(user->profileId()) + "-", 0) == 0 ? room : std::string();
}

// Only the catalogue case uses the tags; the others ignore them. The editor may be null, and a
// content editor request then does nothing here.
void ShopOpener::openOn(IShop& shop, IShopContentEditor* editor, const Request& request) {
    switch (request.open) {
        case Open::Inventory:
            shop.openShopWithInventory(false);
            break;
        case Open::FunctionalItems:
            shop.openShopWithFunctionalItemsInventory(false);
            break;
        case Open::ContentEditor:
            if (editor) editor->openShopAsContentEditor();
            break;
        default:
            shop.openShop(request.tags, request.tagStrings);
    }
}

// --- the furniture shop

void ShopOpener::shopOpenerOpenFurnitureShop(std::shared_ptr<Array> tags, bool inventory, bool tagStrings,
                                             bool functionalItems) {
    // Functional items win over the inventory when both flags are set, and the catalogue is what
    // remains when neither is.
    const Open open = functionalItems ? Open::FunctionalItems : inventory ? Open::Inventory : Open::Catalog;
    openFurniture({open, std::move(tags), tagStrings});
}

void ShopOpener::shopOpenerOpenFurnitureShopForContentEditor() {
    openFurniture({Open::ContentEditor, nullptr, false});
}

void ShopOpener::openFurniture(Request request) {
    auto me = user();
    if (!me) return;
    std::string room = ownRoomNow(me);
    // Any of the user's own rooms will do here, whatever its last number; only a user elsewhere is
    // sent to the room ending in "-0".
    if (!room.empty()) return furnitureInRoom(request, room);
    // Elsewhere: into the own room first, then the shop opens there once the room is up.
    auto world = available<IWorldController>(contexts::WorldBus);
    if (!world) return;
    room = "0-" + std::to_string(me->profileId()) + "-0";
    const std::string context = std::string(ShopHosts::ROOM) + room;
    // The watch is set before the room change is requested, so the context can't appear unnoticed
    // in between. The request is copied into it and outlives this call.
    Contexts::watch(context, weakly(&ShopOpener::roomArrived, request, room));
    world->requestRoomChange(Text(room), true);
}

void ShopOpener::roomArrived(const Request& request, const std::string& roomId) {
    auto room = Contexts::available(std::string(ShopHosts::ROOM) + roomId);
    auto context = room ? room->facade() : nullptr;
    if (!context) return;
    if (context->retrieveMediator(Text(ROOM_PANEL))) return furnitureInRoom(request, roomId);
    // The room's panel comes once the room is entered, as a window of its own: the shop waits for
    // it, so that it opens through the panel and its window lies over the panel's.
    panelWait_ = context->addEventListener(Text(KalvoVMEvent::CONTEXT_MEMBER_ADDED),
                                           weakly(&ShopOpener::roomMemberAdded, request, roomId));
}

// Every member added to the room's context raises this event, so all but the panel are passed over
// and the wait goes on.
void ShopOpener::roomMemberAdded(const Request& request, const std::string& roomId, platform::Event& added) {
    auto* member = dynamic_cast<KalvoVMEvent*>(&added);
    if (!member || member->trgName.view() != ROOM_PANEL) return;
    panelWait_.reset();
    furnitureInRoom(request, roomId);
}

void ShopOpener::furnitureInRoom(const Request& request, const std::string& roomId) {
    auto room = Contexts::available(std::string(ShopHosts::ROOM) + roomId);
    auto context = room ? room->facade() : nullptr;
    if (!context) return;
    // The room's panel opens the shop (putting the room into its editing state), and an open shop
    // answers these calls in the room itself. Before the panel is up the shop opens here the same way.
    const bool answered =
        context->retrieveMediator(Text(ShopHosts::WORLD_SHOP)) || context->retrieveMediator(Text(ROOM_PANEL));
    // A content editor request never takes this way: the stub offers only IShop, and openOn would
    // have no editor to call. It goes on to the factory below instead.
    if (answered && request.open != Open::ContentEditor) {
        IShop::Stub shop(room);
        openOn(shop, nullptr, request);
        return;
    }
    // The factory may arrive later, so the room and the request are captured by value, and the
    // room's facade is fetched and checked again inside.
    Contexts::resolve({Text(contexts::WorldShopFactory)}, [room, request](const std::vector<Value>& proxies) {
        auto factory = proxies.empty() ? nullptr : proxies[0].as<CallProxy>();
        auto context = room->facade();
        if (!factory || !context) return;
        // The room is put into its editing state before the shop opens, as no panel does it on
        // this path; a room already editing is not set again.
        if (context->currentState().view() != EDITING) context->setCurrentState(Text(EDITING));
        openInHost(room, factory, true, request);
    });
}

// --- the room-template shop

void ShopOpener::shopOpenerOpenRoomShop(std::shared_ptr<Array> tags, bool inventory, bool tagStrings) {
    openRoomShop({inventory ? Open::Inventory : Open::Catalog, std::move(tags), tagStrings});
}

void ShopOpener::shopOpenerOpenRoomShopForContentEditor() {
    openRoomShop({Open::ContentEditor, nullptr, false});
}

void ShopOpener::openRoomShop(Request request) {
    // The host is chosen once, when the request is made; a stage view opened or closed while the
    // proxies are being resolved does not change it.
    const bool stageViewOpen = Contexts::available(ShopHosts::STAGE_VIEW) != nullptr;
    const Text host(stageViewOpen ? ShopHosts::STAGE_VIEW : ShopHosts::INVENTORY);
    Contexts::resolve({host, Text(contexts::WorldShopFactory)}, [request](const std::vector<Value>& proxies) {
        // The proxies are read in the order they were asked for, host first and factory second,
        // and both are needed.
        if (proxies.size() < 2) return;
        auto hostProxy = proxies[0].as<CallProxy>();
        auto factory = proxies[1].as<CallProxy>();
        if (hostProxy && factory) openInHost(hostProxy, factory, false, request);
    });
}

void ShopOpener::openInHost(const std::shared_ptr<CallProxy>& host, const std::shared_ptr<CallProxy>& factory,
                            bool furniture, const Request& request) {
    auto context = host->facade();
    // One world shop per host: an open one stays as it is.
    if (!context || context->retrieveMediator(Text(ShopHosts::WORLD_SHOP))) return;
    // The flag picks the factory interface the proxy is called through; from there on both kinds
    // of shop are handled alike.
    std::shared_ptr<IMediator> made = furniture ? IShopFurnitureFactory::Stub(factory).getFurnitureShopMediator()
                                                : IShopRoomFactory::Stub(factory).getRoomShopMediator();
    // The new mediator must be both a controller mediator, to be registered, and an IShop, to be
    // opened. If either cast fails, nothing is registered.
    auto member = std::dynamic_pointer_cast<IControllerMediator>(made);
    auto shop = std::dynamic_pointer_cast<IShop>(made);
    if (!member || !shop) return;
    // Registration comes before opening, so the shop is already a member of its host context when
    // it is told what to show.
    context->registerMediator(member);
    openOn(*shop, dynamic_cast<IShopContentEditor*>(shop.get()), request);
}

}  // namespace kalvo
