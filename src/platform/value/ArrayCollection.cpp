/*
 * Puts a list interface over a source array and reports its changes to a single observer. An
 * operation that changes the list edits the source first, then describes the edit in a
 * CollectionChange and hands it to announce. That delivers the change at once, or queues it while
 * held_ is above zero; releaseChanges replays the queue when the outermost hold ends. Subclasses
 * open such holds through holdingChanges.
 */
#include "platform/value/ArrayCollection.h"

#include <string>

#include "platform/value/Error.h"

namespace kalvo::platform {

ArrayCollection::ArrayCollection() : source_(makeArray()) {}
// The given array is shared, not copied, so edits made through another pointer to it show up in
// this list.
ArrayCollection::ArrayCollection(std::shared_ptr<Array> source) : source_(source ? std::move(source) : makeArray()) {}
ArrayCollection::ArrayCollection(ValueList items) : source_(makeArray(std::move(items))) {}

// Class info written by hand: its property table is code.
const ClassInfo& ArrayCollection::classInfoStatic() {
    // Both tables are static because info keeps only a span over props and must find it for as
    // long as the program uses the class. The setter goes through setSource, so assigning by
    // reflection also announces a Reset.
    static const PropertyInfo props[] = {
        {.name = "source",
         .type = "Array",
         .getter = [](const Object& o) { return Value(static_cast<const ArrayCollection&>(o).source()); },
         .setter = [](Object& o, const Value& v) { static_cast<ArrayCollection&>(o).setSource(v.as<Array>()); }},
    };
    static const ClassInfo info(
        {.qualifiedName = "mx.collections::ArrayCollection",
         .alias = kAlias,
         .base = &Object::classInfoStatic(),
         .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<ArrayCollection>()); },
         .properties = props,
         .externalizable = true});
    return info;
}

namespace {

int32_t location(std::size_t index) {
    return static_cast<int32_t>(index);
}

}  // namespace

void ArrayCollection::setSource(std::shared_ptr<Array> source) {
    source_ = source ? std::move(source) : makeArray();
    announce({.kind = CollectionChangeKind::Reset});
}

// The push copies v so that the change can take the original. The location is computed after the
// push: a list of 2 becomes 3 long and the new element is reported at 2.
void ArrayCollection::addItem(Value v) {
    source_->push(v);
    announce({.kind = CollectionChangeKind::Add, .location = location(length() - 1), .items = {std::move(v)}});
}

// Empties the shared source array itself, so other holders of that array see it empty too, whereas
// setSource swaps the pointer and leaves the old array as it was.
void ArrayCollection::removeAll() {
    source_->items().clear();
    announce({.kind = CollectionChangeKind::Reset});
}

void ArrayCollection::itemUpdated(const Value& item, std::string_view property, const Value& oldValue,
                                  const Value& newValue) {
    // Without an observer the linear search below would be wasted work.
    if (!observer_) return;
    int32_t at = -1;
    const ValueList& list = items();
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The first strictly equal element wins, so duplicates report the lowest index. An item
        // that is not in the list is still announced, with location -1.
        if (strictEquals(list[i], item)) {
            at = location(i);
            break;
        }
    }
    announce({.kind = CollectionChangeKind::Update,
              .location = at,
              .items = {item},
              .property = Text(property),
              .oldValue = oldValue,
              .newValue = newValue});
}

void ArrayCollection::announce(CollectionChange change) {
    // With no observer the change is dropped even during a hold, so an observer set later in that
    // hold does not hear it.
    if (!observer_) return;
    if (held_ > 0) {
        heldChanges_.push_back(std::move(change));
        return;
    }
    // The observer and this list stay alive while listeners run, whatever they drop.
    std::shared_ptr<CollectionObserver> observer = observer_;
    std::shared_ptr<Object> self = weak_from_this().lock();
    observer->collectionChanged(change);
}

void ArrayCollection::releaseChanges() {
    // Holds nest: an inner release only lowers the count, and the outermost one delivers.
    if (--held_ > 0) return;
    // The queue is emptied into a local before the replay, because a listener may edit this list
    // under a new hold and append to heldChanges_ while the loop runs.
    std::vector<CollectionChange> changes = std::move(heldChanges_);
    heldChanges_.clear();
    for (CollectionChange& change : changes) announce(std::move(change));
}

// The limit is exclusive. For three elements getItemAt passes 3 and accepts 0 to 2, while
// addItemAt passes 4 and so also accepts 3, an insertion at the end.
void ArrayCollection::checkIndex(std::size_t index, std::size_t limit) const {
    if (index >= limit) throw Error(Text("Index '" + std::to_string(index) + "' specified is out of bounds."));
}

Value ArrayCollection::getItemAt(std::size_t index) const {
    checkIndex(index, length());
    return source_->items()[index];
}

void ArrayCollection::addItemAt(Value v, std::size_t index) {
    checkIndex(index, length() + 1);
    auto& items = source_->items();
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(index), v);
    announce({.kind = CollectionChangeKind::Add, .location = location(index), .items = {std::move(v)}});
}

Value ArrayCollection::setItemAt(Value v, std::size_t index) {
    checkIndex(index, length());
    Value old = std::move(source_->items()[index]);
    source_->items()[index] = v;
    announce(
        {.kind = CollectionChangeKind::Replace, .location = location(index), .items = {std::move(v)}, .oldValue = old});
    return old;
}

Value ArrayCollection::removeItemAt(std::size_t index) {
    checkIndex(index, length());
    auto& items = source_->items();
    Value old = std::move(items[index]);
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
    // The location is the index the element had before the erase; old is copied here because it is
    // also the return value.
    announce({.kind = CollectionChangeKind::Remove, .location = location(index), .items = {old}});
    return old;
}

void ArrayCollection::readExternal(IDataInput& input) {
    Value v = input.readObject();
    if (v.isNullish()) {
        source_ = makeArray();
    } else {
        auto array = v.as<Array>();
        // Thrown before source_ is touched, so a wrong value on the wire leaves the current source
        // in place.
        if (!array) throw Error(Text("ArrayCollection: the source on the wire is not an array"));
        source_ = std::move(array);
    }
    announce({.kind = CollectionChangeKind::Reset});
}

void ArrayCollection::writeExternal(IDataOutput& output) const {
    output.writeObject(Value(source_));
}

// Lets go of the source, the observer and any queued changes without announcing a Reset. A fresh
// array takes the source's place because source_ must not be null.
void ArrayCollection::unlink() {
    source_ = makeArray();
    observer_.reset();
    heldChanges_.clear();
    Object::unlink();
}

}  // namespace kalvo::platform
