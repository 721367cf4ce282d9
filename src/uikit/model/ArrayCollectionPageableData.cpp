/*
 * Cuts a local list view into pages and copies the current page into one lasting list. Moves, list
 * changes and new page sizes set currentPage_ and then go through repage(), which clamps it,
 * refills `data` and decides whether a change is raised. The list's own events arrive through a
 * weak listener and are ignored while refresh() runs.
 */
#include "uikit/model/ArrayCollectionPageableData.h"

#include <algorithm>
#include <string>

#include "platform/ui/collections/CollectionEvent.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Error.h"

namespace kalvo {

namespace {

void checkItemsPerPage(int32_t itemsPerPage) {
    if (itemsPerPage <= 0) throw Error(Text("items per page must be positive, not " + std::to_string(itemsPerPage)));
}

bool sameItems(const ValueList& a, const ValueList& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Value& x, const Value& y) { return strictEquals(x, y); });
}

}  // namespace

ArrayCollectionPageableData::ArrayCollectionPageableData(Key, int32_t itemsPerPage, bool keepPageOnChange)
    : itemsPerPage_(itemsPerPage), keepPageOnChange_(keepPageOnChange) {
    checkItemsPerPage(itemsPerPage);
}

std::shared_ptr<ArrayCollectionPageableData> ArrayCollectionPageableData::create(
    std::shared_ptr<ListCollectionView> source, int32_t itemsPerPage, bool keepPageOnChange) {
    // The list is attached only once the object has its shared owner, which the weak listener
    // needs; until then allItems_ is null.
    auto data = std::make_shared<ArrayCollectionPageableData>(Key{}, itemsPerPage, keepPageOnChange);
    data->setAllItems(std::move(source));
    return data;
}

std::shared_ptr<ArrayCollectionPageableData> ArrayCollectionPageableData::create(
    std::shared_ptr<ArrayCollection> source, int32_t itemsPerPage, bool keepPageOnChange) {
    return create(ListCollectionView::create(std::move(source)), itemsPerPage, keepPageOnChange);
}

int32_t ArrayCollectionPageableData::totalPages() const {
    const auto length = static_cast<int64_t>(allItems_ ? allItems_->length() : 0);
    return static_cast<int32_t>((length + itemsPerPage_ - 1) / itemsPerPage_);
}

void ArrayCollectionPageableData::setItemsPerPage(int32_t itemsPerPage) {
    checkItemsPerPage(itemsPerPage);
    if (itemsPerPage == itemsPerPage_) return;
    // The first item shown decides the new page: page 3 at 10 per page starts at item 30, which at
    // 25 per page lies on page 1 (items 25 to 49).
    const int64_t firstShown = static_cast<int64_t>(currentPage_) * itemsPerPage_;
    itemsPerPage_ = itemsPerPage;
    currentPage_ = static_cast<int32_t>(firstShown / itemsPerPage);
    // Forced, because a short list can show the same items while the page size has changed.
    repage(true);
}

void ArrayCollectionPageableData::setAllItems(std::shared_ptr<ListCollectionView> items) {
    // Ends the listening to the old list before the new one takes its place.
    listening_.reset();
    allItems_ = items ? std::move(items) : ListCollectionView::create();
    auto self = weakOf(this);
    listening_ = allItems_->addEventListener(
        Text(CollectionEvent::COLLECTION_CHANGE),
        weakly(self, [](ArrayCollectionPageableData* data, Event&) { data->listChanged(); }), self);
    listChanged();
}

void ArrayCollectionPageableData::setAllItems(std::shared_ptr<ArrayCollection> items) {
    setAllItems(ListCollectionView::create(std::move(items)));
}

void ArrayCollectionPageableData::listChanged() {
    // Without this, a change raised by the view during refresh() would send the data back to page
    // 0 when keepPageOnChange_ is off.
    if (refreshing_) return;
    if (!keepPageOnChange_) currentPage_ = 0;
    repage(false);
}

// Takes any number, as repage() clamps it; asking for the page already shown raises nothing if its
// items are the same.
void ArrayCollectionPageableData::pageTo(int32_t page) {
    currentPage_ = page;
    repage(false);
}

void ArrayCollectionPageableData::pageForward() {
    if (currentPage_ + 1 < totalPages()) pageTo(currentPage_ + 1);
}

void ArrayCollectionPageableData::pageBackward() {
    if (currentPage_ > 0) pageTo(currentPage_ - 1);
}

void ArrayCollectionPageableData::refresh() {
    refreshing_ = true;
    try {
        allItems_->refresh();
    } catch (...) {
        // Cleared on failure too, or later list changes would be ignored.
        refreshing_ = false;
        throw;
    }
    refreshing_ = false;
    repage(true);
}

void ArrayCollectionPageableData::repage(bool force) {
    // With 3 pages, page 5 becomes 2 and -1 becomes 0; an empty list gives page 0, not -1.
    currentPage_ = std::clamp(currentPage_, 0, std::max(totalPages() - 1, 0));
    const std::size_t length = allItems_->length();
    const std::size_t first = std::min(static_cast<std::size_t>(currentPage_) * itemsPerPage_, length);
    const std::size_t end = std::min(first + static_cast<std::size_t>(itemsPerPage_), length);
    ValueList items;
    items.reserve(end - first);
    for (std::size_t i = first; i < end; ++i) items.push_back(allItems_->getItemAt(i));
    // shownPage_ starts at -1, so the first fill raises a change even for an empty list.
    if (!force && shownPage_ == currentPage_ && sameItems(items, data_->items())) return;
    shownPage_ = currentPage_;
    data_->setSource(std::make_shared<Array>(std::move(items)));
    dispatchEvent(std::make_shared<Event>(Text(CHANGE)));
}

}  // namespace kalvo
