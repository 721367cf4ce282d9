/*
 * Shows a list through an optional sort and filter without changing the list's own order. While
 * the view is ordered, local_ holds the list indices of the shown elements in view order;
 * otherwise view and list positions are the same. Edits made through the view go to the list, and
 * the list's change event comes back to listChanged(), which updates local_ and sends the change
 * on in view positions. A new sort or filter takes effect only with refresh().
 */
#include "platform/ui/collections/ListCollectionView.h"

#include <algorithm>
#include <string>

#include "platform/ui/collections/CollectionEvent.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Error.h"

namespace kalvo::platform {

namespace {

int32_t position(std::size_t index) {
    return static_cast<int32_t>(index);
}

}  // namespace

std::shared_ptr<ListCollectionView> ListCollectionView::create(std::shared_ptr<ArrayCollection> list) {
    auto view = std::make_shared<ListCollectionView>(Key{});
    // setList() needs a weak pointer to the view, which exists only once a shared_ptr owns it.
    view->setList(std::move(list));
    return view;
}

ListCollectionView::~ListCollectionView() = default;

void ListCollectionView::setList(std::shared_ptr<ArrayCollection> list) {
    // Ends the listener on the old list first, so its changes can't reach local_ once that
    // describes the new list.
    listening_.reset();
    list_ = list ? std::move(list) : std::make_shared<ArrayCollection>();
    auto self = weakOf(this);
    listening_ =
        collectionEvents(*list_).addEventListener(Text(CollectionEvent::COLLECTION_CHANGE),
                                                  weakly(self,
                                                         [](ListCollectionView* view, Event& event) {
                                                             if (auto* change = dynamic_cast<CollectionEvent*>(&event))
                                                                 view->listChanged(change->change());
                                                         }),
                                                  self);
    rebuild();
    send({.kind = CollectionChangeKind::Reset});
}

bool ListCollectionView::refresh() {
    // The other methods read only the applied pair, so local_ stays consistent with one sort and
    // filter between refreshes.
    appliedSort_ = sort_;
    appliedFilter_ = filter_;
    rebuild();
    send({.kind = CollectionChangeKind::Refresh});
    return true;
}

void ListCollectionView::rebuild() {
    local_.clear();
    if (!ordered()) return;
    const ValueList& items = list_->items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (passes(items[i])) local_.push_back(i);
    }
    if (appliedSort_) {
        // Stable, so equal elements keep their list order, the same tie rule as in placeFor().
        // Items c, a, b sorted by letter give local_ = {1, 2, 0}.
        std::stable_sort(local_.begin(), local_.end(),
                         [&](std::size_t a, std::size_t b) { return appliedSort_->compare(items[a], items[b]) < 0; });
    }
}

// Binary search for the view position of a list element. The element must not be in local_ yet,
// and the indices there must already fit the current list. Without a sort the list index alone
// decides: for local_ = {0, 3, 5} and source 4 the result is 2.
std::size_t ListCollectionView::placeFor(std::size_t source) const {
    const ValueList& items = list_->items();
    const Value& item = items[source];
    // The order a refresh gives: by the sort, and equal elements by their list order.
    auto before = [&](std::size_t shown) {
        const int c = appliedSort_ ? appliedSort_->compare(items[shown], item) : 0;
        return c < 0 || (c == 0 && shown < source);
    };
    return static_cast<std::size_t>(std::partition_point(local_.begin(), local_.end(), before) - local_.begin());
}

int32_t ListCollectionView::positionOf(std::size_t source) const {
    // Scans from the start, because under a sort the indices in local_ are not in ascending order.
    // An element the filter hides gives -1.
    auto it = std::find(local_.begin(), local_.end(), source);
    return it == local_.end() ? -1 : position(static_cast<std::size_t>(it - local_.begin()));
}

void ListCollectionView::listChanged(const CollectionChange& change) {
    if (!ordered()) {
        send(change);
        return;
    }
    switch (change.kind) {
        case CollectionChangeKind::Add:
            onAdd(change);
            return;
        case CollectionChangeKind::Remove:
            onRemove(change);
            return;
        case CollectionChangeKind::Replace:
            onReplace(change);
            return;
        case CollectionChangeKind::Update:
            onUpdate(change);
            return;
        // The remaining kinds are not followed element by element: the order is built anew, and
        // listeners are told to read everything again.
        default:
            rebuild();
            send({.kind = CollectionChangeKind::Reset});
    }
}

void ListCollectionView::onAdd(const CollectionChange& change) {
    const auto source = static_cast<std::size_t>(change.location);
    // The list already holds the new element, so indices from its place on move up by one, even
    // when the filter hides it. With local_ = {0, 2}, an add at 1 gives {0, 3}, and {0, 1, 3} if
    // it passes and there is no sort.
    for (std::size_t& shown : local_) {
        if (shown >= source) ++shown;
    }
    if (!passes(list_->items()[source])) return;
    const std::size_t at = placeFor(source);
    local_.insert(local_.begin() + static_cast<std::ptrdiff_t>(at), source);
    send({.kind = CollectionChangeKind::Add, .location = position(at), .items = change.items});
}

void ListCollectionView::onRemove(const CollectionChange& change) {
    const auto source = static_cast<std::size_t>(change.location);
    // Looked up before the indices shift, while local_ still uses the old numbering. With local_ =
    // {0, 2, 3}, removing element 2 leaves {0, 2} and reports view position 1.
    const int32_t at = positionOf(source);
    if (at >= 0) local_.erase(local_.begin() + at);
    for (std::size_t& shown : local_) {
        if (shown > source) --shown;
    }
    if (at >= 0) send({.kind = CollectionChangeKind::Remove, .location = at, .items = change.items});
}

