/*
 * Holds envelopes by key and shows some of them in a list, so an element can be held while hidden.
 * byKey_ has an entry for each held element; the base list has just the shown ones, and the
 * methods here edit both together. addItem files an entry, then place decides whether and where it
 * is shown. An entry remembers the time it was placed by, because an envelope's own time can
 * change before itemUpdated moves it. The timespan subclass hides notifications by age, and
 * refresh applies that test again to everything held.
 */
#include "domain/content/EnvelopeDictionaryCollection.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "domain/content/NotificationEnvelopes.gen.h"
#include "platform/loop/EventLoop.h"
#include "platform/value/Error.h"

namespace kalvo {

namespace {

// Four weeks and more are counted in these.
constexpr double kWeekMs = 7.0 * 24 * 60 * 60 * 1000;

}  // namespace

EnvelopeDictionaryCollection::EnvelopeDictionaryCollection(std::shared_ptr<Array> source, bool addAtTop)
    : ArrayCollection(), addAtTop_(addAtTop) {
    // Virtual calls made here run this class's own shows, so a subclass's filter would not apply
    // to a source given at construction. A missing or repeated key throws out of the constructor.
    if (source)
        for (const Value& v : source->items()) addItem(v);
}

const ClassInfo& EnvelopeDictionaryCollection::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.alert::EnvelopeDictionaryCollection",
        .base = &ArrayCollection::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<EnvelopeDictionaryCollection>()); },
        .externalizable = true,
    });
    return info;
}

Text EnvelopeDictionaryCollection::keyOf(const Value& element) {
    auto object = element.asObject();
    // A null key marks an element that cannot be held; addItem refuses it.
    if (!object) return {};
    if (auto* envelope = dynamic_cast<const NotificationEnvelope*>(object.get())) return envelope->key();
    if (auto* activity = dynamic_cast<const ActivityEnvelope*>(object.get())) return activity->id();
    return {};
}

double EnvelopeDictionaryCollection::timestampOf(const Value& element) {
    auto object = element.asObject();
    // Starting from NaN sends an element of neither envelope type down the same route as one
    // without a time.
    double t = std::numeric_limits<double>::quiet_NaN();
    if (auto* envelope = dynamic_cast<const NotificationEnvelope*>(object.get()))
        t = envelope->timestamp();
    else if (auto* activity = dynamic_cast<const ActivityEnvelope*>(object.get()))
        t = activity->timestamp();
    // An envelope without a time sorts as the oldest, so the order stays a strict weak one.
    return std::isnan(t) ? -std::numeric_limits<double>::infinity() : t;
}

bool EnvelopeDictionaryCollection::hasKey(const Text& key) const {
    return !key.isNull() && byKey_.count(key.str()) != 0;
}

std::shared_ptr<Object> EnvelopeDictionaryCollection::elementByKey(const Text& key) const {
    if (key.isNull()) return nullptr;
    auto it = byKey_.find(key.str());
    return it == byKey_.end() ? nullptr : it->second.element.asObject();
}

std::size_t EnvelopeDictionaryCollection::placeFor(double timestamp) const {
    const ValueList& shown = items();
    // Without time order the position is one of the two ends, whatever the timestamp.
    if (!newestFirst_) return addAtTop_ ? 0 : shown.size();
    // After every item at least as new: equal times keep their arrival order.
    std::size_t lo = 0, hi = shown.size();
    // The list must already run from newest to oldest. Placing 40 into 50, 40, 40, 30 tests index
    // 2 (40, go right), then index 3 (30, stop), and returns 3.
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (timestampOf(shown[mid]) >= timestamp)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

int32_t EnvelopeDictionaryCollection::indexOf(const Value& element, double sortedAt) const {
    const ValueList& shown = items();
    auto same = [&](std::size_t i) { return shown[i].asObject() == element.asObject(); };
    if (newestFirst_) {
        // The element stands among those placed by the same time.
        std::size_t lo = 0, hi = shown.size();
        // This finds the first item not newer than sortedAt. For 40 in 50, 40, 40, 30 it ends at
        // index 1, and the scan below then compares the equal times by identity.
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            if (timestampOf(shown[mid]) > sortedAt)
                lo = mid + 1;
            else
                hi = mid;
        }
        for (std::size_t i = lo; i < shown.size() && timestampOf(shown[i]) == sortedAt; ++i)
            if (same(i)) return static_cast<int32_t>(i);
    }
    // An element whose time has changed since it was placed is missed by the search above, so the
    // whole list is scanned by identity. This is also the only search when there is no time order.
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (same(i)) return static_cast<int32_t>(i);
    return -1;
}

