/*
 * Shows a sorted score list as a strip of tiles that is paged with an arrow on either side.
 * setDataProvider sorts the entries and returns to the first page; the arrows and scrollToOwnUser
 * then move through scrollTo, which keeps first_ on the start of a page. scrollTo leaves the
 * arrows alone, so its callers run updateArrows afterwards. The row shown is derived from first_,
 * both when scrolling and at each layout.
 */
#include "module/skillBasedGames/view/UserScoreList.h"

#include <algorithm>

#include "callproxy/interfaces/core/Core.gen.h"
#include "core/external/HostingPage.h"
#include "core/features/FeatureHost.h"
#include "domain/Shared.gen.h"
#include "module/skillBasedGames/SkillBasedGames.texts.h"
#include "module/skillBasedGames/view/IUserScoreHost.h"
#include "module/skillBasedGames/view/PagePointer.h"
#include "module/skillBasedGames/view/UserScoreItemRenderer.h"
#include "platform/display/MouseEvent.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ArrayCollection.h"
#include "uikit/view/controls/TileListWithoutIndicator.h"

namespace kalvo {

namespace {

// Counted once on each side of the strip; measure and updateDisplayList both use it and have to
// agree.
constexpr double ARROW_GAP = 4;

}  // namespace

UserScoreList::UserScoreList(std::weak_ptr<IUserScoreHost> host)
    : host_(std::move(host)),
      back_(std::make_shared<PagePointer>()),
      forward_(std::make_shared<PagePointer>()),
      tileList_(std::make_shared<TileListWithoutIndicator>()) {
    back_->setName(Text("back"));
    back_->setIsBackward(true);
    forward_->setName(Text("forward"));
    tileList_->setName(Text("tileList"));
    // One row of five cells; each row is one page.
    tileList_->setColumnCount(PAGE_ITEMS);
    tileList_->setColumnWidth(UserScoreItemRenderer::WIDTH);
    tileList_->setRowHeight(UserScoreItemRenderer::HEIGHT);
    tileList_->setRowCount(1);
    tileList_->setStyle(Text("borderStyle"), Value(Text("none")));
    // Captures a copy of the weak host pointer and not the list, so the factory keeps neither of
    // them alive.
    tileList_->setItemRenderer([host = host_] { return std::make_shared<UserScoreItemRenderer>(host); });
}

UserScoreList::~UserScoreList() = default;

// The higher score comes first, and on a tie the higher profile id: 50 points with id 9 stand
// before 50 points with id 4.
bool UserScoreList::before(const UserScore& a, const UserScore& b) {
    if (a.score() != b.score()) return a.score() > b.score();
    return a.profileId() > b.profileId();
}

// Works on a copy and gives the collection a new source only if the order changed, so a sorted one
// is left untouched. Items that are no UserScore go to the end in their old order.
void UserScoreList::sortEntries(ArrayCollection& entries) {
    ValueList items = entries.items();
    std::stable_sort(items.begin(), items.end(), [](const Value& x, const Value& y) {
        auto a = x.as<UserScore>();
        auto b = y.as<UserScore>();
        if (!a || !b) return a && !b;
        return before(*a, *b);
    });
    if (std::equal(items.begin(), items.end(), entries.items().begin(), entries.items().end(),
                   [](const Value& x, const Value& y) { return strictEquals(x, y); }))
        return;
    entries.setSource(std::make_shared<Array>(std::move(items)));
}

int UserScoreList::count() const {
    return dataProvider_ ? static_cast<int>(dataProvider_->length()) : 0;
}

void UserScoreList::setDataProvider(std::shared_ptr<ArrayCollection> entries) {
    dataProvider_ = std::move(entries);
    if (dataProvider_) sortEntries(*dataProvider_);
    tileList_->setDataProvider(dataProvider_);
    first_ = 0;
    updateArrows();
}

// The integer division rounds down to the start of a page: with five to a page, index 7 gives
// first_ 5 and row 1. A negative index gives the first page.
void UserScoreList::scrollTo(int index) {
    first_ = std::max(0, index) / PAGE_ITEMS * PAGE_ITEMS;
    tileList_->setVerticalScrollPosition(first_ / PAGE_ITEMS);
    invalidateDisplayList();
}

void UserScoreList::updateArrows() {
    const int n = count();
    if (n == 0) return;
    back_->setEnabled(first_ > 0);
    // With 12 entries, forward is on at first_ 5 (10 < 12) and off at 10 (15 < 12 fails).
    forward_->setEnabled(first_ + PAGE_ITEMS < n);
}

void UserScoreList::pageBack() {
    if (!dataProvider_) return;
    scrollTo(std::max(0, first_ - PAGE_ITEMS));
    updateArrows();
}

void UserScoreList::pageForward() {
    if (!dataProvider_) return;
    // The last index is the limit, so paging on from the last page stays there: with 12 entries at
    // first_ 10, min(15, 11) is 11, which scrollTo rounds back to 10.
    scrollTo(std::min(first_ + PAGE_ITEMS, count() - 1));
    updateArrows();
}

// Looks the user up by position in the sorted entries. Without a known user or a matching entry
// the page stays as it is.
void UserScoreList::scrollToOwnUser() {
    if (!dataProvider_) return;
    auto host = host_.lock();
    auto user = host ? host->ownUser() : nullptr;
    if (!user) return;
    const auto& items = dataProvider_->items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto entry = items[i].as<UserScore>();
        if (!entry || entry->profileId() != static_cast<uint32_t>(user->profileId())) continue;
        scrollTo(static_cast<int>(i));
        updateArrows();
        return;
    }
}

