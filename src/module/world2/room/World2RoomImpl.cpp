/*
 * Keeps a room model in step with its lists: listeners on the tile, object, avatar and pending
 * lists set parents, maintain the lookup maps and clean up after items that leave. Each list
 * setter drops the old listener before it takes in the new list, so changes to a replaced list no
 * longer reach the room. Removing an owned container also gives back its line item and removes its
 * persistables, steered by the isrn and the flags set around the removal. Marks for the highest
 * users are found through the avatar index and announced through the chat context, with a timed
 * retry while there is none. dispose takes the lists down again in a fixed order.
 */
#include "module/world2/room/World2RoomImpl.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/features/FeatureHost.h"
#include "core/mapping/Mapping.h"
#include "core/persistence/PersistenceUtil.h"
#include "core/vm/Application.h"
#include "core/vm/KalvoVMGlobals.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/room/Avatars.gen.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "domain/services/ShopService.gen.h"
#include "framework/bubbles/HLOBubbleManager.h"
#include "module/world2/RoomModelSupport.h"
#include "module/world2/avatar/World2AvatarImpl.h"
#include "module/world2/avatar/World2PetAvatarImplImpl.h"
#include "module/world2/objects/RoomDisplayInterfaces.h"
#include "module/world2/room/InventoryInfoImpl.h"
#include "platform/events/Event.h"
#include "platform/store/LocalStores.h"
#include "platform/ui/collections/CollectionEvent.h"
#include "platform/value/Coerce.h"
#include "platform/value/Dictionary.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/ServerLog.h"
#include "runtime/logging/Trazer.h"
#include "runtime/proxy/ObjectUtil.h"