int32_t EnvelopeDictionaryCollection::getItemIndex(const Value& element) const {
    const Text key = keyOf(element);
    if (key.isNull()) return -1;
    auto it = byKey_.find(key.str());
    // The same key is not enough: a different object carrying it has no index here, nor has a
    // hidden element.
    if (it == byKey_.end() || !it->second.shown || it->second.element.asObject() != element.asObject()) return -1;
    return indexOf(element, it->second.sortedAt);
}

bool EnvelopeDictionaryCollection::shows(const Value&) const {
    return true;
}

void EnvelopeDictionaryCollection::place(Held& entry) {
    // The flag is set before the list changes, so a listener to the addition can already find the
    // element with getItemIndex.
    entry.shown = shows(entry.element);
    // The base method is named outright because this class's addItemAt ignores the index and would
    // try to add the element a second time.
    if (entry.shown) ArrayCollection::addItemAt(entry.element, placeFor(entry.sortedAt));
}

void EnvelopeDictionaryCollection::addItem(Value v) {
    const Text key = keyOf(v);
    if (key.isNull()) throw Error(Text("Item doesn't have a key"));
    if (byKey_.count(key.str())) throw Error(Text("Item with key " + key.str() + " already exists!"));
    const double t = timestampOf(v);
    // The entry is filed before it is placed, so the map knows the element when the list announces
    // it. Hidden elements take an arrival number too, which hiddenElements sorts by.
    place(byKey_.emplace(key.str(), Held{v, t, arrivals_++, false}).first->second);
}

void EnvelopeDictionaryCollection::addItemAt(Value v, std::size_t) {
    // The requested index is ignored, since the time order or addAtTop_ decides the position.
    addItem(std::move(v));
}

Value EnvelopeDictionaryCollection::setItemAt(Value v, std::size_t index) {
    Value old = getItemAt(index);
    // The old element leaves first and frees its key, so the new one may reuse it. The new one is
    // placed by the usual rule and can land at another index.
    removeItemAt(index);
    addItem(std::move(v));
    return old;
}

Value EnvelopeDictionaryCollection::removeItemAt(std::size_t index) {
    Value old = getItemAt(index);
    const Text key = keyOf(old);
    // The entry goes before the list element, so a listener to the removal no longer finds the
    // key.
    if (!key.isNull()) byKey_.erase(key.str());
    return ArrayCollection::removeItemAt(index);
}

bool EnvelopeDictionaryCollection::removeByKey(const Text& key) {
    if (key.isNull()) return false;
    auto it = byKey_.find(key.str());
    if (it == byKey_.end()) return false;
    // The index has to be found before the erase, which destroys the entry that the search reads.
    const int32_t index = it->second.shown ? indexOf(it->second.element, it->second.sortedAt) : -1;
    byKey_.erase(it);
    // A hidden element is dropped from the map but still answers false: true means that the shown
    // list changed.
    if (index < 0) return false;
    ArrayCollection::removeItemAt(static_cast<std::size_t>(index));
    return true;
}

void EnvelopeDictionaryCollection::removeAll() {
    byKey_.clear();
    ArrayCollection::removeAll();
}

void EnvelopeDictionaryCollection::setSource(std::shared_ptr<Array> source) {
    // A null source just empties the collection; otherwise each element passes the key checks of
    // addItem.
    removeAll();
    if (source)
        for (const Value& v : ValueList(source->items())) addItem(v);
}

void EnvelopeDictionaryCollection::itemUpdated(const Value& item, std::string_view property, const Value& oldValue,
                                               const Value& newValue) {
    const Text key = keyOf(item);
    auto it = key.isNull() ? byKey_.end() : byKey_.find(key.str());
    if (it == byKey_.end() || it->second.element.asObject() != item.asObject()) {
        // A new key (an activity that got its published id): the element is held under its old one.
        it = std::find_if(byKey_.begin(), byKey_.end(),
                          [&](const auto& held) { return held.second.element.asObject() == item.asObject(); });
        // An element that is not held is ignored, and a new key that is null or taken leaves the
        // entry under its old one.
        if (it == byKey_.end() || key.isNull() || byKey_.count(key.str())) return;
        // Moving the map node keeps the entry's arrival number, placing time and shown flag while
        // only its key changes.
        auto node = byKey_.extract(it);
        node.key() = key.str();
        it = byKey_.insert(std::move(node)).position;
    }
    Held& entry = it->second;
    const double now = timestampOf(item);
    const int32_t index = entry.shown ? indexOf(item, entry.sortedAt) : -1;
    const bool show = shows(item);
    // The element stays put if it is still to be shown and its time does not call for another
    // place. Only this path passes the update on; otherwise listeners see a removal, an addition
    // or both, or nothing when it was hidden and remains so.
    if (index >= 0 && show && !(newestFirst_ && now != entry.sortedAt)) {
        entry.sortedAt = now;
        ArrayCollection::itemUpdated(item, property, oldValue, newValue);
        return;
    }
    // It leaves its place, for a new one or for none.
    if (index >= 0) ArrayCollection::removeItemAt(static_cast<std::size_t>(index));
    // The new time must be stored before place, which positions by it. In 50, 40, 30, when the
    // last becomes 45 it is taken out at index 2 and put back at index 1.
    entry.sortedAt = now;
    place(entry);
}

