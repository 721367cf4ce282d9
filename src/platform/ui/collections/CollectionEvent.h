#pragma once

#include <memory>

#include "platform/events/EventDispatcher.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo::platform {

// "collectionChange": what changed in a collection or in a view over one. Locations are indices
// in the dispatcher's own order (a view's are view positions).
class CollectionEvent : public Event {
public:
    static constexpr const char* COLLECTION_CHANGE = "collectionChange";

    explicit CollectionEvent(CollectionChange change);

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    CollectionChangeKind kind() const { return change_.kind; }
    // "add", "remove", "replace", "move", "refresh", "reset" or "update".
    static Text kindName(CollectionChangeKind kind);
    int32_t location() const { return change_.location; }
    int32_t oldLocation() const { return change_.oldLocation; }
    const ValueList& items() const { return change_.items; }
    const Text& property() const { return change_.property; }
    const Value& oldValue() const { return change_.oldValue; }
    const Value& newValue() const { return change_.newValue; }
    const CollectionChange& change() const { return change_; }

    std::shared_ptr<Event> clone() const override;
    Text toString() const override;

private:
    CollectionChange change_;
};

// The dispatcher of a collection's "collectionChange" events, naming the collection as target;
// made on first use and kept by the collection. Listeners that belong to a component register
// with their owner (addEventListener with a weak owner), so the collection never keeps the
// component alive.
EventDispatcher& collectionEvents(ArrayCollection& collection);

}  // namespace kalvo::platform

namespace kalvo {
using platform::CollectionEvent;
using platform::collectionEvents;
}  // namespace kalvo