namespace kalvo {
namespace {

// The most bytes configuredUid keeps of a uid.
constexpr std::size_t kUidLength = 8;
// Entries in this store are keyed by line item id, and an entry being there means double click is
// switched off for that room.
constexpr const char* kHloDoubleClickStore = "avoidHLODoubleClicks";

// The room product SKUs whose background tile can be restored, and that tile's uri. Only the rooms
// whose tile is known to the client are listed; the other rooms' tiles are catalogue data of the
// deployment, and a room missing here is reported as "Missing backgroundtile" rather than guessed.
constexpr std::pair<std::string_view, std::string_view> kRestoreTable[] = {
    {"UR_INT_Bistro", "object:/Catalog/World/Tiles/100_ur_intern/Bistro/001"},
    {"UR_INT_LEV_Garten002", "object:/Catalog/World/Tiles/100_ur_intern/Leveling/UR_INT_LEV_Garten/001"},
    {"ur_room_Villa_002", "object:/Catalog/World/Tiles/100_ur_intern/Villa/Villa001"},
    {"UR_Room_WG22_70", "object:/Catalog/World/Tiles/UR_BG_WG22_70"},
    {"UR_INT_PowerFlower", "object:/Catalog/World/Tiles/Hippie_Background"},
    {"UR_Room_WG19_pink", "object:/Catalog/World/Tiles/UR_BG_WG19_pink"},
    {"UR_INT_LEV_Garten001", "object:/Catalog/World/Tiles/100_ur_intern/Leveling/UR_INT_LEV_Garten/001"},
    {"UR_Room_Holz_blau_rasen", "object:/Catalog/World/Tiles/UR_BG_Holz_blau_rasen"},
    {"UR_OVL_Holzraum_Terrasse_Moebel", "object:/Catalog/World/Tiles/BG_Userroom_Holzboden_Terrasse"},
    {"UR_INT_Leveling_Scifi001", "object:/Catalog/World/Tiles/100_ur_intern/Leveling/UR_INT_Leveling_Scifi/005"},
    {"ur_room_Villa001", "object:/Catalog/World/Tiles/100_ur_intern/Villa/Villa001"},
    {"UR_INT_LEV_Schlafzimmer", "object:/Catalog/World/Tiles/100_ur_intern/Leveling/UR_INT_LEV_Schlafzimmer/001"},
    {"UR_INT_LEV_Schlafzimmer_002", "object:/Catalog/World/Tiles/100_ur_intern/Leveling/UR_INT_LEV_Schlafzimmer/001"},
    {"UR_INT_RockRooom", "object:/Catalog/World/Tiles/100_ur_intern/UR_INT_RockRoom/UR_INT_RockRoom_2"},
    {"UR_Room_Beton_dark", "object:/Catalog/World/Tiles/UR_BG_Beton_dark"},
};

std::shared_ptr<P2D> point(double x, double y) {
    auto p = std::make_shared<P2D>();
    p->setX(x);
    p->setY(y);
    return p;
}

// Three separate points, the fewest that validate accepts for an area. Each is its own object, so
// moving one leaves the others where they are.
std::shared_ptr<ArrayCollection> threeOrigins() {
    auto list = std::make_shared<ArrayCollection>();
    for (int i = 0; i < 3; ++i) list->addItem(Value(std::static_pointer_cast<Object>(point(0, 0))));
    return list;
}

// Gives 0 for a container without inventory info; containerRemoved takes 0 to mean that there is
// no owned item to give back.
int32_t lineItemOf(const World2ObjectContainer& container) {
    const auto& info = container.inventoryInfo();
    return info ? info->lineItemId() : 0;
}

// The avatar index key: type and profile id ("Avatar42", "Pet42-7").
Text avatarKey(const WorldBaseAvatar& avatar) {
    return Text(avatar.type().str() + avatar.profileId().str());
}

// Builds the key from a bare profile id, so 42 gives "Avatar42". It finds only avatars whose type
// text is "Avatar"; a pet's key has another prefix.
Text avatarKey(int32_t profileId) {
    return Text("Avatar" + std::to_string(profileId));
}

using roommodel::availableContext;
using roommodel::signedOnProfileId;

// Null when there is no application or it has no local stores; both callers then leave the setting
// as it is.
std::shared_ptr<LocalStore> hloDoubleClickStore() {
    auto globals = KalvoVMGlobals::getInstance();
    auto app = globals ? globals->application() : nullptr;
    if (!app || !app->localStores()) return nullptr;
    return app->localStores()->getLocal(kHloDoubleClickStore, "/");
}

// Ties a kind to the getter and setter of its flag on the avatar, so that marking and unmarking
// run through one piece of code for all kinds.
struct MarkKind {
    std::string_view kind;
    bool (World2AvatarImpl::*get)() const;
    void (World2AvatarImpl::*set)(bool);
};
// The order here is also the order in which markHighestInRoom sets the flags and calls the chat,
// whatever order the kinds were asked for in.
constexpr MarkKind kMarks[] = {
    {World2RoomImpl::MOST_FAMOUS, &World2AvatarImpl::isMostFamousUser, &World2AvatarImpl::setIsMostFamousUser},
    {World2RoomImpl::HIGHEST_HOME_VALUE, &World2AvatarImpl::hasHighestHomeValueUser,
     &World2AvatarImpl::setHasHighestHomeValueUser},
    {World2RoomImpl::MOST_SOCIAL, &World2AvatarImpl::isMostSocialUser, &World2AvatarImpl::setIsMostSocialUser},
};

// Throws for a kind that is not in the table. setHighestInRoom calls this first, so an unknown
// kind changes nothing.
const MarkKind& markOf(std::string_view kind) {
    for (const auto& m : kMarks)
        if (m.kind == kind) return m;
    throw Error(Text("unknown highest in room kind " + std::string(kind)));
}

}  // namespace

World2RoomImpl::World2RoomImpl() {
    // The list has to be empty at this point: indexing an avatar calls shared_from_this, which
    // fails until a shared_ptr owns the room.
    setAvatars(std::make_shared<ArrayCollection>());
    setChildren(makeObject());
    setPendingObjectContainers(std::make_shared<Dictionary>());
    pendingObjectCollection_ = std::make_shared<ArrayCollection>();
    // Unlike the other lists, the pending list is made once here and is never replaced, so this
    // one listener lasts until dispose.
    pendingHandler_ = collectionEvents(*pendingObjectCollection_)
                          .addEventListener(
                              Text(CollectionEvent::COLLECTION_CHANGE), [this](Event& e) { pendingChanged(e); }, false,
                              LIST_PRIORITY);
    // Without an RPC manager context the shop service stays null; nothing in the constructor tries
    // again later.
    if (auto rpc = availableContext(contexts::RPCManager))
        shopService_ =
            std::dynamic_pointer_cast<ShopService>(IRPCManager::Stub(rpc).getRemoteService(Text("ShopService")));
}

World2RoomImpl::~World2RoomImpl() = default;

// --- tiles

void World2RoomImpl::setBackgrounds(std::shared_ptr<ArrayCollection> list) {
    tilesHandler_.reset();
    // A null list, as dispose passes, only drops the listener and clears the property.
    if (list) {
        auto self = std::static_pointer_cast<World2Room>(shared_from_this());
        for (const auto& item : list->items())
            if (auto tile = item.as<World2Tile>()) tile->setParent(self);
        tilesHandler_ = collectionEvents(*list).addEventListener(
            Text(CollectionEvent::COLLECTION_CHANGE), [this](Event& e) { tilesChanged(e); }, false, LIST_PRIORITY);
    }
    World2Room::setBackgrounds(std::move(list));
}

void World2RoomImpl::tilesChanged(const Event& event) {
    // The cast holds because the handler is registered for COLLECTION_CHANGE alone; the other list
    // handlers rely on the same.
    const auto& change = static_cast<const CollectionEvent&>(event);
    const bool added = change.kind() == CollectionChangeKind::Add;
    if (!added && change.kind() != CollectionChangeKind::Remove) return;
    // Null on removal, so the one loop below either sets the room as parent or clears it.
    auto self = added ? std::static_pointer_cast<World2Room>(shared_from_this()) : nullptr;
    for (const auto& item : change.items())
        if (auto tile = item.as<World2Tile>()) tile->setParent(self);
}

// --- containers

Text World2RoomImpl::uidFor(const World2ObjectContainer& container) {
    return ObjectUtil::getInstance().createShortUID(lineItemOf(container));
}

// Brings a uid into one form, so that "ab12cd34ef" becomes "AB12CD34". Null stays null and does
// not turn into an empty text.
Text World2RoomImpl::configuredUid(const Text& uid) {
    if (uid.isNull()) return uid;
    std::string text(uid.view().substr(0, std::min(uid.view().size(), kUidLength)));
    // Uids are hexadecimal; a cut inside a multi-byte character would leave broken text.
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0x80)) text.pop_back();
    // toupper is undefined for negative values, hence the cast to unsigned char first.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return Text(text);
}