void EnvelopeDictionaryCollection::setNewestFirst(bool on) {
    if (newestFirst_ == on) return;
    newestFirst_ = on;
    // Switching the time order off leaves the shown items as they stand, because refresh starts
    // from their present order.
    refresh();
}

ValueList EnvelopeDictionaryCollection::hiddenElements() const {
    std::vector<const Held*> hidden;
    for (const auto& [key, entry] : byKey_) {
        (void)key;
        if (!entry.shown) hidden.push_back(&entry);
    }
    // The map's own order says nothing about arrival, so the hidden elements are sorted by their
    // numbers.
    std::sort(hidden.begin(), hidden.end(), [](const Held* a, const Held* b) { return a->arrival < b->arrival; });
    ValueList out;
    out.reserve(hidden.size());
    for (const Held* entry : hidden) out.push_back(entry->element);
    return out;
}

ValueList EnvelopeDictionaryCollection::heldElements() const {
    ValueList held(items());
    // Equal sizes mean that nothing is hidden, which saves the walk through the map.
    if (held.size() == byKey_.size()) return held;
    for (Value& v : hiddenElements()) held.push_back(std::move(v));
    return held;
}

void EnvelopeDictionaryCollection::refresh() {
    // The shown items in their present order, then every element held but not shown.
    ValueList held = heldElements();
    ValueList shown;
    for (Value& v : held) {
        // The lookup throws if an element's key is not the one it is held under, so itemUpdated
        // must have seen a key change before a refresh.
        auto& entry = byKey_.at(keyOf(v).str());
        entry.sortedAt = timestampOf(v);
        entry.shown = shows(v);
        if (entry.shown) shown.push_back(v);
    }
    // The sort is stable, so among equal times the items already shown stay ahead of those that
    // were hidden.
    if (newestFirst_)
        std::stable_sort(shown.begin(), shown.end(),
                         [](const Value& a, const Value& b) { return timestampOf(a) > timestampOf(b); });
    // The base setter is named outright because this class's own would clear byKey_ and add the
    // elements one by one.
    ArrayCollection::setSource(std::make_shared<Array>(std::move(shown)));
}

void EnvelopeDictionaryCollection::unlink() {
    byKey_.clear();
    ArrayCollection::unlink();
}

TimespanEnvelopeDictionaryCollection::TimespanEnvelopeDictionaryCollection(int32_t spanWeeks)
    : EnvelopeDictionaryCollection(nullptr, false), spanWeeks_(spanWeeks) {}

const ClassInfo& TimespanEnvelopeDictionaryCollection::classInfoStatic() {
    // The constructor needs a span, so the factory supplies four weeks.
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.alert::TimespanEnvelopeDictionaryCollection",
        .base = &EnvelopeDictionaryCollection::classInfoStatic(),
        .factory =
            [] { return std::static_pointer_cast<Object>(std::make_shared<TimespanEnvelopeDictionaryCollection>(4)); },
        .externalizable = true,
    });
    return info;
}

// The clock is read on each call, but nothing here calls again as time passes: an element that
// grows too old stays in the list until refresh or itemUpdated asks about it.
bool TimespanEnvelopeDictionaryCollection::shows(const Value& element) const {
    auto object = element.asObject();
    auto* envelope = dynamic_cast<const NotificationEnvelope*>(object.get());
    // The window applies to notifications only; activities are shown whatever their age.
    if (!envelope) return true;
    const double t = envelope->timestamp();
    // An envelope without a time cannot be placed outside the window.
    if (std::isnan(t)) return true;
    // An envelope exactly at the edge is still shown. Four weeks are 2,419,200,000 ms, more than a
    // 32-bit int holds, so the product relies on kWeekMs being a double.
    return t >= EventLoop::current().wallTimeMs() - spanWeeks_ * kWeekMs;
}

}  // namespace kalvo
