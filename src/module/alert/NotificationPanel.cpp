/*
 * Builds a window with a tab bar over a stack of pages and shows the page whose tab id is
 * selected. The panel's setters store what they are given and push it on if the pages exist;
 * createChildren replays the stored state, so setters and creation may come in either order. A
 * list page rebuilds all its rows when its list, its drawer or a shown envelope changes, and turns
 * presses on a row into AlertEvents dispatched from the page itself. The traces page remembers its
 * last input in the same way. A click in the tab bar runs through changeView, which also sends the
 * event that asks for traces.
 */
#include "module/alert/NotificationPanel.h"

#include <cmath>
#include <string>

#include "domain/Shared.gen.h"
#include "domain/content/EnvelopeDictionaryCollection.h"
#include "module/alert/Alert.texts.h"
#include "module/alert/AlertEvent.h"
#include "module/alert/MessagingData.h"
#include "platform/display/MouseEvent.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/ui/collections/CollectionEvent.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "texts/Texts.gen.h"

namespace kalvo {

namespace {

// What a row says of an envelope: the kind of notice, then who or what it names. Every text
// comes from the message itself and shows as plain text.
Text envelopeText(const NotificationEnvelope& envelope) {
    // Without a content object there is no class to name, so the row falls back to the envelope's
    // key.
    auto content = envelope.content().asObject();
    if (!content) return envelope.key();
    std::string_view kind = content->classInfo().qualifiedName();
    // The kind is the class name without its package: "a.b::GiftMessage" is cut after the last
    // colon and gives "GiftMessage". A name with neither dot nor colon stays whole.
    if (auto cut = kind.find_last_of(".:"); cut != std::string_view::npos) kind.remove_prefix(cut + 1);
    std::string text(kind);
    // The order is a priority: the first field that holds non-empty text is used and the rest are
    // ignored. A content with both "nick" and "title" shows its nick; one with none of the fields
    // shows the kind alone.
    for (const char* field : {"nick", "senderNick", "name", "title", "message", "text"}) {
        if (!content->has(field)) continue;
        const Value v = content->get(field);
        if (!v.isText() || v.asText().view().empty()) continue;
        text += ": ";
        text += v.asText().view();
        break;
    }
    return Text(text);
}

std::shared_ptr<platform::Label> label(const Text& text, const char* name = nullptr) {
    auto l = std::make_shared<platform::Label>();
    l->setText(text);
    l->setSelectable(false);
    if (name) l->setName(Text(name));
    return l;
}

}  // namespace

// --- a page of envelopes

NotificationListPage::NotificationListPage(int32_t tabId, const char* deleteEvent)
    : tabId_(tabId), deleteEvent_(deleteEvent) {
    // The page keeps deleteEvent as a bare pointer, so it must point to text that outlives the
    // page, as a constant does. Null means rows without a delete button.
    setPercentWidth(100);
    setPercentHeight(100);
    setStyle(Text("verticalGap"), Value(2));
}

void NotificationListPage::setList(std::shared_ptr<ArrayCollection> list) {
    // The old list has to stop calling rebuild before another takes its place. A null list is
    // allowed: nothing is subscribed and the rebuild below leaves the page empty.
    listChanges_.reset();
    list_ = std::move(list);
    if (list_) {
        listChanges_ = collectionEvents(*list_).addEventListener(Text(CollectionEvent::COLLECTION_CHANGE),
                                                                 weakly(this, &NotificationListPage::rebuild));
    }
    rebuild();
}

void NotificationListPage::setDrawer(Drawer drawer) {
    drawer_ = std::move(drawer);
    rebuild();
}

// The click handlers hold their envelope weakly. If it is gone by the time of the press, no event
// goes out.
void NotificationListPage::raise(const char* type, const std::weak_ptr<NotificationEnvelope>& envelope) {
    if (auto e = envelope.lock()) dispatchEvent(std::make_shared<AlertEvent>(Text(type), e));
}

// Drops every row and builds the page anew instead of patching single rows. Rows, click
// subscriptions and envelope subscriptions are cleared together, so no handler stays behind for an
// envelope that has left the list.
void NotificationListPage::rebuild() {
    for (const auto& row : rows_) removeChild(row);
    rows_.clear();
    rowClicks_.clear();
    envelopeChanges_.clear();
    if (!list_) return;
    for (const Value& item : list_->items()) {
        auto envelope = item.as<NotificationEnvelope>();
        // Items that are not envelopes get no row, so a row's position in rows_ can be lower than
        // its item's index in the list.
        if (!envelope) continue;
        std::weak_ptr<NotificationEnvelope> weak = envelope;
        auto row = std::make_shared<platform::HBox>();
        row->setPercentWidth(100);
        row->setName(envelope->key());
        // A notice reads as its alert does, with the alert's buttons (an offer's "Accept"); a
        // press on it marks it read.
        std::shared_ptr<platform::DisplayObject> shown = drawer_ ? drawer_(envelope) : nullptr;
        // With no drawer, or one that returns null for this envelope, the row becomes a line of
        // text, bold until the envelope is read.
        if (!shown) {
            auto text = label(envelopeText(*envelope), "text");
            text->setPercentWidth(100);
            text->setStyle(Text("fontWeight"), Value(Text(envelope->isRead() ? "normal" : "bold")));
            shown = text;
        }
        row->addChild(shown);
        // The listener sits on the shown part and not on the whole row, so a press on the delete
        // button beside it does not also count as reading.
        rowClicks_.push_back(shown->addEventListener(
            Text(MouseEvent::CLICK), weakly(this, &NotificationListPage::raise, AlertEvent::READ_NOTIFICATION, weak)));
        if (deleteEvent_) {
            auto remove = std::make_shared<platform::Button>();
            remove->setLabel(Text("x"));
            remove->setName(Text("deleteButton"));
            rowClicks_.push_back(remove->addEventListener(
                Text(MouseEvent::CLICK), weakly(this, &NotificationListPage::raise, deleteEvent_, weak)));
            row->addChild(remove);
        }
        // A read mark or new content of a shown envelope redraws the page.
        envelopeChanges_.push_back(envelope->addEventListener(Text(PropertyChangeEvent::PROPERTY_CHANGE),
                                                              weakly(this, &NotificationListPage::rebuild)));
        addChild(row);
        // Kept so that the next rebuild can remove exactly the children added here.
        rows_.push_back(row);
    }
}

// --- the traces page

NotificationTracesPage::NotificationTracesPage() {
    setPercentWidth(100);
    setPercentHeight(100);
}

void NotificationTracesPage::createChildren() {
    platform::VBox::createChildren();
    // loading_ doubles as the sign that the children exist: a repeated call ends here, and show()
    // uses the same test.
    if (loading_) return;
    loading_ = label(texts::alert::notification_tracesLoading(), "tracesLoading");
    vipHint_ = label(texts::alert::notification_tracesVipHint(), "tracesVipHint");
    room_ = std::make_shared<platform::VBox>();
    profile_ = std::make_shared<platform::VBox>();
    addChild(loading_);
    addChild(vipHint_);
    addChild(label(texts::alert::notification_tracesRoomHeadline()));
    addChild(room_);
    addChild(label(texts::alert::notification_tracesProfileHeadline()));
    addChild(profile_);
    // Replays the last input, which may have come before there were labels and boxes to show it.
    show(shownRoom_, shownProfile_, shownLoading_, shownVip_);
}

// Refills the box with one label per Trace, its text being the viewer's id, and returns how many
// were added. Items of another type are skipped and not counted: three items with one of them
// foreign give 2. A null list empties the box and gives 0.
std::size_t NotificationTracesPage::fill(const std::shared_ptr<platform::VBox>& box,
                                         const std::shared_ptr<ArrayCollection>& traces) {
    box->removeAllChildren();
    if (!traces) return 0;
    std::size_t n = 0;
    for (const Value& item : traces->items()) {
        auto trace = item.as<Trace>();
        if (!trace) continue;
        box->addChild(label(Text(std::to_string(trace->viewerId()))));
        ++n;
    }
    return n;
}

void NotificationTracesPage::show(const std::shared_ptr<ArrayCollection>& room,
                                  const std::shared_ptr<ArrayCollection>& profile, bool loading, bool vip) {
    // Stored before the check below, so input that comes before createChildren is not lost.
    // createChildren passes these very members back in by reference, and assigning a shared_ptr to
    // itself changes nothing.
    shownRoom_ = room;
    shownProfile_ = profile;
    shownLoading_ = loading;
    shownVip_ = vip;
    if (!loading_) return;
    loading_->setVisible(loading);
    // An invisible child still takes up its space, so it is taken out of the layout as well.
    loading_->setIncludeInLayout(loading);
    // Without a VIP membership the page says who else could be seen.
    vipHint_->setVisible(!vip);
    vipHint_->setIncludeInLayout(!vip);
    roomRows_ = fill(room_, room);
    profileRows_ = fill(profile_, profile);
}

// --- the panel

NotificationPanel::NotificationPanel() {
    setAutomationName(Text("notificationPanel"));
    setTitle(texts::alert::notification_panelTitle);
    setShowCloseButton(true);
    setWidth(WIDTH);
    setHeight(HEIGHT);
}

NotificationPanel::~NotificationPanel() = default;

void NotificationPanel::createChildren() {
    KalvoWindow::createChildren();
    // A set bar_ means the children are built, so a repeated call adds no second set of pages.
    if (bar_) return;
    auto column = std::make_shared<platform::VBox>();
    column->setPercentWidth(100);
    column->setPercentHeight(100);
    bar_ = std::make_shared<IconToggleButtonBar>();
    bar_->setName(Text("notificationTabs"));
    bar_->setResourceBundleName(Text(BUNDLE));
    bar_->setShowLabelInButton(Text(IconToggleButtonBar::SHOW_NONE));
    tabClicks_ = bar_->addEventListener(Text(platform::ToggleButtonBar::ITEM_CLICK),
                                        weakly(this, &NotificationPanel::tabClicked));
    column->addChild(bar_);
    // The pages lie on top of one another in this canvas; showSelected leaves visible the one that
    // matches the selected id.
    pages_ = std::make_shared<platform::Canvas>();
    pages_->setPercentWidth(100);
    pages_->setPercentHeight(100);
    activityStreamContainer_ = std::make_shared<platform::Canvas>();
    activityStreamContainer_->setName(Text("activityStreamContainer"));
    activityStreamContainer_->setPercentWidth(100);
    activityStreamContainer_->setPercentHeight(100);
    pages_->addChild(activityStreamContainer_);
    // The second value is the event a row's delete button raises. Null gives that page no delete
    // buttons.
    const std::pair<int32_t, const char*> lists[] = {
        {NotificationTabIds::MESSAGE_TAB, AlertEvent::DELETE_MESSAGE_NOTIFICATION_ALERT},
        {NotificationTabIds::HELP_TAB, AlertEvent::DELETE_HELP_NOTIFICATION_FROM_LIST},
        {NotificationTabIds::EVENT_TAB, nullptr},
        {NotificationTabIds::FRIENDSHIP_TAB, nullptr},
        {NotificationTabIds::GROUP_TAB, nullptr},
    };
    for (const auto& [id, deleteEvent] : lists) {
        auto page = std::make_shared<NotificationListPage>(id, deleteEvent);
        page->setDrawer(noticeDrawer_);
        listPages_[id] = page;
        pages_->addChild(page);
    }
    tracesPage_ = std::make_shared<NotificationTracesPage>();
    tracesPage_->setName(Text("tracesPage"));
    pages_->addChild(tracesPage_);
    column->addChild(pages_);
    addChild(column);
    // From here the state set before the children existed reaches them. The tabs come before
    // showSelected, which sets the bar's index by a position in these tabs.
    if (tabConfigs_) bar_->setTabConfigs(tabConfigs_);
    showLists();
    showTraces();
    showSelected();
    // Sent last, so a listener already finds the container, the filled pages and the selection in
    // place.
    dispatchEvent(std::make_shared<Event>(Text(ACTIVITY_STREAM_CREATED)));
}

std::shared_ptr<NotificationListPage> NotificationPanel::listPage(int32_t tabId) const {
    // Null for an unknown id, for the activity and traces tabs, which are no list pages, and for
    // every id before createChildren.
    auto it = listPages_.find(tabId);
    return it == listPages_.end() ? nullptr : it->second;
}

void NotificationPanel::setNoticeDrawer(NotificationListPage::Drawer drawer) {
    noticeDrawer_ = std::move(drawer);
    // Each page redraws its rows at once. Before createChildren the map is empty, and the stored
    // drawer is handed over there.
    for (const auto& [id, page] : listPages_) page->setDrawer(noticeDrawer_);
}

void NotificationPanel::setAlertProxy(std::shared_ptr<MessagingData> data) {
    alertProxy_ = std::move(data);
    showLists();
}

void NotificationPanel::showLists() {
    if (listPages_.empty()) return;
    const auto list = [&](int32_t id) -> std::shared_ptr<ArrayCollection> {
        // Without alert data each page gets a null list and so becomes empty, which is also what
        // setAlertProxy(nullptr) leads to.
        if (!alertProxy_) return nullptr;
        switch (id) {
            case NotificationTabIds::MESSAGE_TAB:
                return alertProxy_->messageNotificationList();
            case NotificationTabIds::HELP_TAB:
                return alertProxy_->helpNotificationList();
            case NotificationTabIds::EVENT_TAB:
                return alertProxy_->eventNotificationList();
            case NotificationTabIds::FRIENDSHIP_TAB:
                return alertProxy_->friendshipNotificationList();
            case NotificationTabIds::GROUP_TAB:
                return alertProxy_->groupNotificationList();
            default:
                return nullptr;
        }
    };
    for (const auto& [id, page] : listPages_) page->setList(list(id));
}

void NotificationPanel::setTabConfigs(std::shared_ptr<TabConfigCollection> tabs) {
    tabConfigs_ = std::move(tabs);
    if (bar_) bar_->setTabConfigs(tabConfigs_);
    // The selected tab may sit at another position in the new configuration, so its index is
    // looked up again.
    showSelected();
}

int32_t NotificationPanel::getTabIndexForId(int32_t tabId) const {
    // With tabs of ids 4, 7 and 9 in this order, id 7 gives 1 and id 5 gives -1.
    if (!tabConfigs_) return -1;
    for (std::size_t i = 0; i < tabConfigs_->length(); ++i)
        if (auto tab = tabConfigs_->tabAt(i); tab && tab->id == tabId) return static_cast<int32_t>(i);
    return -1;
}

// Changes the selection without asking for traces; changeView is the way that also does that.
void NotificationPanel::setSelectedIdOfTabNavigation(int32_t id) {
    selectedId_ = id;
    showSelected();
}

void NotificationPanel::changeView(int32_t tabId) {
    // The selection is in place before the event goes out, so a listener to GET_TRACES sees the
    // traces tab as selected. Choosing that tab again asks again.
    setSelectedIdOfTabNavigation(tabId);
    if (tabId == NotificationTabIds::TRACES_TAB) dispatchEvent(std::make_shared<Event>(Text(GET_TRACES)));
}

void NotificationPanel::tabClicked(Event& e) {
    auto* click = dynamic_cast<TabBarItemEvent*>(&e);
    // Events of another type, and items that are no tab configuration, are ignored.
    if (!click) return;
    if (auto tab = TabConfigCollection::asTab(click->item)) changeView(tab->id);
}

void NotificationPanel::showSelected() {
    if (!pages_) return;
    const int32_t index = getTabIndexForId(selectedId_);
    // The id is what counts and the index only follows from it. If the tab is not in the
    // configuration, the bar keeps its index while the pages still follow the id. The last test
    // spares the bar an index it already has.
    if (bar_ && index >= 0 && bar_->selectedIndex() != index) bar_->setSelectedIndex(index);
    const auto show = [&](const std::shared_ptr<platform::UIComponent>& page, bool shown) {
        page->setVisible(shown);
        page->setIncludeInLayout(shown);
    };
    // An id that belongs to no page hides them all.
    show(activityStreamContainer_, selectedId_ == NotificationTabIds::ACTIVITY_TAB);
    for (const auto& [id, page] : listPages_) show(page, selectedId_ == id);
    show(tracesPage_, selectedId_ == NotificationTabIds::TRACES_TAB);
}

void NotificationPanel::setUserIsVip(bool vip) {
    userIsVip_ = vip;
    showTraces();
}

void NotificationPanel::setIsLoadingTraces(bool loading) {
    isLoadingTraces_ = loading;
    showTraces();
}

void NotificationPanel::setTracesRoom(std::shared_ptr<ArrayCollection> traces) {
    tracesRoom_ = std::move(traces);
    showTraces();
}

void NotificationPanel::setTracesProfile(std::shared_ptr<ArrayCollection> traces) {
    tracesProfile_ = std::move(traces);
    showTraces();
}

void NotificationPanel::showTraces() {
    // The page gets all four values each time, so any one setter can refresh it without the others
    // being lost.
    if (tracesPage_) tracesPage_->show(tracesRoom_, tracesProfile_, isLoadingTraces_, userIsVip_);
}

void NotificationPanel::dispose() {
    // Dropped first, so nothing the bar does while it is disposed reaches tabClicked.
    tabClicks_.reset();
    // A null list ends the page's subscription to its list and, through rebuild, those to its
    // envelopes and rows.
    for (const auto& [id, page] : listPages_) page->setList(nullptr);
    if (bar_) bar_->dispose();
    alertProxy_.reset();
    tabConfigs_.reset();
    tracesRoom_.reset();
    tracesProfile_.reset();
}

}  // namespace kalvo