// Must run before the container is entered in the children map, which is keyed by uid. A uid that
// is already set is kept; only an empty one is derived from the line item.
void World2RoomImpl::adoptContainer(World2ObjectContainer& container) {
    if (container.uid().empty()) container.setUid(uidFor(container));
    container.setParent(std::static_pointer_cast<World2Room>(shared_from_this()));
}

// Swaps the container list and rebuilds the children map from it. The given list is cleaned in
// place: items that are no containers and repeated uids are taken out, so the caller's list may
// come back shorter.
void World2RoomImpl::setObjects(std::shared_ptr<ArrayCollection> list) {
    // The old containers only lose their parent. This does not go through containerRemoved, so no
    // line item is given back and no persistable is removed.
    if (const auto& previous = objects()) {
        for (const auto& item : previous->items())
            if (auto container = item.as<World2ObjectContainer>()) container->setParent(nullptr);
    }
    objectsHandler_.reset();
    World2Room::setObjects(list);
    // The map exists exactly as long as there is a list; containerAdded and containerRemoved
    // therefore test it for null.
    setChildren(list ? makeObject() : nullptr);
    if (!list) return;
    std::vector<const Object*> seen;
    // The index moves on only when an item is kept, because a removal shifts the next item into
    // the same place.
    for (std::size_t i = 0; i < list->length();) {
        const Value item = list->getItemAt(i);
        auto container = item.as<World2ObjectContainer>();
        if (!container) {
            Trazer::traze(Value(shared_from_this()),
                          {Value(Text("not an object container: " + toDisplayText(item).str()))});
            list->removeItemAt(i);
            continue;
        }
        adoptContainer(*container);
        const bool repeated = std::find(seen.begin(), seen.end(), container.get()) != seen.end();
        // The first container with a uid wins: uids A, B, A leave A and B, with the map pointing
        // at the first A.
        if (repeated || children()->members().find(container->uid().view())) {
            list->removeItemAt(i);
            continue;
        }
        seen.push_back(container.get());
        children()->set(container->uid(), item);
        ++i;
    }
    // Attached only after the cleaning. Otherwise each container dropped above would run through
    // containerRemoved, and its line item would be given back to the owner.
    objectsHandler_ = collectionEvents(*list).addEventListener(
        Text(CollectionEvent::COLLECTION_CHANGE), [this](Event& e) { objectsChanged(e); }, false, LIST_PRIORITY);
}

void World2RoomImpl::objectsChanged(const Event& event) {
    const auto& change = static_cast<const CollectionEvent&>(event);
    if (change.kind() == CollectionChangeKind::Add) {
        for (const auto& item : change.items()) containerAdded(item);
    } else if (change.kind() == CollectionChangeKind::Remove) {
        for (const auto& item : change.items()) containerRemoved(item);
    }
}

