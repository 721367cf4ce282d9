/*
 * Shared behaviour for room objects and their parts. PartsParenting keeps each part's parent link
 * in step with the object's list: release unlinks the parts of the current list, adoptAll links
 * those of a given one, and follow keeps up with additions and removals. Beside it stand the
 * screen position derived from object and container, searches for the first part of a kind, and
 * helpers that shift a transform or turn it into a matrix.
 */
#include "module/world2/objects/World2ObjectModel.h"

#include "domain/room/Geometry.gen.h"
#include "module/world2/objects/World2AvatarContainerPartImpl.h"
#include "module/world2/objects/World2AvatarSleepContainerPartImpl.h"
#include "module/world2/objects/World2PartModel.h"
#include "module/world2/objects/World2SeatObjectModel.h"
#include "platform/ui/collections/CollectionEvent.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "runtime/logging/Trazer.h"
#include "runtime/proxy/ObjectUtil.h"

namespace kalvo {
namespace roomobject {
namespace {

// The object's own list listener runs ahead of every view of the list.
constexpr int kPartsListPriority = 5000;

// A null parent is accepted, but an item that is not a part throws, with its text in the message.
void setPartParent(const Value& item, const std::shared_ptr<World2Object>& parent) {
    auto* part = item.asPtr<IWorld2Part>();
    if (!part) throw Error(Text("not a part: " + toDisplayText(item).str()));
    part->setParent(parent);
}

// Null for an object that no shared pointer owns: its parts then get no parent.
std::shared_ptr<World2Object> selfOf(World2Object& object) {
    return platform::weakOf(&object).lock();
}

template <class Part>
std::shared_ptr<Part> firstOf(const World2Object& object) {
    // Searches in list order, so the earliest match wins; a missing list gives null.
    if (const auto& parts = object.children())
        for (const auto& item : parts->items())
            if (auto part = item.as<Part>()) return part;
    return nullptr;
}

}  // namespace

void updateScreenPosition(World2Object& object) {
    const auto& own = object.position();
    if (!own) return;
    // A new point is set each time rather than the old one altered. With the container at (100,
    // 50) and the object at (5, -3) the result is (105, 47); without a container position the
    // object's own is used.
    auto screen = std::make_shared<P2D>();
    const auto container = object.parent();
    const std::shared_ptr<P2D> base = container ? container->position() : nullptr;
    screen->setX(base ? base->x() + own->x() : own->x());
    screen->setY(base ? base->y() + own->y() : own->y());
    object.setScreenPosition(std::move(screen));
}

void PartsParenting::release(World2Object& object) {
    // Works on the list the object still holds, so it has to run before that list is replaced.
    listChanges_.reset();
    if (const auto& held = object.children())
        for (const auto& item : held->items())
            if (auto* part = item.asPtr<IWorld2Part>()) part->setParent(nullptr);
}

void PartsParenting::follow(World2Object& object, ArrayCollection& parts) {
    listChanges_ = collectionEvents(parts).addEventListener(
        Text(CollectionEvent::COLLECTION_CHANGE),
        [&object](Event& event) {
            const auto& change = static_cast<CollectionEvent&>(event);
            if (change.kind() == CollectionChangeKind::Add) {
                const auto self = selfOf(object);
                for (const auto& item : change.items()) setPartParent(item, self);
            } else if (change.kind() == CollectionChangeKind::Remove) {
                // Removal passes over entries that are not parts, where an addition throws.
                for (const auto& item : change.items())
                    if (auto* part = item.asPtr<IWorld2Part>()) part->setParent(nullptr);
            }
        },
        false, kPartsListPriority);
}

bool PartsParenting::adoptAll(World2Object& object, const ArrayCollection& parts) {
    const auto self = selfOf(object);
    // Stops at the first entry that is not a part and returns false; parts ahead of it have
    // already received their parent.
    for (const auto& item : parts.items()) {
        try {
            setPartParent(item, self);
        } catch (const Error& e) {
            // The object keeps an empty list; the room editor's validation then names it.
            Trazer::traze(Value(platform::weakOf(&object).lock()), {Value(e.message())});
            return false;
        }
    }
    return true;
}

std::shared_ptr<World2AvatarContainerPartImpl> firstSeatPart(const World2Object& object) {
    return firstOf<World2AvatarContainerPartImpl>(object);
}

std::shared_ptr<World2AvatarSleepContainerPartImpl> firstSleepPart(const World2Object& object) {
    return firstOf<World2AvatarSleepContainerPartImpl>(object);
}

bool hasAdopterPart(const World2Object& object) {
    if (const auto& parts = object.children())
        for (const auto& item : parts->items())
            if (auto* part = item.asPtr<IWorld2Part>(); part && part->adoptIntoObjectContext()) return true;
    return false;
}

}  // namespace roomobject

namespace roompart {

Value movedTransform(const Value& transform, double dx, double dy) {
    // The shift is made on a copy, so others holding the transform do not see it move: tx 10 with
    // dx 5 gives a copy with tx 15. If the copy is not an object, the transform is returned as it
    // came.
    Value copy = ObjectUtil::getInstance().copyObject(transform);
    const auto& moved = copy.asObject();
    if (!moved) return transform;
    moved->set(Text("tx"), Value(toNumber(moved->get("tx")) + dx));
    moved->set(Text("ty"), Value(toNumber(moved->get("ty")) + dy));
    return copy;
}

std::optional<platform::Matrix> matrixOf(const Value& transform) {
    const auto& m = transform.asObject();
    if (!m) return std::nullopt;
    // Undefined fields take the identity matrix's values, so a transform holding only tx = 7
    // becomes a plain shift by (7, 0).
    auto number = [&](std::string_view name, double fallback) {
        const Value v = m->get(name);
        return v.isUndefined() ? fallback : toNumber(v);
    };
    return platform::Matrix{number("a", 1), number("b", 0),  number("c", 0),
                            number("d", 1), number("tx", 0), number("ty", 0)};
}

}  // namespace roompart
}  // namespace kalvo
