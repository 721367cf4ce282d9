/*
 * Keeps three things in step for a container: the list of objects, the map that finds them by uid,
 * and each object's link back to its container. setObjects builds the map through adopt and then
 * listens to the list, so later additions pass through adopt and removals through release. Each
 * adopted object is also watched for a new uid, which moves its map entry. The broadcast walks the
 * map rather than the list, so it depends on that bookkeeping, while validation reads the list
 * itself.
 */
#include "module/world2/objects/World2ObjectContainerImpl.h"

#include <string>

#include "domain/catalogue/Catalogue.gen.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "module/world2/objects/RoomObjectEvents.h"
#include "module/world2/objects/World2ObjectModel.h"
#include "platform/ui/collections/CollectionEvent.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "runtime/logging/Trazer.h"
#include "runtime/mvc/IProxy.h"
#include "runtime/proxy/ObjectUtil.h"

namespace kalvo {
namespace {

// The container's own list listener runs ahead of the room's views of the list.
constexpr int kObjectsListPriority = 999;
constexpr std::size_t kUidLength = 8;

std::shared_ptr<P2D> point(double x, double y) {
    auto p = std::make_shared<P2D>();
    p->setX(x);
    p->setY(y);
    return p;
}

// The first n characters (code points) of a UTF-8 text.
Text firstCharacters(const Text& text, std::size_t n) {
    // Bytes of the form 10xxxxxx continue a character and are not counted, so the cut falls before
    // the lead byte of character n + 1 and never splits one. With n = 8, "abcdefghij" is cut at
    // index 8 and gives "abcdefgh"; a text of eight characters or fewer comes back whole.
    const std::string_view s = text.view();
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
        if (count++ == n) return Text(s.substr(0, i));
    }
    return text;
}

// An object counts as being in a context once it is a proxy that has a facade.
bool inContext(const World2Object& object) {
    const auto* member = dynamic_cast<const IProxy*>(&object);
    return member && member->facade();
}

}  // namespace

// Creates the map on first use, so callers may use the reference even after dispose has set it to
// null.
Object& World2ObjectContainerImpl::uidMap() {
    if (!children()) World2ObjectContainer::setChildren(makeObject());
    return *children();
}

void World2ObjectContainerImpl::setObjects(std::shared_ptr<ArrayCollection> objects) {
    // The old list's listener and uid listeners go together with the old map; otherwise changes to
    // the replaced list would still alter the new map.
    if (World2ObjectContainer::objects()) {
        World2ObjectContainer::setChildren(makeObject());
        listChanges_.reset();
        uidListeners_.clear();
    }
    if (objects) {
        for (const auto& item : objects->items()) {
            // An entry that is not a room object is traced and passed over, so the remaining
            // entries are still adopted.
            try {
                adopt(item);
            } catch (const std::exception& e) {
                const auto* error = dynamic_cast<const Error*>(&e);
                Trazer::traze(Value(platform::weakOf(this).lock()),
                              {Value(Text(e.what())), Value(Text(error ? error->stackTrace() : std::string()))});
            }
        }
        listChanges_ = collectionEvents(*objects).addEventListener(
            Text(CollectionEvent::COLLECTION_CHANGE),
            [this](Event& event) {
                const auto& change = static_cast<CollectionEvent&>(event);
                if (change.kind() == CollectionChangeKind::Add) {
                    for (const auto& item : change.items()) adopt(item);
                } else if (change.kind() == CollectionChangeKind::Remove) {
                    for (const auto& item : change.items()) release(item);
                }
            },
            false, kObjectsListPriority);
    }
    // The base setter runs last, when parents and map already match the new list.
    World2ObjectContainer::setObjects(std::move(objects));
}

void World2ObjectContainerImpl::adopt(const Value& item) {
    auto object = item.as<World2Object>();
    if (!object) throw Error(Text("not a room object: " + toDisplayText(item).str()));
    object->setParent(platform::weakOf(this).lock());
    // The uid is filled in before the listener is attached, so this assignment does not go through
    // uidChanged.
    if (object->uid().empty()) object->setUid(ObjectUtil::getInstance().createShortUID());
    World2Object* raw = object.get();
    // Keyed by address, since the uid may change; adopting the same object again replaces its
    // earlier listener.
    uidListeners_[raw] = object->addEventListener(Text("uidChanged"), [this, raw](Event&) { uidChanged(*raw); });
    enter(*object);
}

void World2ObjectContainerImpl::release(const Value& item) {
    auto object = item.as<World2Object>();
    if (!object) return;
    uidListeners_.erase(object.get());
    // Only the object's own entry goes: another object listed under the same uid keeps its place.
    auto& map = uidMap();
    const Value* held = map.members().find(object->uid().view());
    if (held && held->asObject().get() == object.get()) map.members().remove(object->uid().view());
}