// Uid and parent are set before "parentCreated" goes out, so its listeners can use both; the map
// entry follows after the event. A container whose uid is already in the map takes over that
// entry.
void World2RoomImpl::containerAdded(const Value& item) {
    auto container = item.as<World2ObjectContainer>();
    if (!container) return;
    adoptContainer(*container);
    container->dispatchEvent(std::make_shared<Event>(Text("parentCreated")));
    if (children()) children()->set(container->uid(), item);
}

// Undoes containerAdded and, for an owned container in a room with an isrn, also gives back the
// line item and removes the persistables found in it. A container with line item 0 only loses its
// parent and map entry.
void World2RoomImpl::containerRemoved(const Value& item) {
    auto container = item.as<World2ObjectContainer>();
    // A container being moved by the editor stays in the room, with its parent and map entry.
    if (!container || container->isPending()) return;
    container->setParent(nullptr);
    const Text uid = container->uid();
    if (children()) {
        // Only its own entry: a later container entered under that uid keeps its place.
        const Value* held = children()->members().find(uid.view());
        if (held && held->asObject().get() == container.get()) children()->members().remove(uid.view());
    }
    if (const int32_t lineItem = lineItemOf(*container); lineItem != 0) {
        // The owned item goes back to the owner's items; after its map entry has gone, so that
        // the room no longer counts as holding it.
        if (!isrn().empty() && !keepingLineItems_) removeLineItem(lineItem);
        // Remembered for removedUidFor. If the same line item is taken out again later, the newer
        // uid replaces this one.
        removedUidsByLineItemId_[lineItem] = uid;
        // keepingLineItems_ is not asked here: persistables are removed even when
        // takeOutKeepingLineItem holds the line item back.
        if (!isrn().empty() && persistenceUtil_) {
            ValueList persistables;
            ObjectUtil::getInstance().collectObjectsByType(
                item, [](const Value& v) { return v.asPtr<IPersistable>() != nullptr; }, persistables);
            persistenceUtil_->removePersistables(persistables);
        }
    }
}

// Relies on the list reporting the removal before removeItemAt returns, since the flag counts only
// during that call. The former value is put back rather than false, so a nested call does not end
// the outer one early. The object list must exist.
void World2RoomImpl::takeOutKeepingLineItem(std::size_t index) {
    const bool was = std::exchange(keepingLineItems_, true);
    objects()->removeItemAt(index);
    keepingLineItems_ = was;
}

// Gives a null text when no container with this line item has been removed from the room.
Text World2RoomImpl::removedUidFor(int32_t lineItemId) const {
    auto it = removedUidsByLineItemId_.find(lineItemId);
    return it == removedUidsByLineItemId_.end() ? Text() : it->second;
}

// Disposes the command belonging to each container that leaves the pending list, then reports a
// change of validity.
void World2RoomImpl::pendingChanged(const Event& event) {
    const auto& change = static_cast<const CollectionEvent&>(event);
    if (change.kind() == CollectionChangeKind::Remove) {
        auto commands = std::dynamic_pointer_cast<Dictionary>(pendingObjectContainers());
        for (const auto& item : change.items()) {
            if (!commands) break;
            const Value* command = commands->find(item);
            if (!command) continue;
            // Copied out first, because the pointer leads into the dictionary and the entry is
            // removed on the next line. Removing before disposing also means that code run by
            // dispose no longer finds the command.
            const Value held = *command;
            commands->remove(item);
            if (auto* disposable = held.asPtr<IDisposable>()) disposable->dispose();
        }
    }
    const bool valid = isValid();
    // Listeners hear only of a flip: going from no pending container to one sends the event, going
    // from one to two does not.
    if (valid != wasValid_) {
        wasValid_ = valid;
        dispatchEvent(std::make_shared<Event>(Text("isValidChanged")));
    }
}

// Valid means that nothing is pending; after dispose has dropped the list, the answer is true as
// well.
bool World2RoomImpl::isValid() const {
    return !pendingObjectCollection_ || pendingObjectCollection_->length() == 0;
}

// Validity follows from the pending list alone, so assigning it throws whatever the value.
void World2RoomImpl::setIsValid(bool) {
    throw Error(Text("cannot set isValid"));
}

// --- avatars

void World2RoomImpl::setAvatars(std::shared_ptr<ArrayCollection> list) {
    // Listener and index go before the new list is stored, so a null list leaves the room with
    // neither. markHighestInRoom and setHighestInRoom both cope with a missing index.
    avatarsHandler_.reset();
    setAvatarsById(nullptr);
    World2Room::setAvatars(list);
    if (!list) return;
    setAvatarsById(makeObject());
    avatarsHandler_ = collectionEvents(*list).addEventListener(
        Text(CollectionEvent::COLLECTION_CHANGE), [this](Event& e) { avatarsChanged(e); }, false, LIST_PRIORITY);
    for (std::size_t i = 0; i < list->length();) {
        auto avatar = list->getItemAt(i).as<WorldBaseAvatar>();
        // Avatars lacking a screen position or an attitude are taken out of the given list itself,
        // not just left out of the index.
        if (!avatar || !avatar->screenPosition() || !avatar->attitude()) {
            list->removeItemAt(i);
            continue;
        }
        indexAvatar(*avatar);
        ++i;
    }
}

