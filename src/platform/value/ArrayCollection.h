#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/value/IExternalizable.h"
#include "platform/value/Object.h"

namespace kalvo::platform {

enum class CollectionChangeKind { Add, Remove, Replace, Move, Refresh, Reset, Update };

// One change of a list as its observer hears it. location and oldLocation are indices into the
// list (-1 where none applies); items are the elements added, removed or updated, or the new
// element of a replace, whose old element is oldValue. An update names the changed property
// with its old and new value.
struct CollectionChange {
    CollectionChangeKind kind = CollectionChangeKind::Reset;
    int32_t location = -1;
    int32_t oldLocation = -1;
    ValueList items = {};
    Text property = {};
    Value oldValue = {};
    Value newValue = {};
};

// Hears every change of one collection: the UI layer builds its change events on it.
class CollectionObserver {
public:
    virtual ~CollectionObserver() = default;
    virtual void collectionChanged(const CollectionChange& change) = 0;
};

// The observable list of the wire: a view over a source array. On the wire it is externalizable
// under "flex.messaging.io.ArrayCollection" and carries its source array as its one value.
// Every list operation tells the change observer what changed, after the change is made; edits
// made straight to the source array are not seen (a new source, or removeAll, is a reset).
class ArrayCollection : public Object, public IExternalizable {
public:
    ArrayCollection();
    explicit ArrayCollection(std::shared_ptr<Array> source);
    explicit ArrayCollection(ValueList items);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    static constexpr std::string_view kAlias = "flex.messaging.io.ArrayCollection";

    // Never null: an empty source is made when none is given.
    const std::shared_ptr<Array>& source() const { return source_; }
    // The list operations are virtual so that keyed subclasses keep their index in step.
    virtual void setSource(std::shared_ptr<Array> source);
    const ValueList& items() const { return source_->items(); }
    std::size_t length() const { return source_->length(); }
    // Throws Error (a range error) for an index outside the list.
    Value getItemAt(std::size_t index) const;
    virtual void addItem(Value v);
    virtual void addItemAt(Value v, std::size_t index);
    virtual Value setItemAt(Value v, std::size_t index);
    virtual Value removeItemAt(std::size_t index);
    virtual void removeAll();
    // An element changed in place: the observer hears an update at the element's index.
    virtual void itemUpdated(const Value& item, std::string_view property = {}, const Value& oldValue = Value(),
                             const Value& newValue = Value());

    // The one observer of this list's changes (the UI layer's change events), or null.
    const std::shared_ptr<CollectionObserver>& changeObserver() const { return observer_; }
    void setChangeObserver(std::shared_ptr<CollectionObserver> observer) { observer_ = std::move(observer); }

    void readExternal(IDataInput& input) override;
    void writeExternal(IDataOutput& output) const override;
    void unlink() override;

protected:
    // Tells the observer, or keeps the change while changes are held.
    void announce(CollectionChange change);
    // Runs f with the changes of the operations inside held back, then announces them: a keyed
    // subclass brings its own index in step first, so no observer sees the two disagree. They
    // are announced also when f throws, since the list may have changed all the same.
    template <class F>
    void holdingChanges(F&& f) {
        ++held_;
        try {
            f();
        } catch (...) {
            releaseChanges();
            throw;
        }
        releaseChanges();
    }

private:
    void checkIndex(std::size_t index, std::size_t limit) const;
    void releaseChanges();

    std::shared_ptr<Array> source_;
    std::shared_ptr<CollectionObserver> observer_;
    std::vector<CollectionChange> heldChanges_;
    int held_ = 0;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::ArrayCollection;
using platform::CollectionChange;
using platform::CollectionChangeKind;
using platform::CollectionObserver;
}  // namespace kalvo
