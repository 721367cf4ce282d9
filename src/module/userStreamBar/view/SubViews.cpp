/*
 * Lays out the side bar's header-and-list sub-views and keeps their lists in step with collections
 * that change. The base view binds its list to a collection in showRows and passes that
 * collection's changes on to the list. Friends and matches give showRows their collection
 * directly, while the ticker shows a plain copy of its sorted view, so a change there goes from
 * the view to the copy and from the copy to the list. The collection and locale listeners reach
 * the view weakly, so they are set up once a shared pointer owns it, not in a constructor.
 */
#include <algorithm>

#include "module/userStreamBar/UserStreamBar.texts.h"
#include "module/userStreamBar/model/MatchesData.h"
#include "module/userStreamBar/view/BaseUserStreamBarRenderer.h"
#include "module/userStreamBar/view/UserStreamBarSubViewCanvas.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/collections/CollectionEvent.h"
#include "platform/ui/collections/ListCollectionView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/List.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ArrayCollection.h"
#include "texts/Texts.gen.h"
#include "uikit/view/controls/LocaleText.h"

namespace kalvo {

UserStreamBarListView::UserStreamBarListView(const char* titleKey, const char* linkKey, const char* tooltipKey,
                                             const char* linkEvent)
    : titleKey_(titleKey),
      linkKey_(linkKey),
      tooltipKey_(tooltipKey),
      title_(std::make_shared<platform::Label>()),
      link_(std::make_shared<platform::Button>()),
      list_(std::make_shared<platform::List>()) {
    // A sub-view takes the bar's width, narrow or extended, whatever its list would measure.
    setMinWidth(0);
    setMinHeight(0);
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    setClipContent(true);
    title_->setName(Text("title"));
    title_->setStyle(Text("fontWeight"), Value(Text("bold")));
    link_->setName(Text("link"));
    list_->setName(Text("list"));
    list_->setMinWidth(0);
    list_->setRowHeight(BaseUserStreamBarRenderer::ROW_HEIGHT);
    // Rows made by this factory have no host; setRowHost replaces it with one that passes the host
    // on.
    list_->setItemRenderer([] { return std::make_shared<BaseUserStreamBarRenderer>(); });
    // Raised on the link, bubbling: it reaches the view and its mediator.
    const Text event(linkEvent);
    // The event text is copied into the listener, which outlives this constructor. The link comes
    // from the click itself, so the listener holds no pointer to the view.
    linkListener_ = link_->addEventListener(Text(platform::MouseEvent::CLICK), [event](platform::Event& click) {
        if (auto* link = dynamic_cast<platform::EventDispatcher*>(click.currentTarget()))
            link->dispatchEvent(std::make_shared<platform::Event>(event, true));
    });
    showTexts();
}

void UserStreamBarListView::setRowHost(std::weak_ptr<const IUserStreamRowHost> host) {
    // Both the factory and its rows get the host weakly, so neither keeps the mediator alive.
    list_->setItemRenderer([host = std::move(host)] {
        auto row = std::make_shared<BaseUserStreamBarRenderer>();
        row->setHost(host);
        return row;
    });
}

void UserStreamBarListView::showRows(std::shared_ptr<ArrayCollection> rows) {
    // The former collection must stop reporting before another is shown, or its changes would be
    // applied to the wrong rows. With null rows no listener is left.
    rowsListener_.reset();
    if (rows) {
        auto self = platform::weakOf(this);
        rowsListener_ = collectionEvents(*rows).addEventListener(
            Text(platform::CollectionEvent::COLLECTION_CHANGE),
            platform::weakly(self, [](UserStreamBarListView* me, platform::Event& event) {
                const auto& change = static_cast<platform::CollectionEvent&>(event).change();
                // Three items at location 2 are passed on as location 2, count 3. A change that
                // lists no items still counts as 1, never 0.
                me->list_->collectionChanged(platform::CollectionEvent::kindName(change.kind), change.location,
                                             static_cast<int>(std::max<std::size_t>(1, change.items.size())));
            }));
    }
    list_->setDataProvider(std::move(rows));
}

void UserStreamBarListView::showTexts() {
    title_->setText(findText(texts::userStreamBar::BUNDLE, Text(titleKey_)));
    link_->setLabel(findText(texts::userStreamBar::BUNDLE, Text(linkKey_)));
    link_->setToolTip(findText(texts::userStreamBar::BUNDLE, Text(tooltipKey_)));
}

UserStreamBarListView::~UserStreamBarListView() = default;

void UserStreamBarListView::createChildren() {
    UserStreamBarSubViewCanvas::createChildren();
    // Owned by now, so the listener can reach this weakly.
    showTexts();
    auto self = platform::weakOf(this);
    // The bundle may arrive after the constructor's own showTexts, so the header is filled again
    // here and at each later change of the texts.
    localeListener_ = texts::resources().addEventListener(
        Text(platform::ResourceManager::CHANGE), platform::weakly(self, [](UserStreamBarListView* me) {
            me->showTexts();
            // The rows in view make their texts again.
            for (const auto& row : me->list_->visibleRenderers())
                if (auto* renderer = dynamic_cast<IListItemRenderer*>(row.get())) {
                    // Held in a local, so the item stays valid while the row replaces what it
                    // stores.
                    const Value item = renderer->data();
                    renderer->setData(item);
                }
            me->invalidateDisplayList();
        }));
    addChild(title_);
    addChild(link_);
    addChild(list_);
}

void UserStreamBarListView::updateDisplayList(double width, double height) {
    UserStreamBarSubViewCanvas::updateDisplayList(width, height);
    // Brought in, the bar is too narrow for the link: the title takes the header alone.
    const bool narrow = width < MIN_WIDTH_FOR_LINK;
    link_->setVisible(!narrow);
    // At a width of 230 the title gets 138 and the link the remaining 92; at 50 the title takes
    // all 50 and the hidden link 0. A width of exactly 120 still shows the link.
    const double titleWidth = narrow ? width : width * 0.6;
    title_->move(0, 0);
    title_->setActualSize(titleWidth, HEADER_HEIGHT);
    link_->move(titleWidth, 0);
    link_->setActualSize(width - titleWidth, HEADER_HEIGHT);
    list_->move(0, HEADER_HEIGHT);
    // A view lower than its header gives the list height 0 instead of a negative one.
    list_->setActualSize(width, height > HEADER_HEIGHT ? height - HEADER_HEIGHT : 0);
}

FriendListView::FriendListView()
    : UserStreamBarListView("friends_title", "friends_link", "friends_link_tooltip", OPEN_USER_FRIENDS) {}

// The list follows this very collection, not a copy, so later additions to it need no further
// call.
void FriendListView::setFriends(std::shared_ptr<ArrayCollection> friends) {
    showRows(std::move(friends));
}

TickerView::TickerView()
    : UserStreamBarListView("newsticker_title", "newsticker_link", "newsticker_link_tooltip", OPEN_USER_STREAM),
      rows_(std::make_shared<ArrayCollection>()) {}

TickerView::~TickerView() = default;

void TickerView::setTickerData(std::shared_ptr<platform::ListCollectionView> data) {
    // Owned by now: the rows' listener reaches this weakly.
    if (list()->dataProvider() != rows_) showRows(rows_);
    // Dropped before the data is replaced, so followChange compares the rows only with the view
    // that raised the event.
    dataListener_.reset();
    tickerData_ = std::move(data);
    if (tickerData_) {
        auto self = platform::weakOf(this);
        dataListener_ =
            tickerData_->addEventListener(Text(platform::CollectionEvent::COLLECTION_CHANGE),
                                          platform::weakly(self, [](TickerView* me, platform::Event& event) {
                                              me->followChange(static_cast<platform::CollectionEvent&>(event));
                                          }));
    }
    syncRows();
}

void TickerView::followChange(const platform::CollectionEvent& change) {
    // Rows added or removed are added or removed in place, so the list stays where the user
    // scrolled it; a new order or filter shows the rows afresh.
    const auto kind = change.kind();
    const auto at = change.location();
    // The location is tested for a negative value before the cast, which would turn it into a huge
    // index. A location equal to the length appends: two items at 5 in a list of five become rows
    // 5 and 6.
    if (kind == platform::CollectionChangeKind::Add && at >= 0 && static_cast<std::size_t>(at) <= rows_->length()) {
        std::size_t i = static_cast<std::size_t>(at);
        for (const Value& item : change.items()) rows_->addItemAt(item, i++);
    } else if (kind == platform::CollectionChangeKind::Remove && at >= 0 &&
               static_cast<std::size_t>(at) + change.items().size() <= rows_->length()) {
        // Each removal moves the next row into the same index, so the index stays put: removing
        // two at 1 from A B C D takes B, then C, and leaves A D.
        for (std::size_t n = change.items().size(); n > 0; --n) rows_->removeItemAt(static_cast<std::size_t>(at));
    } else if (kind == platform::CollectionChangeKind::Update) {
        // The same rows: an entry's own fields changed.
        return;
    } else {
        // Reached by the other kinds of change and by an add or remove whose location does not fit
        // the rows.
        syncRows();
        return;
    }
    // A change the rows could not follow in place: afresh.
    if (rows_->length() != tickerData_->length()) syncRows();
}

void TickerView::syncRows() {
    // The list shows a plain list: the view's sorted, filtered entries copied on every change.
    rows_->setSource(std::make_shared<Array>(tickerData_ ? tickerData_->toArray() : ValueList{}));
}

MatchesView::MatchesView()
    : UserStreamBarListView("matches_title", "matches_link", "matches_link_tooltip", REFRESH_MATCHES) {}

void MatchesView::setMatchesData(std::shared_ptr<MatchesData> data) {
    // Stored first, since the collection shown is taken from the stored data; null data leaves the
    // list without rows.
    matchesData_ = std::move(data);
    showRows(matchesData_ ? matchesData_->shownMatchesCollection() : nullptr);
}

}  // namespace kalvo