// Sets the parent even when there is no index. A second avatar with the same type and profile id
// replaces the first one's entry.
void World2RoomImpl::indexAvatar(WorldBaseAvatar& avatar) {
    avatar.setParent(std::static_pointer_cast<World2Room>(shared_from_this()));
    if (auto* index = avatarIndex()) index->set(avatarKey(avatar), Value(avatar.shared_from_this()));
}

void World2RoomImpl::avatarsChanged(const Event& event) {
    const auto& change = static_cast<const CollectionEvent&>(event);
    if (change.kind() == CollectionChangeKind::Add) {
        for (const auto& item : change.items())
            if (auto avatar = item.as<WorldBaseAvatar>()) indexAvatar(*avatar);
    } else if (change.kind() == CollectionChangeKind::Remove) {
        for (const auto& item : change.items()) {
            auto avatar = item.as<WorldBaseAvatar>();
            if (!avatar) continue;
            // A pet the owner takes out while editing goes back to the owner's items.
            if (auto pet = std::dynamic_pointer_cast<World2PetAvatarImplImpl>(avatar); pet && isEditing())
                removePetLineItem(pet);
            if (auto* index = avatarIndex()) index->members().remove(avatarKey(*avatar).view());
        }
    }
}

void World2RoomImpl::addAvatar(const std::shared_ptr<WorldBaseAvatar>& avatar) {
    if (!avatar || !avatars()) return;
    // Has to come before the marking: the list's change event enters the avatar in the index, and
    // markHighestInRoom finds it only there.
    avatars()->addItem(Value(std::static_pointer_cast<Object>(avatar)));
    auto user = std::dynamic_pointer_cast<World2Avatar>(avatar);
    if (!user) return;
    std::vector<std::string_view> kinds;
    // Covers a holder whose id was set before the avatar entered the room, when there was nobody
    // yet to mark.
    for (const auto& m : kMarks)
        if (highestInRoomId(m.kind) == user->id()) kinds.push_back(m.kind);
    markHighestInRoom(std::move(kinds));
}

void World2RoomImpl::removeAvatar(const std::shared_ptr<WorldBaseAvatar>& avatar) {
    if (!avatar || !avatars()) return;
    const auto& items = avatars()->items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Compares by identity, so another avatar object with the same profile id stays. Returns
        // right after the removal, as the list being walked has changed.
        if (items[i].asObject().get() == avatar.get()) {
            avatars()->removeItemAt(i);
            return;
        }
    }
}

// --- highest in room

int32_t World2RoomImpl::highestInRoomId(std::string_view kind) const {
    // Whatever is neither of these two kinds is answered with the reputation holder, so callers
    // must pass a kind from kMarks.
    if (kind == MOST_FAMOUS) return mostFamousProfileId();
    if (kind == HIGHEST_HOME_VALUE) return mostValuableHomeProfileId();
    return highestReputationProfileId();
}

void World2RoomImpl::setMostFamousProfileId(int32_t id) {
    setHighestInRoom(MOST_FAMOUS, id);
}
void World2RoomImpl::setMostValuableHomeProfileId(int32_t id) {
    setHighestInRoom(HIGHEST_HOME_VALUE, id);
}
void World2RoomImpl::setHighestReputationProfileId(int32_t id) {
    setHighestInRoom(MOST_SOCIAL, id);
}

// Moves a mark from one user to another. When most famous goes from 42 to 7, "Avatar42" loses its
// flag, 7 is stored, and "Avatar7" is marked and announced if present. Setting the same id again
// clears the flag and so announces the user once more.
void World2RoomImpl::setHighestInRoom(std::string_view kind, int32_t id) {
    const MarkKind& mark = markOf(kind);
    if (auto* index = avatarIndex()) {
        // The previous holder must be looked up before the new id is stored below, since
        // highestInRoomId reads the stored one.
        const Value* held = index->members().find(avatarKey(highestInRoomId(kind)).view());
        if (auto avatar = held ? held->as<World2AvatarImpl>() : nullptr) ((*avatar).*mark.set)(false);
    }
    // The calls name the base class because this class's own setters lead back here and would
    // recurse without end.
    if (kind == MOST_FAMOUS) World2Room::setMostFamousProfileId(id);
    if (kind == HIGHEST_HOME_VALUE) World2Room::setMostValuableHomeProfileId(id);
    if (kind == MOST_SOCIAL) World2Room::setHighestReputationProfileId(id);
    markHighestInRoom({kind});
}