void UserScoreList::listen() {
    if (!listening_.empty()) return;
    const auto weak = platform::weakOf(this);
    listening_.push_back(
        back_->addEventListener(Text(platform::MouseEvent::CLICK), weakly(weak, &UserScoreList::pageBack)));
    listening_.push_back(
        forward_->addEventListener(Text(platform::MouseEvent::CLICK), weakly(weak, &UserScoreList::pageForward)));
    // The page's connect function decides, once per strip, what the tiles offer; with
    // "noFacebookConnect" on it is not offered (one partner's edition).
    bool connect = false;
    // With the feature on, the page is not asked at all. Otherwise any answer counts as available;
    // its content is not read.
    if (!features::on(features::noFacebookConnect))
        connect = HostingPage::callForAnswer("fb_connectStatus", {}).has_value();
    UserScoreItemRenderer::setIsFBConnectAvailable(connect);
}

void UserScoreList::createChildren() {
    UIComponent::createChildren();
    listen();
    if (tileList_->parent()) return;
    addChild(back_);
    addChild(tileList_);
    addChild(forward_);
}

void UserScoreList::measure() {
    UIComponent::measure();
    setMeasuredWidth(PAGE_ITEMS * UserScoreItemRenderer::WIDTH + 2 * (PagePointer::WIDTH + ARROW_GAP));
    setMeasuredHeight(UserScoreItemRenderer::HEIGHT);
}

void UserScoreList::updateDisplayList(double w, double h) {
    UIComponent::updateDisplayList(w, h);
    const double stripWidth = PAGE_ITEMS * UserScoreItemRenderer::WIDTH;
    back_->setActualSize(PagePointer::WIDTH, PagePointer::HEIGHT);
    back_->move(0, (h - PagePointer::HEIGHT) / 2);
    tileList_->setActualSize(stripWidth, UserScoreItemRenderer::HEIGHT);
    tileList_->move(PagePointer::WIDTH + ARROW_GAP, 0);
    // Laid out now, the strip can scroll to the page that was asked for.
    tileList_->setVerticalScrollPosition(first_ / PAGE_ITEMS);
    forward_->setActualSize(PagePointer::WIDTH, PagePointer::HEIGHT);
    // Placed from the right edge, while the strip keeps its fixed width beside the back arrow, so
    // extra width opens up before this arrow.
    forward_->move(w - PagePointer::WIDTH, (h - PagePointer::HEIGHT) / 2);
}

}  // namespace kalvo
