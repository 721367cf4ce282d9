#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/events/EventDispatcher.h"
#include "platform/ui/collections/Sort.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo::platform {

// A sorted and filtered view over a list. Setting `sort` or `filterFunction` takes effect at the
// next refresh(); between refreshes the view follows the list's changes with the sort and filter
// in force, placing an added or updated element where a refresh would. It dispatches
// "collectionChange" with view positions: add, remove, replace, move (an updated element that
// changed its place), update, refresh and reset (the list was reset or replaced).
//
// The view holds its list; the list holds the view only weakly, so a view dropped by its
// component is freed. Made through create(), since it listens to the list with a weak owner.
class ListCollectionView : public EventDispatcher {
    struct Key {
        explicit Key() = default;
    };

public:
    using FilterFunction = std::function<bool(const Value& item)>;

    explicit ListCollectionView(Key) {}

    static std::shared_ptr<ListCollectionView> create(std::shared_ptr<ArrayCollection> list = nullptr);
    ~ListCollectionView() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Never null once set: a null list becomes an empty one. A new list is a reset.
    const std::shared_ptr<ArrayCollection>& list() const { return list_; }
    void setList(std::shared_ptr<ArrayCollection> list);

    const std::shared_ptr<Sort>& sort() const { return sort_; }
    void setSort(std::shared_ptr<Sort> sort) { sort_ = std::move(sort); }
    const FilterFunction& filterFunction() const { return filter_; }
    void setFilterFunction(FilterFunction filter) { filter_ = std::move(filter); }
    // Applies the sort and filter now and dispatches a refresh. Always true.
    bool refresh();

    std::size_t length() const;
    // Throws Error (a range error) outside the view.
    Value getItemAt(std::size_t index) const;
    // The view position of the first element strictly equal to item; -1 when it is not shown.
    int32_t getItemIndex(const Value& item) const;
    bool contains(const Value& item) const { return getItemIndex(item) >= 0; }
    ValueList toArray() const;
    // The list index of the element at a view position.
    std::size_t sourceIndex(std::size_t index) const;

    // Edits go to the list; the view follows its change. addItemAt puts the element into the
    // list before the one shown at index (at the end for index == length()); a sort or filter
    // may show it elsewhere. removeAll with a filter removes only the elements shown.
    void addItem(Value item);
    void addItemAt(Value item, std::size_t index);
    Value setItemAt(Value item, std::size_t index);
    Value removeItemAt(std::size_t index);
    void removeAll();
    void itemUpdated(const Value& item, std::string_view property = {}, const Value& oldValue = Value(),
                     const Value& newValue = Value());

private:
    // Whether a sort or a filter was applied, so the view keeps its own order.
    bool ordered() const { return static_cast<bool>(appliedSort_) || static_cast<bool>(appliedFilter_); }
    bool passes(const Value& item) const { return !appliedFilter_ || appliedFilter_(item); }
    void rebuild();
    // Where the list element at source index belongs in the view order.
    std::size_t placeFor(std::size_t source) const;
    // The view position of a source index; -1 when it is not shown.
    int32_t positionOf(std::size_t source) const;
    void listChanged(const CollectionChange& change);
    void onAdd(const CollectionChange& change);
    void onRemove(const CollectionChange& change);
    void onReplace(const CollectionChange& change);
    void onUpdate(const CollectionChange& change);
    void send(CollectionChange change);
    void checkIndex(std::size_t index, std::size_t limit) const;

    std::shared_ptr<ArrayCollection> list_;
    std::shared_ptr<Sort> sort_;
    FilterFunction filter_;
    std::shared_ptr<Sort> appliedSort_;
    FilterFunction appliedFilter_;
    std::vector<std::size_t> local_;  // source indices in view order, while ordered()
    Subscription listening_;
};

using ListCollectionViewPtr = std::shared_ptr<ListCollectionView>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::ListCollectionView;
using platform::ListCollectionViewPtr;
}  // namespace kalvo