void World2RoomImpl::retryHighestInRoom() {
    chatTimeout_ = {};
    // The waiting kinds are emptied before the call, so if the chat is still missing they are
    // collected afresh and a new timeout is set.
    markHighestInRoom(std::exchange(retryKinds_, {}));
}

// Flags the present holder of each given kind and tells the chat. Holders not in the room are
// skipped; addAvatar marks them when they arrive.
void World2RoomImpl::markHighestInRoom(std::vector<std::string_view> kinds) {
    if (kinds.empty() || !avatarIndex()) return;
    auto chat = availableContext(contexts::Chat);
    if (!chat) {
        // One retry at a time, carrying every kind still to mark.
        for (auto kind : kinds)
            if (std::find(retryKinds_.begin(), retryKinds_.end(), kind) == retryKinds_.end())
                retryKinds_.push_back(kind);
        auto& loop = EventLoop::current();
        if (chatTimeout_.pending()) return;
        chatTimeout_ = loop.setTimeout(HIGHEST_IN_ROOM_RETRY_MS, weakly(this, &World2RoomImpl::retryHighestInRoom));
        return;
    }
    chatTimeout_ = {};
    for (const auto& m : kMarks) {
        if (std::find(kinds.begin(), kinds.end(), m.kind) == kinds.end()) continue;
        const int32_t id = highestInRoomId(m.kind);
        // Fetched and tested again in each round, since a chat call in the round before could lead
        // to setAvatars and a different index or none.
        auto* index = avatarIndex();
        const Value* held = index ? index->members().find(avatarKey(id).view()) : nullptr;
        auto avatar = held ? held->as<World2AvatarImpl>() : nullptr;
        // An avatar already flagged is passed over, so asking twice for the same kind does not
        // announce the user twice.
        if (!avatar || ((*avatar).*m.get)()) continue;
        ((*avatar).*m.set)(true);
        const Value args[] = {Value(Text(m.kind)), Value(id)};
        chat->call("highestInRoom", Args(args));
    }
}

// --- derived state

int32_t World2RoomImpl::owner() const {
    // The owner is the number between the first and second dash: "2-42-7" gives 42, and so does
    // "2-42". No dash, an empty field, a number too large or stray characters as in "2-4x-7" give
    // 0.
    const std::string_view id = isrn().view();
    const auto first = id.find('-');
    if (first == std::string_view::npos) return 0;
    const auto second = id.find('-', first + 1);
    const std::string_view field =
        id.substr(first + 1, second == std::string_view::npos ? id.npos : second - first - 1);
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    return ec == std::errc() && end == field.data() + field.size() ? value : 0;
}

bool World2RoomImpl::isPublicRoom() const {
    // Only the first character is looked at. A room without an isrn is not public, though it has
    // no owner either.
    return !isrn().empty() && isrn().view().front() == '1';
}

bool World2RoomImpl::isEditing() const {
    const auto& context = facade();
    return context && context->currentState().view() == "editing";
}

// True for a container that has a sku but no line item, when a private room is seen by someone
// other than its owner. Rooms without an isrn and public rooms hide nothing.
bool World2RoomImpl::hidesContainer(const World2ObjectContainer& container) const {
    const auto& info = container.inventoryInfo();
    if (!info || info->sku().empty() || info->lineItemId() > 0) return false;
    if (isrn().empty() || isPublicRoom()) return false;
    return owner() != signedOnProfileId();
}

void World2RoomImpl::setFacade(std::shared_ptr<IContextFacade> context) {
    // Compared before the base class stores the new context, as afterwards the two would be equal.
    const bool changed = context != facade();
    // Stays true once set, even after the context is taken away again.
    if (context) hadContext_ = true;
    WorldModelMember::setFacade(std::move(context));
    if (changed && hasEventListener("propertyChange")) dispatchEvent(std::make_shared<Event>(Text("propertyChange")));
}

// --- privileges and settings

