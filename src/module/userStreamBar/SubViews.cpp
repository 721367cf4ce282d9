/*
 * Builds the list views of the side bar on one shared layout: a title and a link button above a
 * list of user rows. The base constructor makes the parts and turns a click on the link into the
 * event its subclass names; createChildren and updateDisplayList then add and place them. The
 * subclasses supply the text keys, that event and the data, which the friends and matches views
 * pass on directly while the ticker copies it into rows of its own.
 */
#include "module/userStreamBar/BaseUserStreamBarRenderer.h"
#include "module/userStreamBar/MatchesData.h"
#include "module/userStreamBar/UserStreamBarSubViewCanvas.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/collections/CollectionEvent.h"
#include "platform/ui/collections/ListCollectionView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/List.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo {

namespace {

Text bundleText(const char* key) {
    return platform::ResourceManager::getInstance().getString(Text("userStreamBar"), Text(key));
}

}  // namespace

// The parts are made here and not in createChildren, because a subclass may set the list's data in
// its own constructor, as TickerView does.
UserStreamBarListView::UserStreamBarListView(const char* titleKey, const char* linkKey, const char* tooltipKey,
                                             const char* linkEvent)
    : title_(std::make_shared<platform::Label>()),
      link_(std::make_shared<platform::Button>()),
      list_(std::make_shared<platform::List>()) {
    title_->setName(Text("title"));
    title_->setText(bundleText(titleKey));
    link_->setName(Text("link"));
    link_->setLabel(bundleText(linkKey));
    link_->setToolTip(bundleText(tooltipKey));
    list_->setName(Text("list"));
    list_->setRowHeight(BaseUserStreamBarRenderer::ROW_HEIGHT);
    list_->setItemRenderer([] { return std::make_shared<BaseUserStreamBarRenderer>(); });
    // Raised on the link, bubbling: it reaches the view and its mediator.
    const Text event(linkEvent);
    linkListener_ = link_->addEventListener(Text(platform::MouseEvent::CLICK), [event](platform::Event& click) {
        // The link is taken from the event instead of being captured: a shared pointer in the
        // link's own listener would make the link keep itself alive.
        if (auto* link = dynamic_cast<platform::EventDispatcher*>(click.currentTarget()))
            link->dispatchEvent(std::make_shared<platform::Event>(event, true));
    });
}

UserStreamBarListView::~UserStreamBarListView() = default;

void UserStreamBarListView::createChildren() {
    UserStreamBarSubViewCanvas::createChildren();
    addChild(title_);
    addChild(link_);
    addChild(list_);
}

void UserStreamBarListView::updateDisplayList(double width, double height) {
    UserStreamBarSubViewCanvas::updateDisplayList(width, height);
    title_->move(0, 0);
    // The header is split 60 to 40: at a width of 200 the title gets 120 and the link gets 80,
    // starting at x 120.
    title_->setActualSize(width * 0.6, HEADER_HEIGHT);
    link_->move(width * 0.6, 0);
    link_->setActualSize(width * 0.4, HEADER_HEIGHT);
    list_->move(0, HEADER_HEIGHT);
    // A view no taller than its header gives the list a height of 0, never a negative one.
    list_->setActualSize(width, height > HEADER_HEIGHT ? height - HEADER_HEIGHT : 0);
}

FriendListView::FriendListView()
    : UserStreamBarListView("friends_title", "friends_link", "friends_link_tooltip", OPEN_USER_FRIENDS) {}

void FriendListView::setFriends(std::shared_ptr<ArrayCollection> friends) {
    list()->setDataProvider(std::move(friends));
}

TickerView::TickerView()
    : UserStreamBarListView("newsticker_title", "newsticker_link", "newsticker_link_tooltip", OPEN_USER_STREAM),
      rows_(std::make_shared<ArrayCollection>()) {
    // Set once for the life of the view; later changes only swap the source inside rows_.
    list()->setDataProvider(rows_);
}

TickerView::~TickerView() = default;

void TickerView::setTickerData(std::shared_ptr<platform::ListCollectionView> data) {
    // This listener belongs to the outgoing data and goes first, so that changes there no longer
    // refill the rows.
    dataListener_.reset();
    tickerData_ = std::move(data);
    if (tickerData_) {
        auto self = platform::weakOf(this);
        dataListener_ =
            tickerData_->addEventListener(Text(platform::CollectionEvent::COLLECTION_CHANGE), [self](platform::Event&) {
                if (auto me = self.lock()) me->syncRows();
            });
    }
    // Runs for null data too, which empties the rows. For new data it shows the entries already
    // there, without waiting for a first change.
    syncRows();
}

void TickerView::syncRows() {
    // The list shows a plain list: the view's sorted, filtered entries copied on every change.
    rows_->setSource(std::make_shared<Array>(tickerData_ ? tickerData_->toArray() : ValueList{}));
}

MatchesView::MatchesView()
    : UserStreamBarListView("matches_title", "matches_link", "matches_link_tooltip", REFRESH_MATCHES) {}

void MatchesView::setMatchesData(std::shared_ptr<MatchesData> data) {
    matchesData_ = std::move(data);
    // Null data takes the provider away, so the list does not go on showing the former matches.
    list()->setDataProvider(matchesData_ ? matchesData_->shownMatchesCollection() : nullptr);
}

}  // namespace kalvo
