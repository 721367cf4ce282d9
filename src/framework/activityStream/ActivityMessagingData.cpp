/*
 * Keeps two lists of activity entries keyed by id, one for everything and one for comments, both
 * sorted newest first, and shows one of them as activityList_. Placeholder entries carry
 * artificial times that sort them to the ends. Call initialize first: until then addActivityItem
 * drops what it is given. Each side remembers its newest hidden comment; nextHiddenItem_ follows
 * the side in view and is watched, so that its publication starts a search for the next one.
 * Property changes go out through dispatcher_.
 */
#include "framework/activityStream/ActivityMessagingData.h"

#include <algorithm>
#include <cmath>

#include "domain/Shared.gen.h"
#include "domain/content/DictionaryCollection.h"
#include "domain/content/EnvelopeDictionaryCollection.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "framework/activityStream/ActivityPostFeedbackItem.h"
#include "framework/activityStream/OtherCommentBoxItem.h"
#include "framework/activityStream/ShowMoreItem.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/loop/EventLoop.h"

namespace kalvo {

namespace {

// The show-more entry sorts below every real entry.
constexpr double kShowMoreTime = 1990;
constexpr double kDayMs = 24.0 * 60 * 60 * 1000;

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian calendar).
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Counts years from March, which puts the leap day at the end of a year; January and February
    // belong to the year before.
    y -= m <= 2;
    // Rounds down for negative years as well: -1 gives era -1, where plain division would give 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day of the year counted from 1 March as 0. For 1 May, (153 * 2 + 2) / 5 = 61, the days of
    // March and April.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days; the last term moves day 0 to 1970-01-01.
    return era * 146097 + doe - 719468;
}
// The exact inverse of daysFromCivil, with the same eras and the same years from March.
void civilFromDays(int64_t z, int64_t& y, int64_t& m, int64_t& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing. The last day of an era, 146096, gives 145999 / 365
    // = 399; undivided by these corrections it would land in year 400, outside the era.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    // mp counts months from March, so 0 is March and 10 is January, which belongs to the next
    // civil year.
    m = mp < 10 ? mp + 3 : mp - 9;
    y = yoe + era * 400 + (m <= 2);
}
// The distance between the first of this month and the first of the next; December reaches into
// January of the following year.
int64_t daysInMonth(int64_t y, int64_t m) {
    return daysFromCivil(m == 12 ? y + 1 : y, m == 12 ? 1 : m + 1, 1) - daysFromCivil(y, m, 1);
}

}  // namespace

// The moment months calendar months (UTC) after ms, the day of the month kept where the month
// has it and else its last day.
double ActivityMessagingData::addMonths(double ms, int32_t months) {
    // Floor, not truncation, keeps the time of day from going negative before 1970: -1 ms is day
    // -1 with 86399999 ms.
    const double days = std::floor(ms / kDayMs);
    const double timeOfDay = ms - days * kDayMs;
    int64_t y = 0, m = 0, d = 0;
    civilFromDays(static_cast<int64_t>(days), y, m, d);
    // A running month number. 31 January 2023 plus one month is 2023 * 12 + 0 + 1 = 24277, which
    // splits into year 2023 and month 2, and the day becomes min(31, 28) = 28.
    int64_t index = y * 12 + (m - 1) + months;
    const int64_t ny = index >= 0 ? index / 12 : (index - 11) / 12;
    const int64_t nm = index - ny * 12 + 1;
    const int64_t nd = std::min(d, daysInMonth(ny, nm));
    return static_cast<double>(daysFromCivil(ny, nm, nd)) * kDayMs + timeOfDay;
}

ActivityMessagingData::ActivityMessagingData()
    : dispatcher_(std::make_shared<platform::EventDispatcher>()),
      tickerList_(std::make_shared<EnvelopeDictionaryCollection>()),
      currentView_(Text(ActivityListTypes::SHOW_ALL)) {}

ActivityMessagingData::~ActivityMessagingData() = default;

void ActivityMessagingData::changed(std::string_view property, Value oldValue, Value newValue) {
    dispatcher_->dispatchEvent(
        PropertyChangeEvent::createUpdateEvent(this, Text(property), std::move(oldValue), std::move(newValue)));
}

namespace {

Value boxed(const std::shared_ptr<Object>& object) {
    return object ? Value(object) : Value::null();
}

std::shared_ptr<ActivityEnvelope> placeholder(std::string_view id, std::shared_ptr<Object> content, double time) {
    auto entry = std::make_shared<ActivityEnvelope>();
    entry->setId(Text(id));
    entry->setContent(Value(std::move(content)));
    entry->setTimestamp(time);
    // Published, so isHiddenComment rejects a placeholder whatever its content.
    entry->setIsPublished(true);
    return entry;
}

// The element of the list that is this very entry, or -1.
int32_t indexIn(const DictionaryCollection& list, const std::shared_ptr<ActivityEnvelope>& entry) {
    const ValueList& items = list.items();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].asObject() == entry) return static_cast<int32_t>(i);
    return -1;
}