bool World2RoomImpl::hasPrivilege(const Text& name) const {
    // The room's own list is asked first and needs no context; the signed-on user's privileges
    // count only while the room has a facade.
    if (roomInfo_ && roomInfo_->privileges()) {
        for (const auto& item : roomInfo_->privileges()->items())
            if (toDisplayText(item).view() == name.view()) return true;
    }
    if (!facade()) return false;
    auto user = availableContext(contexts::User);
    auto authUser = user ? user->as<IUserHost>().authUser() : nullptr;
    return authUser && authUser->hasIntristicPrivilege(name);
}

bool World2RoomImpl::mobileOwner() const {
    return userIsOwner() && features::on(features::mobile);
}

// Needs both the ownership and the inventory info, which can be set in either order, so both
// setters call it and the later one has effect.
void World2RoomImpl::readHloDoubleClick() {
    if (!mobileOwner() || !inventoryInfo()) return;
    try {
        auto store = hloDoubleClickStore();
        if (!store) return;
        hloDoubleClick_ = !store->has(std::to_string(inventoryInfo()->lineItemId()));
    } catch (const Error& e) {
        Trazer::traze(Value(shared_from_this()),
                      {Value(Text("double click setting not readable: " + std::string(e.what())))});
    }
}

void World2RoomImpl::setHloDoubleClick(bool value) {
    if (value == hloDoubleClick_ || !mobileOwner()) return;
    hloDoubleClick_ = value;
    // Without inventory info there is no key to store under, so the new value holds in memory
    // only.
    if (!inventoryInfo()) return;
    try {
        auto store = hloDoubleClickStore();
        if (!store) return;
        const std::string key = std::to_string(inventoryInfo()->lineItemId());
        // Only the switched-off state is stored. Switching on removes the entry, which matches
        // readHloDoubleClick taking a missing entry as on.
        if (value)
            store->remove(key);
        else
            store->set(key, Value(true));
        store->flush();
    } catch (const Error& e) {
        // The setting still holds for the rest of the visit.
        Trazer::traze(Value(shared_from_this()),
                      {Value(Text("double click setting not stored: " + std::string(e.what())))});
    }
}

void World2RoomImpl::setInventoryInfo(std::shared_ptr<InventoryInfo> info) {
    World2Room::setInventoryInfo(std::move(info));
    readHloDoubleClick();
}

void World2RoomImpl::setUserIsOwner(bool value) {
    World2Room::setUserIsOwner(value);
    readHloDoubleClick();
}

// --- objects by type

ValueList World2RoomImpl::getObjectsOfType(const ClassInfo& type) const {
    ValueList found;
    if (!objects()) return found;
    for (const auto& item : objects()->items()) {
        auto container = item.as<World2ObjectContainer>();
        if (!container || !container->objects()) continue;
        for (const auto& object : container->objects()->items()) {
            const auto held = object.asObject();
            if (held && held->classInfo().isSubclassOf(type)) found.push_back(object);
        }
    }
    return found;
}

ValueList World2RoomImpl::getHloPersistableObjects() const {
    ValueList found;
    for (const auto& object : getObjectsOfType(World2PersistableObject::classInfoStatic()))
        if (auto persistable = object.as<World2PersistableObject>();
            persistable && persistable->ptype().view() == "HLO")
            found.push_back(object);
    return found;
}

// --- new rooms and validation

void World2RoomImpl::initDefaults() {
    setAvatars(std::make_shared<ArrayCollection>());
    // Setting a list that is not null calls shared_from_this, so a shared_ptr must already own the
    // room; this method cannot be called from the constructor.
    setBackgrounds(std::make_shared<ArrayCollection>());
    setObjects(std::make_shared<ArrayCollection>());
    setPlaceableArea(threeOrigins());
    setWalkableArea(threeOrigins());
    setPpm(50);
    setType(World2ComponentType::ROOM);
}

