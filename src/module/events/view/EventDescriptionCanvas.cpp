/*
 * Builds, fills and lays out the details of one event. The constructor creates and nests the
 * parts, createChildren attaches them with their listeners, setDetailedEventInfo pushes an event's
 * values into them, and updateDisplayList places them by fixed coordinates for landscape or
 * portrait. Visibility and layout are worked out from event_, isOwnEvent_, isAdminUser_ and
 * portrait_. Guest lists arrive through the event, whose change signal leads to showGuests.
 * Ownership is decided when an event is set, from the host known at that moment, so the host has
 * to be set first.
 */
#include "module/events/view/EventDescriptionCanvas.h"

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "domain/Shared.gen.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "module/events/model/FormatedDetailedEventInfo.h"
#include "module/events/model/PageableInviteesData.h"
#include "module/events/view/DateAndTimeCanvas.h"
#include "module/events/view/EventImage.h"
#include "module/events/view/EventRoomItemRenderer.h"
#include "module/events/view/EventUserItemRenderer.h"
#include "module/events/view/EventsText.h"
#include "module/events/view/IEventsViewHost.h"
#include "module/events/view/OrganisatorCanvas.h"
#include "module/events/view/ParticipationQuestionCanvas.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/containers/Container.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ArrayCollection.h"
#include "uikit/model/TabConfig.h"
#include "uikit/view/controls/IconToggleButtonBar.h"
#include "uikit/view/controls/PageableDataList.h"
#include "uikit/view/controls/PageableDataPager.h"
#include "uikit/view/images/Preloader.h"

