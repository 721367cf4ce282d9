/*
 * Filters and sorts the friends once in the constructor, then shows them page by page. The page
 * size depends on the height, so the paged data is first built in a layout pass and rebuilt when a
 * later height fits another number of rows. The list and the pager are given the same paged data.
 * A click on the back button goes out as a BACK event of this component.
 */
#include "module/snapshot/AddFriendComponent.h"

#include <algorithm>
#include <cmath>

#include "callproxy/interfaces/core/Core.gen.h"
#include "core/user/UserData.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "module/snapshot/FriendProfileRenderer.h"
#include "module/snapshot/KalvoModuleSnapshot.h"
#include "module/snapshot/Snapshot.texts.h"
#include "module/snapshot/SnapshotWindow.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceManager.h"
#include "uikit/model/ArrayCollectionPageableData.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/PageableDataList.h"
#include "uikit/view/controls/PageableDataPager.h"

namespace kalvo::snapshot {

namespace {}  // namespace

AddFriendComponent::AddFriendComponent(const ValueList& ownFriends)
    : headline_(std::make_shared<platform::Label>()),
      list_(std::make_shared<PageableDataList>()),
      pager_(std::make_shared<PageableDataPager>()),
      back_(std::make_shared<uikit::Button>()) {
    setHorizontalScrollPolicy(ScrollPolicy::Off);
    setVerticalScrollPolicy(ScrollPolicy::Off);
    list_->setName(Text("friendList"));
    list_->setItemRenderer([] { return std::make_shared<FriendProfileRenderer>(); });
    list_->setRowHeight(ROW_HEIGHT);
    // The rows act on their own clicks.
    list_->selectable = false;
    list_->displayListHighlightIndicator = false;
    list_->displayListCaretIndicator = false;
    pager_->setHasFirstAndLastPageLink(false);
    back_->setLabel(Text("<<"));
    // Its own parts, ended with it.
    parts_.push_back(back_->addEventListener(Text(platform::MouseEvent::CLICK), [this](platform::Event&) {
        dispatchEvent(std::make_shared<platform::Event>(Text(SnapshotWindow::BACK)));
    }));
    texts_ = texts::resources().addEventListener(Text(platform::ResourceManager::CHANGE), [this](platform::Event&) {
        headline_->setText(texts::snapshot::addFriendsHeadline);
    });
    init(ownFriends);
}

AddFriendComponent::~AddFriendComponent() = default;

// Height 300 leaves 230 after the headline and the bar; 230 / 30 is 7.67, so 7 rows fit.
int32_t AddFriendComponent::pageSizeFor(double height) {
    // Signed: a picker lower than the headline and the bar still shows one row.
    const double rows = std::floor((height - HEADLINE_HEIGHT - BAR_HEIGHT) / ROW_HEIGHT);
    // NaN fails the first test and infinity the second, so both give one row; the cap keeps the
    // cast within int32_t.
    return rows >= 1 && std::isfinite(rows) ? static_cast<int32_t>(std::min(rows, 100000.0)) : 1;
}

void AddFriendComponent::init(const ValueList& ownFriends) {
    ValueList kept;
    for (const Value& v : ownFriends) {
        auto entry = v.as<SocialNetworkFriendInfo>();
        // Values that are no friend info are dropped here, so the sort below may dereference
        // without a check.
        if (entry && entry->isKalvoFriend() && !v.as<InviteInfo>()) kept.push_back(v);
    }
    // Highest level first; equal levels keep the list's order.
    std::stable_sort(kept.begin(), kept.end(), [](const Value& a, const Value& b) {
        return a.as<SocialNetworkFriendInfo>()->level() > b.as<SocialNetworkFriendInfo>()->level();
    });
    filteredFriends_ = std::make_shared<ArrayCollection>(std::move(kept));
}

void AddFriendComponent::update(double height) {
    const int32_t size = pageSizeFor(height);
    // Layout may run often with the same size. Heights 300 and 305 both fit 7 rows, so the paged
    // data stays and is not set again.
    if (paged_ && size == pageSize_) return;
    pageSize_ = size;
    paged_ = ArrayCollectionPageableData::create(filteredFriends_, size);
    // Both must get the same object, or the pager would turn pages the list does not show.
    list_->setPageableData(paged_);
    pager_->setPageableData(paged_);
}

void AddFriendComponent::createChildren() {
    platform::Canvas::createChildren();
    headline_->setText(texts::snapshot::addFriendsHeadline);
    headline_->setSelectable(false);
    addChild(headline_);
    addChild(list_);
    addChild(pager_);
    addChild(back_);
}

void AddFriendComponent::updateDisplayList(double w, double h) {
    // Runs first, because the list's height below is taken from pageSize_.
    update(h);
    platform::Canvas::updateDisplayList(w, h);
    // An opaque panel over the picture.
    auto& g = graphics();
    g.clear();
    g.beginFill(0xFFFFFF, 1);
    g.drawRect(0, 0, w, h);
    g.endFill();
    headline_->setActualSize(std::max(0.0, w - 20), headline_->getExplicitOrMeasuredHeight());
    headline_->move(10, std::round((HEADLINE_HEIGHT - headline_->getExplicitOrMeasuredHeight()) / 2));
    // Whole rows only: at height 300 the list covers 30 to 240 and the bar starts at 260, which
    // leaves a gap of 20.
    list_->setActualSize(std::max(0.0, w - 20), pageSize_ * ROW_HEIGHT);
    list_->move(10, HEADLINE_HEIGHT);
    // With a height under 40 the bar stays at the top edge instead of moving above it.
    const double barTop = std::max(0.0, h - BAR_HEIGHT);
    back_->setActualSize(uikit::Button::MIN_WIDTH, uikit::Button::HEIGHT);
    back_->move(10, barTop + std::round((BAR_HEIGHT - uikit::Button::HEIGHT) / 2));
    pager_->setActualSize(pager_->getExplicitOrMeasuredWidth(), pager_->getExplicitOrMeasuredHeight());
    pager_->move(std::round((w - pager_->getExplicitOrMeasuredWidth()) / 2),
                 barTop + std::round((BAR_HEIGHT - pager_->getExplicitOrMeasuredHeight()) / 2));
}

}  // namespace kalvo::snapshot