// Only comments count as hidden; an unpublished entry with other content does not.
bool isHiddenComment(const ActivityEnvelope& entry) {
    return !entry.isPublished() && entry.content().asPtr<CommentActivity>() != nullptr;
}

}  // namespace

void ActivityMessagingData::initialize() {
    all_ = {std::make_shared<DictionaryCollection>(Text("id")), false, nullptr};
    comments_ = {std::make_shared<DictionaryCollection>(Text("id")), false, nullptr};
    // Assigned directly, so unlike setActivityList this sends no change event.
    activityList_ = all_.list;
    currentView_ = Text(ActivityListTypes::SHOW_ALL);
    const double now = EventLoop::current().wallTimeMs();
    // A year ahead, so the box stays above entries dated less than a year from now.
    commentBox_ = placeholder(COMMENT_BOX_ID, makeCommentBox(), addMonths(now, 12));
    showMore_ = placeholder(SHOW_MORE_ID, std::make_shared<ShowMoreItem>(), kShowMoreTime);
    // One instance of each placeholder stands in both lists.
    insertSorted(*all_.list, commentBox_);
    insertSorted(*comments_.list, commentBox_);
    // Must come after showMore_ is made, because this call inserts it; before that it would only
    // set the flag.
    setHasMoreItems(true, false);
    setHasMoreItems(true, true);
}

// Resets activityList_ directly, so listeners hear of no activityList change.
void ActivityMessagingData::dispose() {
    nextHiddenWatch_ = {};
    if (activityList_) activityList_->removeAll();
    activityList_.reset();
}

std::shared_ptr<Object> ActivityMessagingData::makeCommentBox() const {
    auto box = std::make_shared<OtherCommentBoxItem>();
    box->setStreamOwner(streamOwner());
    return box;
}

void ActivityMessagingData::setActivityList(std::shared_ptr<DictionaryCollection> list) {
    if (list == activityList_) return;
    // The new list is in place before the event goes out, so a listener that reads the property
    // back sees it.
    auto old = std::exchange(activityList_, std::move(list));
    changed("activityList", boxed(old), boxed(activityList_));
}

void ActivityMessagingData::setTickerList(std::shared_ptr<EnvelopeDictionaryCollection> list) {
    tickerList_ = std::move(list);
}

void ActivityMessagingData::setStreamOwner(int32_t owner) {
    if (owner == streamOwner_) return;
    const int32_t old = std::exchange(streamOwner_, owner);
    changed("streamOwner", Value(old), Value(owner));
}

// The oldest real entry, found just above the show-more entry. With box, A, B, show-more it is B;
// with box and show-more alone, or when show-more is not last, it is null.
std::shared_ptr<ActivityEnvelope> ActivityMessagingData::lastActivityItem() const {
    if (!activityList_) return nullptr;
    const ValueList& items = activityList_->items();
    if (items.size() <= 2 || items.back().asObject() != showMore_) return nullptr;
    auto anchor = items[items.size() - 2].as<ActivityEnvelope>();
    if (!anchor || anchor == commentBox_ || anchor->id().view() == POST_FEEDBACK_ID) return nullptr;
    return anchor;
}

void ActivityMessagingData::addActivityItems(const std::vector<std::shared_ptr<ActivityEnvelope>>& entries,
                                             bool commentsOnly) {
    for (const auto& entry : entries) addActivityItem(entry, commentsOnly);
}

void ActivityMessagingData::addActivityItem(std::shared_ptr<ActivityEnvelope> entry, bool commentsOnly) {
    // An entry without an id cannot be kept in a keyed list.
    if (!entry || entry->id().isNull() || !all_.list) return;
    Side& target = sideOf(commentsOnly);
    Side& other = sideOf(!commentsOnly);
    // The entry the other list holds under this id stands for it in both.
    if (other.list->hasKey(Value(entry->id())))
        if (auto held = other.list->itemByKey(Value(entry->id())).as<ActivityEnvelope>()) entry = held;
    entry->setOwner(streamOwner());
    // Only a strictly newer comment replaces the remembered one; at equal times the first stays.
    if (isHiddenComment(*entry) && (!target.nextHidden || entry->timestamp() > target.nextHidden->timestamp())) {
        target.nextHidden = entry;
        // Reads the side in view, not target: an entry added to the other side changes nothing
        // here.
        setNextHiddenItem(currentSide().nextHidden);
    }
    // A repeated id leaves the list as it is, with the first entry at its place.
    if (!target.list->hasKey(Value(entry->id()))) insertSorted(*target.list, entry);
}