void ListCollectionView::onReplace(const CollectionChange& change) {
    const auto source = static_cast<std::size_t>(change.location);
    const int32_t was = positionOf(source);
    // Taken out before placeFor(), whose search needs the rest in order; the new value may belong
    // elsewhere.
    if (was >= 0) local_.erase(local_.begin() + was);
    int32_t now = -1;
    if (passes(list_->items()[source])) {
        const std::size_t at = placeFor(source);
        local_.insert(local_.begin() + static_cast<std::ptrdiff_t>(at), source);
        now = position(at);
    }
    if (was >= 0 && now == was) {
        send({.kind = CollectionChangeKind::Replace,
              .location = now,
              .items = change.items,
              .oldValue = change.oldValue});
        return;
    }
    // The element changed place or visibility. The remove carries the old value, and the add's
    // position counts without the old element: first of three becoming last gives a remove at 0
    // and an add at 2.
    if (was >= 0) send({.kind = CollectionChangeKind::Remove, .location = was, .items = {change.oldValue}});
    if (now >= 0) send({.kind = CollectionChangeKind::Add, .location = now, .items = change.items});
}

void ListCollectionView::onUpdate(const CollectionChange& change) {
    CollectionChange out = change;
    // Without a list position there is no element to place again, so the change goes on as it came
    // and local_ stays.
    if (change.location < 0) {
        send(std::move(out));
        return;
    }
    const auto source = static_cast<std::size_t>(change.location);
    const int32_t was = positionOf(source);
    if (was >= 0) local_.erase(local_.begin() + was);
    int32_t now = -1;
    if (passes(list_->items()[source])) {
        const std::size_t at = placeFor(source);
        local_.insert(local_.begin() + static_cast<std::ptrdiff_t>(at), source);
        now = position(at);
    }
    // Hidden before and after, so nothing changed for the view's listeners.
    if (was < 0 && now < 0) return;
    // The new property value may have changed the sort place or the filter's answer. Position 3 to
    // 1 becomes a move, newly passing an add, no longer passing a remove at the old position; an
    // unchanged position stays an update.
    out.location = now >= 0 ? now : was;
    if (was >= 0 && now >= 0 && was != now) {
        out.kind = CollectionChangeKind::Move;
        out.oldLocation = was;
    } else if (was < 0) {
        out.kind = CollectionChangeKind::Add;
    } else if (now < 0) {
        out.kind = CollectionChangeKind::Remove;
    }
    send(std::move(out));
}

void ListCollectionView::send(CollectionChange change) {
    if (hasEventListener(CollectionEvent::COLLECTION_CHANGE))
        dispatchEvent(std::make_shared<CollectionEvent>(std::move(change)));
}

void ListCollectionView::checkIndex(std::size_t index, std::size_t limit) const {
    if (index >= limit) throw Error(Text("Index '" + std::to_string(index) + "' specified is out of bounds."));
}

std::size_t ListCollectionView::length() const {
    return ordered() ? local_.size() : list_->length();
}

std::size_t ListCollectionView::sourceIndex(std::size_t index) const {
    checkIndex(index, length());
    return ordered() ? local_[index] : index;
}

Value ListCollectionView::getItemAt(std::size_t index) const {
    return list_->items()[sourceIndex(index)];
}

int32_t ListCollectionView::getItemIndex(const Value& item) const {
    const std::size_t n = length();
    const ValueList& items = list_->items();
    for (std::size_t i = 0; i < n; ++i) {
        // Compares shown elements only, so one that is in the list but filtered out gives -1.
        if (strictEquals(items[ordered() ? local_[i] : i], item)) return position(i);
    }
    return -1;
}

ValueList ListCollectionView::toArray() const {
    if (!ordered()) return list_->items();
    ValueList out;
    out.reserve(local_.size());
    for (std::size_t source : local_) out.push_back(list_->items()[source]);
    return out;
}

void ListCollectionView::addItem(Value item) {
    list_->addItem(std::move(item));
}

void ListCollectionView::addItemAt(Value item, std::size_t index) {
    // One past the end is allowed and means append.
    checkIndex(index, length() + 1);
    // Inserts ahead of the element now shown at index. With local_ = {1, 4}, index 1 inserts at
    // list position 4 and index 2 at the list's end; a sort then decides where the element shows.
    const std::size_t source = index < length() ? sourceIndex(index) : list_->length();
    list_->addItemAt(std::move(item), source);
}

Value ListCollectionView::setItemAt(Value item, std::size_t index) {
    return list_->setItemAt(std::move(item), sourceIndex(index));
}

Value ListCollectionView::removeItemAt(std::size_t index) {
    return list_->removeItemAt(sourceIndex(index));
}

void ListCollectionView::removeAll() {
    // Without a filter every element is shown, so the whole list can go in one step.
    if (!appliedFilter_) {
        list_->removeAll();
        return;
    }
    // A copy, because each removal comes back through onRemove(), which edits local_.
    std::vector<std::size_t> shown = local_;
    // Highest index first, so the indices still to come stay valid: for {1, 4}, removing 1 first
    // would move element 4 to 3.
    std::sort(shown.begin(), shown.end(), std::greater<>());
    for (std::size_t source : shown) list_->removeItemAt(source);
}

void ListCollectionView::itemUpdated(const Value& item, std::string_view property, const Value& oldValue,
                                     const Value& newValue) {
    list_->itemUpdated(item, property, oldValue, newValue);
}

}  // namespace kalvo::platform
