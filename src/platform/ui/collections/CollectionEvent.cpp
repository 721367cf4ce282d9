/*
 * Carries the changes of a collection to event listeners. A collection has one change observer;
 * collectionEvents() installs a dispatcher in that place on first use and finds it there again
 * later, and each change it is told of goes out as one event holding a copy of the change.
 */
#include "platform/ui/collections/CollectionEvent.h"

#include "platform/value/Error.h"

namespace kalvo::platform {

namespace {

// Turns a collection's changes into events, only while someone listens.
class CollectionEventSource final : public EventDispatcher, public CollectionObserver {
public:
    explicit CollectionEventSource(ArrayCollection* collection) : EventDispatcher(collection) {}
    void collectionChanged(const CollectionChange& change) override {
        // Checked first so that a change nobody listens for costs no event and no copy.
        if (hasEventListener(CollectionEvent::COLLECTION_CHANGE))
            dispatchEvent(std::make_shared<CollectionEvent>(change));
    }
};

}  // namespace

CollectionEvent::CollectionEvent(CollectionChange change)
    : Event(Text(COLLECTION_CHANGE)), change_(std::move(change)) {}

Text CollectionEvent::kindName(CollectionChangeKind kind) {
    switch (kind) {
        case CollectionChangeKind::Add:
            return Text("add");
        case CollectionChangeKind::Remove:
            return Text("remove");
        case CollectionChangeKind::Replace:
            return Text("replace");
        case CollectionChangeKind::Move:
            return Text("move");
        case CollectionChangeKind::Refresh:
            return Text("refresh");
        case CollectionChangeKind::Reset:
            return Text("reset");
        case CollectionChangeKind::Update:
            return Text("update");
    }
    // Reached only by a value outside the enumerators.
    return Text("reset");
}

std::shared_ptr<Event> CollectionEvent::clone() const {
    return std::make_shared<CollectionEvent>(change_);
}

Text CollectionEvent::toString() const {
    // A move from 3 to 0 reads [CollectionEvent kind="move" location=0 oldLocation=3].
    return Text("[CollectionEvent kind=\"" + kindName(change_.kind).str() + "\" location=" +
                std::to_string(change_.location) + " oldLocation=" + std::to_string(change_.oldLocation) + "]");
}

EventDispatcher& collectionEvents(ArrayCollection& collection) {
    if (auto* source = dynamic_cast<CollectionEventSource*>(collection.changeObserver().get())) return *source;
    // Replacing another kind of observer would cut it off from the collection, so this throws
    // instead.
    if (collection.changeObserver()) throw Error(Text("the collection's change observer is taken"));
    auto source = std::make_shared<CollectionEventSource>(&collection);
    // Taken before the move below empties source; the reference is good as long as the collection
    // keeps this observer.
    CollectionEventSource& ref = *source;
    collection.setChangeObserver(std::move(source));
    return ref;
}

}  // namespace kalvo::platform