// Collects every problem instead of stopping at the first; an empty array means the room passed.
std::shared_ptr<Array> World2RoomImpl::validate() {
    auto problems = makeArray();
    const auto enough = [](const std::shared_ptr<ArrayCollection>& area) { return area && area->length() >= 3; };
    if (!enough(walkableArea())) problems->push(Value(Text("invalid walkable area")));
    if (!enough(placeableArea())) problems->push(Value(Text("invalid placeable area")));
    // Starting from 0 means points with negative coordinates do not widen the area, and a missing
    // area measures as the padding alone.
    double maxX = 0;
    double maxY = 0;
    if (placeableArea()) {
        for (const auto& item : placeableArea()->items()) {
            auto p = item.as<P2D>();
            if (!p) continue;
            // Infinite and NaN coordinates are left out, and fractions are cut, so 99.9 counts as
            // 99.
            if (std::isfinite(p->x())) maxX = std::max(maxX, std::trunc(p->x()));
            if (std::isfinite(p->y())) maxY = std::max(maxY, std::trunc(p->y()));
        }
    }
    const double height = maxY + PLACEABLE_AREA_PADDING;
    const double width = maxX + PLACEABLE_AREA_PADDING;
    const std::string limit = std::to_string(BITMAP_MAX_WIDTH_AND_HEIGHT);
    if (height > BITMAP_MAX_WIDTH_AND_HEIGHT)
        problems->push(Value(Text("placeable area too high, must not be higher than " + limit + "pixels")));
    if (width > BITMAP_MAX_WIDTH_AND_HEIGHT)
        problems->push(Value(Text("placeable area too wide, must not be wider than " + limit + "pixels")));
    // Tested apart from the two limits above, since an area can keep to both sides and still cover
    // too many pixels.
    if (width * height > static_cast<double>(BITMAP_MAX_PIXELS))
        problems->push(Value(Text("placeable area too large, must not cover a rectangle with more than " +
                                  std::to_string(BITMAP_MAX_PIXELS) + "pixels")));
    return problems;
}

// The match is exact, including upper and lower case. A null text tells the caller that the sku is
// not in the table.
Text World2RoomImpl::restoredTileUri(std::string_view sku) {
    for (const auto& [key, uri] : kRestoreTable)
        if (key == sku) return Text(uri);
    return Text();
}

// Does nothing when the configuration already has a tile. Otherwise it sends a warning in either
// case, whether the tile could be put back or not.
void World2RoomImpl::restoreMissingBackgroundTile() {
    const auto& cfg = config();
    const auto& info = inventoryInfo();
    if (!cfg || !info || (cfg->backgrounds() && cfg->backgrounds()->length() > 0)) return;
    const Text uri = restoredTileUri(info->sku().view());
    const bool restored = !uri.isNull();
    if (restored) {
        auto tileInfo = std::make_shared<InventoryInfoImpl>();
        tileInfo->setUri(uri);
        auto tileCfg = std::make_shared<World2TileCfg>();
        tileCfg->setInventoryInfo(tileInfo);
        tileCfg->setPosition(point(0, 0));
        // The configuration may have an empty list or none at all; only in the second case is one
        // made.
        if (!cfg->backgrounds()) cfg->setBackgrounds(std::make_shared<ArrayCollection>());
        cfg->backgrounds()->addItem(Value(std::static_pointer_cast<Object>(tileCfg)));
    }
    const std::string shortMessage = restored ? "Restoring backgroundtile" : "Missing backgroundtile";
    std::string message = shortMessage + "\nclass: World2RoomImpl\nprofileId: " + std::to_string(signedOnProfileId());
    const Text version = Mapping::getInstance().runtimeVersion;
    // The version line is written only for a restored tile, and left out when the version is empty
    // or still "unset".
    if (restored && !version.empty() && version.view() != "unset") message += "\nair version: " + version.str();
    message += "\nisrn: " + isrn().str() + "\nsku " + info->sku().str() + "\nuri " + info->uri().str();
    ServerLog::instance().send(
        {Text(shortMessage), Text(message),
         Text(restored ? "IllegalState.RestoringBackgroundTile" : "IllegalState.MissingBackgroundTile"),
         Text("Warning")});
}

// --- disposal

void World2RoomImpl::dispose() {
    // Comes first because it needs the context and the isrn of the room. A room lacking either has
    // no states cleared here.
    if (facade() && !isrn().empty()) {
        if (auto hlo = availableContext(contexts::HLOManager)) {
            const Value args[] = {Value(isrn())};
            hlo->call("roomDestroySyncedHLOStates", Args(args));
        }
    }
    chatTimeout_.reset();
    if (discardOnDispose_) discardRoomChanges(false);
    // Only this model's listener could take the dialog away once it is gone.
    closeRoomNotValid();
    // The member is emptied before dispose runs, so a call back into this method would not dispose
    // the manager twice.
    if (const auto bubbles = std::exchange(hloBubbleManager_, nullptr)) bubbles->dispose();
    removeLeaveWindow();
    setAvatars(nullptr);
    setBackgrounds(nullptr);
    // Calls the base class directly, which skips the reading of the double click setting that the
    // own setter would start.
    World2Room::setInventoryInfo(nullptr);
    // Clears the parents of the containers but gives back no line items, so closing a room leaves
    // its furniture owned as before.
    setObjects(nullptr);
    setChildren(nullptr);
    setType(nullptr);
    setWalkableArea(nullptr);
    pendingHandler_.reset();
    pendingObjectCollection_.reset();
}

}  // namespace kalvo