void World2ObjectContainerImpl::enter(World2Object& object) {
    // A second object with the same uid takes over the entry of the first.
    uidMap().set(object.uid(), Value(object.shared_from_this()));
}

void World2ObjectContainerImpl::uidChanged(World2Object& object) {
    // Checked before the map is touched, so a refused change leaves the entries as they were.
    if (inContext(object)) throw Error(Text("this should not called while we are initialized in a context!!!"));
    // The former uid is no longer known here, so the entry is found by object identity across the
    // whole map.
    auto& entries = uidMap().members().entries();
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.asObject().get() == &object)
            it = entries.erase(it);
        else
            ++it;
    }
    // An object whose uid was taken away is no longer found by uid.
    if (!object.uid().isNull()) enter(object);
}

void World2ObjectContainerImpl::setUid(Text uid) {
    World2ObjectContainer::setUid(uid.isNull() ? uid : firstCharacters(uid, kUidLength));
}

void World2ObjectContainerImpl::setInventoryInfo(std::shared_ptr<InventoryInfo> info) {
    // Unlinking comes first, so setting the same info again still ends with this container as its
    // parent.
    if (const auto& previous = inventoryInfo()) previous->setParent(nullptr);
    World2ObjectContainer::setInventoryInfo(info);
    if (info) info->setParent(platform::weakOf(this).lock());
}

void World2ObjectContainerImpl::initDefaults() {
    auto boundary = std::make_shared<ArrayCollection>();
    // The corners of a 40 by 40 square centred on the origin.
    for (const auto& [x, y] : {std::pair{-20.0, -20.0}, {20.0, -20.0}, {20.0, 20.0}, {-20.0, 20.0}})
        boundary->addItem(Value(point(x, y)));
    setBoundary(boundary);
    setUid(ObjectUtil::getInstance().createShortUID());
    // Even an empty list matters: setting it attaches the listener through which later additions
    // are adopted.
    setObjects(std::make_shared<ArrayCollection>());
    setContextMenuAnchor(point(0, 0));
    setPosition(point(0, 0));
}

void World2ObjectContainerImpl::broadcastFunctionToChildren(std::string_view name, Args args) {
    if (!children()) return;
    // A copy: an operation may change the map.
    const auto entries = children()->members().entries();
    for (const auto& [uid, value] : entries) {
        auto* named = value.asPtr<INamedOperations>();
        if (named && named->callOperation(name, args)) continue;
        Trazer::traze(Value(platform::weakOf(this).lock()),
                      {Value(Text("child " + toDisplayText(value).str() + " has no method " + std::string(name)))});
    }
}

void World2ObjectContainerImpl::resetBoundary() {
    auto boundary = std::make_shared<ArrayCollection>();
    for (int i = 0; i < 3; ++i) boundary->addItem(Value(point(0, 0)));
    setBoundary(boundary);
    // Sent after the new boundary is in place, so listeners read the collapsed one.
    dispatchEvent(std::make_shared<Event>(Text(RoomObjectEvents::RESET_BOUNDARY)));
}

void World2ObjectContainerImpl::dispose() {
    // Goes through the override above, which clears the info's parent link.
    setInventoryInfo(nullptr);
    setBoundary(nullptr);
    World2ObjectContainer::setChildren(nullptr);
    setContextMenuAnchor(nullptr);
    setPosition(nullptr);
    setParent(nullptr);
}

std::shared_ptr<Array> World2ObjectContainerImpl::validate() {
    auto problems = makeArray();
    const std::string attitudeText = attitude().isNull() ? "null" : attitude().str();
    const auto& list = objects();
    if (!list) {
        problems->push(Value(Text("container " + attitudeText + " has no objects set")));
    } else if (list->length() == 0) {
        problems->push(Value(Text("container " + attitudeText + " has empty objects list")));
    } else {
        for (std::size_t i = 0; i < list->length(); ++i) {
            auto object = list->getItemAt(i).as<World2Object>();
            if (!object) continue;
            auto own = object->validate();
            if (!own || own->length() == 0) continue;
            const std::string uidText = object->uid().isNull() ? "null" : object->uid().str();
            // A child's problems follow its heading as separate entries. If the second object has
            // uid "ab12" and one problem, the result gains "child ab12 (1) has errors: " and then
            // that problem.
            problems->push(Value(Text("child " + uidText + " (" + std::to_string(i) + ") has errors: ")));
            for (const auto& text : own->items()) problems->push(text);
        }
    }
    if (!position()) problems->push(Value(Text("container has no position set")));
    return problems;
}

}  // namespace kalvo
