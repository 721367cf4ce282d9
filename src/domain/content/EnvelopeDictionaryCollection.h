#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/value/ArrayCollection.h"

namespace kalvo {

// An ordered, observable list of notification envelopes (keyed by `key`) and activity envelopes
// (keyed by `id`) with an index by key: one key stands for one element. The list shows its
// elements in its order: arrival order (new ones at the end, or at the top when created with
// addAtTop), or newest first by `timestamp` once setNewestFirst is on, where an add goes straight
// to its place. A subclass may keep an added element out of what it shows (shows()): such an
// element is held under its key, but getItemIndex gives -1 for it and it is not among the items.
class EnvelopeDictionaryCollection : public ArrayCollection {
public:
    explicit EnvelopeDictionaryCollection(std::shared_ptr<Array> source = nullptr, bool addAtTop = false);

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The key of a notification envelope or the id of an activity envelope; null for others.
    static Text keyOf(const Value& element);

    // Whether an element is held under the key, shown or not.
    bool hasKey(const Text& key) const;
    // The element held under the key, or null.
    std::shared_ptr<Object> elementByKey(const Text& key) const;
    // The element's place among the shown items; -1 when it is not shown or not held.
    int32_t getItemIndex(const Value& element) const;
    // Every element held, shown or not: the shown ones in their order, then the others.
    std::size_t heldCount() const { return byKey_.size(); }
    ValueList heldElements() const;

    // Holds the element under its key and shows it in its place when shows() lets it; an element
    // whose key is held already, or that has no key, fails with an error and changes nothing.
    void addItem(Value v) override;
    // The list keeps its own order: the index is not used.
    void addItemAt(Value v, std::size_t index) override;
    Value setItemAt(Value v, std::size_t index) override;
    Value removeItemAt(std::size_t index) override;
    void removeAll() override;
    // A new source: every element of it is added as addItem adds.
    void setSource(std::shared_ptr<Array> source) override;
    // Tells the observer; an element whose timestamp changed moves to its new place first, and one
    // that shows() now keeps out, or lets in, leaves or joins the shown items. An element whose key
    // changed is held under the new one from now on (unless another element holds that key).
    void itemUpdated(const Value& item, std::string_view property = {}, const Value& oldValue = Value(),
                     const Value& newValue = Value()) override;
    // Lets go of the element under the key, shown or not; whether it was shown. Nothing held: false.
    bool removeByKey(const Text& key);

    bool newestFirst() const { return newestFirst_; }
    // Orders the shown items by timestamp, newest first (ties keep their order), or keeps adding
    // in arrival order from now on.
    void setNewestFirst(bool on);
    // Asks shows() again for every element held and puts the shown ones in order.
    void refresh();
    void unlink() override;

protected:
    // Whether the list shows the element; every element by default.
    virtual bool shows(const Value& element) const;

private:
    struct Held {
        Value element;
        double sortedAt;  // the timestamp the element was placed by
        uint64_t arrival;
        bool shown;
    };
    // The held elements that are not shown, in arrival order.
    ValueList hiddenElements() const;
    static double timestampOf(const Value& element);
    // Where an element of that timestamp goes among the shown items.
    std::size_t placeFor(double timestamp) const;
    // The shown place of a held element, or -1.
    int32_t indexOf(const Value& element, double sortedAt) const;
    // Shows the held element in its place when shows() lets it.
    void place(Held& entry);

    std::unordered_map<std::string, Held> byKey_;
    // Numbers the arrivals, so that elements kept out of view come back in arrival order.
    uint64_t arrivals_ = 0;
    bool addAtTop_;
    bool newestFirst_ = false;
};

// The list of private-message notices: it shows only envelopes whose timestamp lies within the
// last spanWeeks weeks of the wall clock at the moment they are added (or refreshed); older ones
// are held under their key but not shown, so they are not counted as unread either.
class TimespanEnvelopeDictionaryCollection : public EnvelopeDictionaryCollection {
public:
    explicit TimespanEnvelopeDictionaryCollection(int32_t spanWeeks);

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    int32_t spanWeeks() const { return spanWeeks_; }

protected:
    bool shows(const Value& element) const override;

private:
    int32_t spanWeeks_;
};

}  // namespace kalvo