namespace kalvo {

namespace {

// A named canvas without scroll bars; the constructor turns the vertical one back on for
// descriptionArea_.
std::shared_ptr<platform::Canvas> area(const char* name) {
    auto c = std::make_shared<platform::Canvas>();
    c->setName(Text(name));
    c->setHorizontalScrollPolicy(ScrollPolicy::Off);
    c->setVerticalScrollPolicy(ScrollPolicy::Off);
    return c;
}

std::shared_ptr<platform::UIComponent> part(const char* name) {
    auto c = std::make_shared<platform::UIComponent>();
    c->setName(Text(name));
    return c;
}

// Negative sizes become 0, so that subtractions for a small window cannot give a part a negative
// width or height.
void place(platform::UIComponent& c, double x, double y, double w, double h) {
    c.setActualSize(std::max(0.0, w), std::max(0.0, h));
    c.move(x, y);
}

}  // namespace

// All parts exist from here on, so the setters may be called before createChildren has attached
// anything.
EventDescriptionCanvas::EventDescriptionCanvas()
    : mainArea_(part("mainArea")),
      infoBox_(part("infoBox")),
      guestArea_(part("guestArea")),
      eventImage_(std::make_shared<EventImage>()),
      eventTitle_(std::make_shared<platform::Label>()),
      eventDate_(std::make_shared<DateAndTimeCanvas>()),
      whereLabel_(std::make_shared<platform::Label>()),
      eventRoom_(std::make_shared<EventRoomItemRenderer>()),
      eventOrganisator_(std::make_shared<OrganisatorCanvas>()),
      participation_(std::make_shared<ParticipationQuestionCanvas>()),
      ownParticipation_(area("ownParticipation")),
      separator_(part("separator")),
      descriptionArea_(area("descriptionArea")),
      eventDescription_(std::make_shared<platform::TextControl>()),
      roomButton_(std::make_shared<platform::Button>()),
      inviteesToggleButtonBar_(std::make_shared<IconToggleButtonBar>()),
      inviteesList_(std::make_shared<PageableDataList>()),
      pageBar_(std::make_shared<PageableDataPager>()) {
    setHorizontalScrollPolicy(ScrollPolicy::Off);
    setVerticalScrollPolicy(ScrollPolicy::Off);

    eventImage_->setName(Text("eventImage"));
    eventTitle_->setName(Text("eventTitle"));
    eventTitle_->setTruncateToFit(true);
    whereLabel_->setName(Text("whereLabel"));
    whereLabel_->setText(texts::events::Event_page_C);
    eventRoom_->setName(Text("eventRoom"));
    eventRoom_->hasBackgroundRollOver = false;
    eventOrganisator_->setName(Text("eventOrganisator"));
    eventOrganisator_->setIsInsideList(false);
    participation_->setName(Text("participation"));
    ownParticipation_->setStyle(Text("borderStyle"), Value(Text("solid")));
    eventDescription_->setName(Text("eventDescription"));
    eventDescription_->setSelectable(false);
    roomButton_->setName(Text("roomButton"));
    roomButton_->setLabel(texts::events::goToEventRoomButton);

    infoBox_->addChild(eventDate_);
    infoBox_->addChild(whereLabel_);
    infoBox_->addChild(eventRoom_);
    infoBox_->addChild(eventOrganisator_);
    mainArea_->addChild(eventTitle_);
    mainArea_->addChild(eventImage_);
    mainArea_->addChild(infoBox_);
    mainArea_->addChild(separator_);
    descriptionArea_->setVerticalScrollPolicy(ScrollPolicy::Auto);
    descriptionArea_->addChild(eventDescription_);
    mainArea_->addChild(descriptionArea_);
    mainArea_->addChild(roomButton_);

    // The guests: "Confirmed" (index 0) and "Undecided" (index 1), 8 a page.
    inviteesToggleButtonBar_->setName(Text("inviteesToggleButtonBar"));
    inviteesToggleButtonBar_->setResourceBundleName(Text(texts::events::BUNDLE));
    inviteesToggleButtonBar_->setShowLabelInButton(Text(IconToggleButtonBar::SHOW_ALL));
    auto tabs = std::make_shared<ArrayCollection>();
    // The position of a key is the index passed to chooseInviteeList and read back from
    // choosenDataProviderIndex; swapping the keys would put the wrong caption over each list.
    for (const char* key : {"eventAttended", "eventUndecided"})
        tabs->addItem(Value(std::static_pointer_cast<Object>(std::make_shared<TabConfig>(Text(key)))));
    inviteesToggleButtonBar_->setTabConfigs(tabs);
    inviteesToggleButtonBar_->setSelectedIndex(0);
    inviteesList_->setName(Text("inviteesList"));
    // Returns a new row on each call, since one component cannot stand in several places of the
    // list.
    inviteesList_->setItemRenderer([] {
        auto row = std::make_shared<EventUserItemRenderer>();
        row->enableOpenProfile = true;
        return std::static_pointer_cast<platform::UIComponent>(row);
    });
    // The bars of the narrow guest column clip what does not fit; they never scroll.
    for (const auto& bar : {std::static_pointer_cast<platform::Container>(inviteesToggleButtonBar_),
                            std::static_pointer_cast<platform::Container>(pageBar_)}) {
        bar->setHorizontalScrollPolicy(ScrollPolicy::Off);
        bar->setVerticalScrollPolicy(ScrollPolicy::Off);
    }
    pageBar_->setName(Text("pageBar"));
    pageBar_->setHasNumbersToPage(true);
    pageBar_->setPagerPages(5);
    guestArea_->addChild(inviteesToggleButtonBar_);
    guestArea_->addChild(inviteesList_);
    guestArea_->addChild(pageBar_);

    // Each call also enters the button in captions_ and raises_, which applyTexts and
    // createChildren walk through; a button made without button() would get neither caption,
    // listener nor parent there.
    topButton_ = button("topButton", texts::events::markTop, TOGGLE_TOP_EVENT);
    backButton_ = button("backButton", texts::events::backButton, LEAVE_EVENT_DESCRIPTION);
    inviteButton_ = button("inviteButton", texts::events::inviteButton, GOTO_EVENT_INVITATION);
    modifyButton_ = button("modifyButton", texts::events::modifyEvent, UPDATE_EVENT);
    cancelEventButton_ = button("cancelEventButton", texts::events::cancelEventButton, CANCEL_EVENT);
    // button() only stores the captions, so the five buttons get their first labels here.
    applyTexts();
    // With no event yet, this leaves the back button as the only visible one of the row.
    showButtons();
}

EventDescriptionCanvas::~EventDescriptionCanvas() = default;

EventDescriptionCanvas::LoadingIndicator::LoadingIndicator(const char* name)
    : box(part(name)), wheel(std::make_shared<Preloader>()) {
    // The wheel on its white background stays legible over the view's own parts.
    wheel->setStyle(Text("tickColor"), Value(0x666666));
    box->addChild(wheel);
    // The first switch covers the box, the second the wheel inside it; together they let clicks
    // through to the parts below, which the box spans.
    box->setMouseEnabled(false);
    box->setMouseChildren(false);
    box->setVisible(false);
}

bool EventDescriptionCanvas::LoadingIndicator::shown() const {
    return box->visible();
}

void EventDescriptionCanvas::LoadingIndicator::show(bool v) {
    box->setVisible(v);
}

// The box starts at the view's origin, so the centre can be given in the view's coordinates and
// used unchanged for the wheel inside the box. The free function is called by its qualified name
// because this method hides it.
void EventDescriptionCanvas::LoadingIndicator::place(double w, double h, double centreX, double centreY) {
    ::kalvo::place(*box, 0, 0, w, std::max(0.0, h - BUTTON_ROW));
    ::kalvo::place(*wheel, centreX - Preloader::SIZE / 2, centreY - Preloader::SIZE / 2, Preloader::SIZE,
                   Preloader::SIZE);
}

void EventDescriptionCanvas::applyTexts() {
    // Captions are functions, called again here to get the text in the current language. The loop
    // also gives topButton_ its plain "mark" caption, so the line that picks between mark and
    // unmark has to come after it.
    for (const auto& [b, caption] : captions_) b->setLabel(caption());
    whereLabel_->setText(texts::events::Event_page_C);
    roomButton_->setLabel(texts::events::goToEventRoomButton);
    topButton_->setLabel(event_ && event_->topEvent() ? texts::events::markNoTop() : texts::events::markTop());
}

// Sets no label; applyTexts does that. The event name is kept as a bare pointer, so it must
// outlive the view, as the class constants do.
std::shared_ptr<platform::Button> EventDescriptionCanvas::button(const char* name, eventsui::Caption caption,
                                                                 const char* raises) {
    auto b = std::make_shared<platform::Button>();
    b->setName(Text(name));
    captions_.emplace_back(b, caption);
    raises_.emplace_back(b, raises);
    return b;
}

// May run more than once: built_ keeps the parts from being added twice, and a filled listening_
// keeps the listeners from being registered twice.
void EventDescriptionCanvas::createChildren() {
    platform::Canvas::createChildren();
    if (!built_) {
        built_ = true;
        addChild(mainArea_);
        // The details' indicator lies under the guests, the guests' own over them.
        addChild(detailsIndicator_.box);
        addChild(guestArea_);
        addChild(guestsIndicator_.box);
        for (const auto& pair : raises_) addChild(pair.first);
        placeQuestion();
    }
    if (!listening_.empty()) return;
    // The view owns the parts and the subscriptions, so the listeners hold it weakly; a strong
    // reference would form a cycle and keep the view alive.
    const auto weak = platform::weakOf(this);
    listening_.push_back(eventsui::whenTextsChange(weakly(weak, &EventDescriptionCanvas::applyTexts)));
    for (const auto& [b, raises] : raises_)
        listening_.push_back(
            b->addEventListener(Text(platform::MouseEvent::CLICK),
                                platform::weakly(weak, [type = raises](EventDescriptionCanvas* self, platform::Event&) {
                                    // A fresh event per dispatch: weakly() would hand every dispatch one and the same
                                    // event.
                                    self->dispatchEvent(std::make_shared<platform::Event>(Text(type)));
                                })));
    listening_.push_back(roomButton_->addEventListener(Text(platform::MouseEvent::CLICK),
                                                       weakly(weak, &EventDescriptionCanvas::goToRoom)));
    listening_.push_back(inviteesToggleButtonBar_->addEventListener(
        Text(platform::ToggleButtonBar::ITEM_CLICK),
        platform::weakly(weak, [](EventDescriptionCanvas* self, platform::Event& e) {
            // An event of another type carries no index and is ignored.
            if (auto* click = dynamic_cast<TabBarItemEvent*>(&e)) self->chooseGuests(click->index);
        })));
}

// Null is allowed and empties the view. Both branches have to treat the same parts, or values of
// the previous event would stay on show.
void EventDescriptionCanvas::setDetailedEventInfo(std::shared_ptr<FormatedDetailedEventInfo> event) {
    event_ = std::move(event);
    // Stops listening to the previous event first; with null no new subscription replaces it.
    guestsChanged_ = {};
    if (event_) {
        isOwnEvent_ = eventsui::profileIdOf(host_ ? host_->ownUser() : nullptr) == event_->ownerProfileId();
        eventRoom_->setData(event_->isrn());
        eventDate_->setEventStartDate(event_->startTime());
        eventDate_->setEventEndDate(event_->endTime());
        topButton_->setLabel(event_->topEvent() ? texts::events::markNoTop() : texts::events::markTop());
        eventTitle_->setText(event_->name().isNull() ? Text("") : event_->name());
        eventDescription_->setText(event_->description().isNull() ? Text("") : event_->description());
        eventImage_->showEvent(event_->id(), Value(event_->pictureVersion()));
        eventOrganisator_->setOrganisatorId(event_->ownerProfileId());
        participation_->setEventId(event_->id());
        // A guest without a status gives a null text, which stands for no answer.
        participation_->setParticipationState(event_->guestStatus() ? event_->guestStatus()->val() : Text());
        guestsChanged_ = event_->addEventListener(Text(FormatedDetailedEventInfo::INVITEES_CHANGED),
                                                  weakly(platform::weakOf(this), &EventDescriptionCanvas::showGuests));
        // The chosen list is remembered by the event, not by the view, so the toggle is set to
        // match the list that showGuests is about to fetch.
        inviteesToggleButtonBar_->setSelectedIndex(event_->choosenDataProviderIndex());
    } else {
        isOwnEvent_ = false;
        eventDate_->setEventStartDate(std::nullopt);
        eventDate_->setEventEndDate(std::nullopt);
        topButton_->setLabel(Text(""));
        eventTitle_->setText(Text(""));
        eventDescription_->setText(Text(""));
        eventRoom_->setData(Text());
        eventImage_->clear();
        eventOrganisator_->setOrganisatorId(0);
        participation_->setParticipationState(Text());
    }
    // Run for null as well, to take the old guests out of the list and the pager. showButtons
    // needs isOwnEvent_, which both branches have set by now.
    showGuests();
    showButtons();
}

void EventDescriptionCanvas::setDetailsLoading(bool v) {
    detailsIndicator_.show(v);
}

void EventDescriptionCanvas::setIsAdminUser(bool v) {
    isAdminUser_ = v;
    showButtons();
}

// Only notes the change; commitProperties passes it on to the parts, so several switches before
// the next commit cost one pass.
void EventDescriptionCanvas::setPortrait(bool v) {
    if (v == portrait_) return;
    portrait_ = v;
    portraitChanged_ = true;
    invalidateProperties();
}

void EventDescriptionCanvas::commitProperties() {
    platform::Canvas::commitProperties();
    if (!portraitChanged_) return;
    portraitChanged_ = false;
    participation_->setPortrait(portrait_);
    eventDate_->setPortrait(portrait_);
    eventOrganisator_->setPortrait(portrait_);
    placeQuestion();
    // updateDisplayList picks its coordinates by portrait_, so a new orientation needs a new
    // layout even if the size stays the same.
    invalidateDisplayList();
}

// Moves the two boxes between parents when the orientation calls for it. createChildren uses it
// for the first placing, commitProperties for later changes.
void EventDescriptionCanvas::placeQuestion() {
    // In landscape the question box sits in the main area; in portrait beside the guests below it.
    const bool inMain = !portrait_;
    // An empty optional differs from both true and false, so the first call gets in here too; it
    // then finds no old parent to remove the boxes from and just adds them.
    if (questionInMain_ != inMain) {
        // participation_ goes first, so that ownParticipation_ is added after it and lies on top.
        for (const auto& box : {std::static_pointer_cast<platform::DisplayObject>(participation_),
                                std::static_pointer_cast<platform::DisplayObject>(ownParticipation_)}) {
            // Compared with a filled optional because testing questionInMain_ itself would only
            // tell whether it holds a value. Going from portrait to landscape, it holds false: the
            // boxes leave the view and join mainArea_.
            if (questionInMain_ == std::optional<bool>(true)) mainArea_->removeChild(box);
            if (questionInMain_ == std::optional<bool>(false)) removeChild(box);
            if (inMain)
                mainArea_->addChild(box);
            else
                addChild(box);
        }
        questionInMain_ = inMain;
    }
    // The line stands at x 324, just left of the question box at 325, a neighbour it has in
    // landscape only.
    separator_->setVisible(!portrait_);
}

// Gives list and pager the same data object, so that paging in one shows in the other. Called for
// a new event and each time the event reports changed guests.
void EventDescriptionCanvas::showGuests() {
    const auto guests = event_ ? event_->inviteesListDataProvider() : nullptr;
    inviteesList_->setPageableData(guests);
    pageBar_->setPageableData(guests);
    // The indicator follows the list shown: its page's answer or fault ends the wait.
    guestsPending_ = {};
    if (guests)
        guestsPending_ =
            guests->addEventListener(Text(AbstractPageableData::PAGE_PENDING_CHANGED),
                                     weakly(platform::weakOf(this), &EventDescriptionCanvas::showGuestsLoading));
    // The page may already have been pending before the listener was added, and without guests no
    // signal will come, so the indicator is set once by hand.
    showGuestsLoading();
}

// Reads the current state instead of relying on the signal's content, so it can also be called
// directly. No event or no list hides the indicator.
void EventDescriptionCanvas::showGuestsLoading() {
    const auto guests = event_ ? event_->inviteesListDataProvider() : nullptr;
    guestsIndicator_.show(guests && guests->pagePending());
}

// Only tells the event. The view follows when the event raises INVITEES_CHANGED, which
// setDetailedEventInfo has connected to showGuests.
void EventDescriptionCanvas::chooseGuests(int index) {
    if (event_) event_->chooseInviteeList(index);
}

// To be called after any change of event_, isOwnEvent_ or isAdminUser_. Invite, edit and cancel
// depend on ownership, the top mark on the admin right alone, so an admin also sees it on other
// users' events. The back button is left out because it stays visible throughout.
void EventDescriptionCanvas::showButtons() {
    const bool own = event_ && isOwnEvent_;
    inviteButton_->setVisible(own);
    inviteButton_->setIncludeInLayout(own);
    modifyButton_->setVisible(own);
    modifyButton_->setIncludeInLayout(own);
    cancelEventButton_->setVisible(own);
    cancelEventButton_->setIncludeInLayout(own);
    topButton_->setVisible(event_ && isAdminUser_);
    topButton_->setIncludeInLayout(event_ && isAdminUser_);
    // The organiser answers nothing: the plain box covers the question.
    ownParticipation_->setVisible(own);
    participation_->setVisible(!own);
    // The button row closes the gaps of hidden buttons, so its places have to be worked out again.
    invalidateDisplayList();
}

void EventDescriptionCanvas::setHost(std::shared_ptr<IEventsViewHost> host) {
    host_ = std::move(host);
    eventRoom_->setHost(host_);
    eventOrganisator_->setHost(host_);
}

// Takes the room from the room row, not from the event's isrn, so a click does nothing as long as
// the row has no room with a usable isrn. Without a host it does nothing either.
void EventDescriptionCanvas::goToRoom() {
    const auto& room = eventRoom_->roomInfo();
    if (!room || room->isrn().isNull() || room->isrn().empty()) return;
    if (host_) host_->goToRoom(room->isrn());
}

void EventDescriptionCanvas::updateDisplayList(double w, double h) {
    platform::Canvas::updateDisplayList(w, h);
    const double mainWidth = portrait_ ? 450 : 510;
    // Landscape leaves just the button row free below the main area; portrait also leaves space
    // for question and guests. At h = 449 in portrait the main area ends at 449 - 189 = 260, where
    // those two begin, and they get 449 - 260 - 49 = 140.
    const double mainBottom = portrait_ ? 189 : 49;
    const double infoWidth = portrait_ ? 350 : 225;
    const double mainHeight = std::max(0.0, h - mainBottom);
    place(*mainArea_, 0, 0, mainWidth, mainHeight);
    place(*eventTitle_, 0, 0, mainWidth, TITLE_HEIGHT);
    place(*eventImage_, 0, TITLE_HEIGHT, PICTURE_SIZE, PICTURE_SIZE);
    place(*infoBox_, PICTURE_SIZE + 5, TITLE_HEIGHT, infoWidth, 77);
    // From here on, places count from the corner of infoBox_. The rows of 22, 20 and 35 add up to
    // its height of 77.
    place(*eventDate_, 0, 0, infoWidth, 22);
    place(*whereLabel_, 0, 22, 50, 20);
    place(*eventRoom_, 50, 22, infoWidth - 50, 20);
    place(*eventOrganisator_, 0, 42, infoWidth, 35);
    // The question box (and the plain box over it) take the same place.
    for (const auto& box : {std::static_pointer_cast<platform::UIComponent>(participation_),
                            std::static_pointer_cast<platform::UIComponent>(ownParticipation_)}) {
        if (portrait_)
            place(*box, 0, 260, 220, std::max(0.0, h - 260 - BUTTON_ROW));
        else
            place(*box, 325, TITLE_HEIGHT, mainWidth - 325 + 1, 77);
    }
    place(*separator_, 324, TITLE_HEIGHT, 1, 77);
    // Layout runs repeatedly; without clearing, each run would add another rectangle to the
    // drawing.
    separator_->graphics().clear();
    separator_->graphics().beginFill(0x000000, 1);
    separator_->graphics().drawRect(0, 0, 1, 77);
    separator_->graphics().endFill();
    const double descriptionTop = TITLE_HEIGHT + PICTURE_SIZE + 5;
    const double bar = 28;
    // Between the picture and the strip for the room button: in landscape at h = 449 the main area
    // is 400 high, the text starts at 24 + 100 + 5 = 129 and gets 400 - 129 - 28 = 243.
    place(*descriptionArea_, 0, descriptionTop, mainWidth, std::max(0.0, mainHeight - descriptionTop - bar));
    // Narrower than its area by 20, with no height set; text that is too long is scrolled by
    // descriptionArea_.
    eventDescription_->setWidth(mainWidth - 20);
    const double roomWidth = roomButton_->getExplicitOrMeasuredWidth();
    // Aligned to the right edge by its own width, which changes with the language of the label.
    place(*roomButton_, mainWidth - roomWidth, std::max(0.0, mainHeight - bar + 2), roomWidth, bar - 4);

    // In landscape the guests form a column right of the main area, from x 515 at the top; in
    // portrait they stand right of the question box, which ends at x 220.
    const double guestLeft = portrait_ ? 230 : mainWidth + 5;
    const double guestTop = portrait_ ? 260 : 0;
    const double guestWidth = portrait_ ? 220 : 198;
    const double guestHeight = std::max(0.0, h - guestTop - BUTTON_ROW);
    place(*guestArea_, guestLeft, guestTop, guestWidth, guestHeight);
    // Both entries share the column's width.
    if (inviteesToggleButtonBar_->limitWidth() != guestWidth) inviteesToggleButtonBar_->setLimitWidth(guestWidth);
    // Places within guestArea_: the toggle takes the top 24, the pager the bottom 24, and the list
    // what lies between, less a gap of 2 on each side. With a height of 140 the list runs from 26
    // to 114 and the pager starts at 116.
    place(*inviteesToggleButtonBar_, 0, 0, guestWidth, 24);
    place(*pageBar_, 0, std::max(0.0, guestHeight - 24), guestWidth, 24);
    place(*inviteesList_, 0, 26, guestWidth, std::max(0.0, guestHeight - 52));

    // Both boxes get the same size; they differ in the point the wheel is centred on.
    detailsIndicator_.place(w, h, mainWidth / 2, mainHeight / 2);
    guestsIndicator_.place(w, h, guestLeft + guestWidth / 2, guestTop + guestHeight / 2);

    // The button row at the bottom right: top, back, invite, edit, cancel.
    double right = w - 5;
    const std::vector<std::shared_ptr<platform::Button>> row{topButton_, backButton_, inviteButton_, modifyButton_,
                                                             cancelEventButton_};
    // Goes through the row backwards because places are handed out from the right edge. With w =
    // 720, a cancel button 80 wide lands at 715 - 80 = 635, and the next button has to end at 630.
    for (auto it = row.rbegin(); it != row.rend(); ++it) {
        // Hidden buttons take no space, so on another user's event the back button moves to the
        // right edge.
        if (!(*it)->visible()) continue;
        const double bw = (*it)->getExplicitOrMeasuredWidth(), bh = (*it)->getExplicitOrMeasuredHeight();
        right -= bw;
        // Centres the button in the row at the bottom: with a height of 25 it starts at h - (49 +
        // 25) / 2 = h - 37 and ends at h - 12, leaving 12 above and below.
        place(**it, right, h - (BUTTON_ROW + bh) / 2, bw, bh);
        right -= 5;
    }
}

}  // namespace kalvo
