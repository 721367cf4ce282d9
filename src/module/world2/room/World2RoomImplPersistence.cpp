/*
 * Keeps refused object containers in the room until no walk over its objects is running, and
 * tracks which property marks a save has declared. walkObjects counts nested walks in walkDepth_;
 * meanwhile refuseObjectContainer queues into refusedContainers_, and the outermost walk empties
 * that queue as it ends. For a save, rememberDeclaredMarks records the marked places and
 * clearDeclaredMarks later unmarks those same places.
 */
#include <algorithm>

#include "core/persistence/PersistenceUtil.h"
#include "domain/room/RoomObjects.gen.h"
#include "module/world2/room/World2RoomImpl.h"

namespace kalvo {

void World2RoomImpl::refuseObjectContainer(const std::shared_ptr<World2ObjectContainer>& container) {
    if (!container) return;
    if (walkDepth_ > 0) {
        // A container refused several times during a walk is queued once.
        if (std::find(refusedContainers_.begin(), refusedContainers_.end(), container) == refusedContainers_.end())
            refusedContainers_.push_back(container);
        return;
    }
    refusedContainers_.push_back(container);
    removeRefusedContainers();
}

void World2RoomImpl::walkObjects(const std::function<void()>& walk) {
    ++walkDepth_;
    try {
        walk();
    } catch (...) {
        // Without lowering the depth here too, a throwing walk would leave it above zero and later
        // refusals would stay queued.
        --walkDepth_;
        if (walkDepth_ == 0) removeRefusedContainers();
        throw;
    }
    --walkDepth_;
    if (walkDepth_ == 0) removeRefusedContainers();
}

void World2RoomImpl::removeRefusedContainers() {
    // The queue moves into a local list, so a refusal made during the removals cannot disturb this
    // loop.
    const auto refused = std::move(refusedContainers_);
    refusedContainers_.clear();
    for (const auto& container : refused) {
        if (!objects()) return;
        const auto& items = objects()->items();
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].asObject().get() == container.get()) {
                // Entries behind i shift down, so the scan stops and the next container is
                // searched from index 0.
                takeOutKeepingLineItem(i);
                break;
            }
    }
}

void World2RoomImpl::rememberDeclaredMarks(const ValueList& persistables) {
    declaredMarks_.clear();
    for (const auto& object : persistables) {
        auto* persistable = object.asPtr<IPersistable>();
        if (!persistable || !persistable->hasUpdatedProperty()) continue;
        std::vector<Text> places;
        if (persistable->updatedProperties())
            for (const auto& place : persistable->updatedProperties()->items())
                if (place.isText()) places.push_back(place.asText());
        // An object flagged without any place is recorded as well, because clearDeclaredMarks must
        // still lower its flag.
        declaredMarks_.emplace_back(object, std::move(places));
    }
}

// Once the server holds what was declared, the marks go: a later save would otherwise send the
// old values again over counters the server moved meanwhile. Places marked after the save
// started stay marked.
void World2RoomImpl::clearDeclaredMarks() {
    const auto marks = std::move(declaredMarks_);
    declaredMarks_.clear();
    for (const auto& [object, places] : marks) {
        auto* persistable = object.asPtr<IPersistable>();
        if (!persistable) continue;
        if (const auto& updated = persistable->updatedProperties()) {
            // Counting down keeps the indexes still to visit valid after a removal: length 3
            // visits 2, 1, 0.
            for (std::size_t i = updated->length(); i-- > 0;) {
                const Value& place = updated->items()[i];
                if (place.isText() && std::find(places.begin(), places.end(), place.asText()) != places.end())
                    updated->removeItemAt(i);
            }
            if (updated->length() > 0) continue;
        }
        persistable->setHasUpdatedProperty(false);
    }
}

}  // namespace kalvo