// Removes this very instance from both lists; another entry with the same id stays.
void ActivityMessagingData::removeActivityItem(const std::shared_ptr<ActivityEnvelope>& entry) {
    if (!entry) return;
    for (Side* side : {&all_, &comments_}) {
        if (!side->list) continue;
        const int32_t index = indexIn(*side->list, entry);
        if (index >= 0) side->list->removeItemAt(static_cast<std::size_t>(index));
    }
}

void ActivityMessagingData::setView(Text listType) {
    // Read before listType is moved away. Any text other than SHOW_COMMENTS selects the full list.
    const bool comments = listType.view() == ActivityListTypes::SHOW_COMMENTS;
    currentView_ = std::move(listType);
    setActivityList(comments ? comments_.list : all_.list);
    setNextHiddenItem(currentSide().nextHidden);
}

bool ActivityMessagingData::hasMoreItems() const {
    return currentSide().hasMore;
}

// Inserts the show-more entry only when absent and removes it only when present, so repeating a
// call changes nothing. Without a list or placeholder just the flag is kept.
void ActivityMessagingData::setHasMoreItems(bool more, bool commentsOnly) {
    Side& side = sideOf(commentsOnly);
    side.hasMore = more;
    if (!side.list || !showMore_) return;
    const int32_t index = indexIn(*side.list, showMore_);
    if (more && index < 0)
        insertSorted(*side.list, showMore_);
    else if (!more && index >= 0)
        side.list->removeItemAt(static_cast<std::size_t>(index));
}

void ActivityMessagingData::showPostFeedback() {
    // At most one feedback entry per list, and only in the list in view.
    if (!activityList_ || activityList_->hasKey(Value(Text(POST_FEEDBACK_ID)))) return;
    auto item = std::make_shared<ActivityPostFeedbackItem>();
    item->setUser(streamOwner());
    // A month below the comment box: right under it, above every real entry.
    const double time = addMonths(addMonths(EventLoop::current().wallTimeMs(), 12), -1);
    insertSorted(*activityList_, placeholder(POST_FEEDBACK_ID, item, time));
}

// Binary search that relies on the list being sorted newest first. Inserting time 30 into 50, 30,
// 30, 10 ends at index 3, after both equal entries.
void ActivityMessagingData::insertSorted(DictionaryCollection& list, const std::shared_ptr<ActivityEnvelope>& entry) {
    // After every entry at least as new, so that equal times keep their arrival order.
    const ValueList& items = list.items();
    const double time = entry->timestamp();
    std::size_t lo = 0, hi = items.size();
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        const auto* held = items[mid].asPtr<ActivityEnvelope>();
        // An element that is not an ActivityEnvelope counts as older, so the search goes on before
        // it.
        if (held && !(held->timestamp() < time))
            lo = mid + 1;
        else
            hi = mid;
    }
    list.addItemAt(Value(std::static_pointer_cast<Object>(entry)), lo);
}

void ActivityMessagingData::setNextHiddenItem(std::shared_ptr<ActivityEnvelope> entry) {
    if (entry == nextHiddenItem_) return;
    auto old = std::exchange(nextHiddenItem_, std::move(entry));
    // The watch moves before the event goes out, so it already follows the new item when listeners
    // run.
    watchNextHidden();
    changed("nextHiddenItem", boxed(old), boxed(nextHiddenItem_));
}

void ActivityMessagingData::watchNextHidden() {
    // Only the item the view shows is watched.
    nextHiddenWatch_ = nextHiddenItem_
                           ? nextHiddenItem_->addEventListener(
                                 Text("isPublishedChanged"), weakly(&ActivityMessagingData::nextHiddenPublishedChanged))
                           : Subscription();
}

// Runs when the watched comment's published state changes: both sides let go of it, and the view
// gets its next hidden comment.
void ActivityMessagingData::nextHiddenPublishedChanged() {
    auto published = std::exchange(nextHiddenItem_, nullptr);
    nextHiddenWatch_ = {};
    // Both lists may share the entry, so each side that remembered it searches its own list again.
    for (Side* side : {&all_, &comments_})
        if (side->nextHidden == published) side->nextHidden = side->list ? newestHidden(*side->list) : nullptr;
    // Set directly: nextHiddenItem_ is already cleared, so setNextHiddenItem would report null as
    // the old value instead of the published entry.
    nextHiddenItem_ = currentSide().nextHidden;
    watchNextHidden();
    // The search can return the same entry if it is still unpublished; then there is nothing to
    // announce.
    if (nextHiddenItem_ != published) changed("nextHiddenItem", boxed(published), boxed(nextHiddenItem_));
}

// The list runs from newest to oldest, so the first hidden comment found is the newest; null if
// there is none.
std::shared_ptr<ActivityEnvelope> ActivityMessagingData::newestHidden(const DictionaryCollection& list) {
    for (const Value& v : list.items())
        if (auto entry = v.as<ActivityEnvelope>(); entry && isHiddenComment(*entry)) return entry;
    return nullptr;
}

}  // namespace kalvo
