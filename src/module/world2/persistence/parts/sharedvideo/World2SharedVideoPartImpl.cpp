/*
 * Works out a video screen part's id, path and inventory data from its place in the room: part,
 * object, container, room. The chain is walked again on each call, so the answers follow the part
 * when it is moved, and a broken chain gives a fallback value instead of a failure. The add and
 * remove declarations are built on getPath().
 */
#include "module/world2/persistence/parts/sharedvideo/World2SharedVideoPartImpl.h"

#include <string>

#include "core/persistence/PersistenceUtil.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/Room.gen.h"
#include "domain/support/Md5.h"
#include "module/world2/persistence/strategies/VideoScreen.h"

namespace kalvo {

namespace {

// A null uid is written out as "null", so it still takes its place in paths and digests.
std::string uidText(const Text& uid) {
    return uid.isNull() ? std::string("null") : uid.str();
}

}  // namespace

std::shared_ptr<World2ObjectContainer> World2SharedVideoPartImpl::container() const {
    auto object = parent();
    return object ? object->parent() : nullptr;
}

Text World2SharedVideoPartImpl::videoAppId() const {
    auto object = parent();
    auto holder = container();
    auto room = holder ? holder->parent() : nullptr;
    if (!object || !room) return Text(UNPARENTED);
    // The uids are joined without a separator, container first: "12" and "7" are hashed as "127".
    // Another order would give the screen another id.
    const std::string uids = uidText(holder->uid()) + uidText(object->uid());
    const std::string digest =
        md5Hex(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(uids.data()), uids.size()));
    return Text(uidText(room->isrn()) + "_" + digest);
}

Text World2SharedVideoPartImpl::getPath() {
    auto holder = container();
    // Container "12" gives "children.12"; without a container the path is "children.null".
    return Text("children." + uidText(holder ? holder->uid() : Text()));
}

Text World2SharedVideoPartImpl::getIsrn() {
    auto holder = container();
    auto room = holder ? holder->parent() : nullptr;
    return room ? room->isrn() : Text();
}

std::shared_ptr<InventoryInfo> World2SharedVideoPartImpl::getRelatedInventoryInfo() {
    auto holder = container();
    return holder ? holder->inventoryInfo() : nullptr;
}

std::shared_ptr<ArrayCollection> World2SharedVideoPartImpl::getAttributeHints() {
    return std::make_shared<ArrayCollection>(PersistenceUtil::getAttributeHints(VideoScreen::TYPE));
}

std::shared_ptr<ArrayCollection> World2SharedVideoPartImpl::getAddPropertyDeclarations() {
    return std::make_shared<ArrayCollection>(
        PersistenceUtil::getAddPropertyDeclarations(VideoScreen::TYPE, getPath(), shared_from_this()));
}

std::shared_ptr<ArrayCollection> World2SharedVideoPartImpl::getRemovePropertyDeclarations() {
    return std::make_shared<ArrayCollection>(
        PersistenceUtil::getRemovePropertyDeclarations(VideoScreen::TYPE, getPath(), shared_from_this()));
}

std::shared_ptr<ArrayCollection> World2SharedVideoPartImpl::getUpdatePropertyDeclarations() {
    return std::make_shared<ArrayCollection>();
}

std::shared_ptr<Array> World2SharedVideoPartImpl::validate() {
    // Both problems can be reported together; an empty array means that none was found.
    auto problems = std::make_shared<Array>();
    if (resource()) problems->push(Value(Text("part has resource set but is an shared video part")));
    if (!offset()) problems->push(Value(Text("part has no offset set")));
    return problems;
}

void World2SharedVideoPartImpl::initDefaults() {
    // These defaults pass validate(): no resource, and an offset that is set.
    setResource(nullptr);
    setOffset(std::make_shared<P2D>());
}

}  // namespace kalvo
