/*
 * Shows one event as a banner: picture, title bar and description, with room, time and organiser
 * in a column on the right. setFormatedEventData keeps the event and passes its fields to the
 * children, and a click raises that same event for the containers to act on. A change of portrait
 * is only noted at first; commitProperties hands it to the children and then asks for a new
 * layout. The column does not arrange its own children, so updateDisplayList places them too.
 */
#include "module/events/view/TopEventCanvas.h"

#include "module/events/events/EventRowClickedEvent.h"
#include "module/events/view/DateAndTimeCanvas.h"
#include "module/events/view/EventImage.h"
#include "module/events/view/EventRoomItemRenderer.h"
#include "module/events/view/IEventsViewHost.h"
#include "module/events/view/OrganisatorCanvas.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/containers/Container.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/WeakSelf.h"

namespace kalvo {

TopEventCanvas::TopEventCanvas()
    : picture_(std::make_shared<EventImage>()),
      title_(std::make_shared<platform::Label>()),
      description_(std::make_shared<platform::TextControl>()),
      details_(std::make_shared<platform::UIComponent>()),
      room_(std::make_shared<EventRoomItemRenderer>()),
      time_(std::make_shared<DateAndTimeCanvas>()),
      organiser_(std::make_shared<OrganisatorCanvas>()) {
    organiser_->setName(Text("organiser"));
    setName(Text("topEventCanvas"));
    setHeight(HEIGHT);
    setPercentWidth(100);
    setHorizontalScrollPolicy(ScrollPolicy::Off);
    setVerticalScrollPolicy(ScrollPolicy::Off);
    setButtonMode(true);
    setUseHandCursor(true);
    // Every click is the banner's: the room link and the organiser box take none here.
    setMouseChildren(false);
    picture_->setName(Text("picture"));
    title_->setName(Text("title"));
    title_->setTruncateToFit(true);
    title_->setStyle(Text("color"), Value(static_cast<double>(0xFFFFFF)));
    description_->setName(Text("description"));
    room_->setName(Text("room"));
    room_->hasBackgroundRollOver = false;
    // An organiser box starts in list mode; this call ends that and gives the name its link
    // colour.
    organiser_->setIsInsideList(false);
    details_->addChild(room_);
    details_->addChild(time_);
    details_->addChild(organiser_);
}

// The room and the organiser keep their own reference to the host, so a new host has to go through
// here to reach them.
void TopEventCanvas::setHost(std::shared_ptr<IEventsViewHost> host) {
    host_ = std::move(host);
    room_->setHost(host_);
    organiser_->setHost(host_);
}

void TopEventCanvas::createChildren() {
    platform::Canvas::createChildren();
    if (!built_) {
        built_ = true;
        addChild(picture_);
        addChild(title_);
        addChild(description_);
        addChild(details_);
    }
    // One live subscription is enough: a second listener would raise the event twice for a single
    // click.
    if (click_.active()) return;
    click_ =
        addEventListener(Text(platform::MouseEvent::CLICK), weakly(platform::weakOf(this), &TopEventCanvas::clicked));
}

TopEventCanvas::~TopEventCanvas() = default;

// There is no test for the same event, so passing an object again after its fields changed
// refreshes the banner. Null texts become empty ones. The organiser gets only an id and may fill
// in later, when its profile arrives.
void TopEventCanvas::setFormatedEventData(std::shared_ptr<EventInfo> e) {
    event_ = std::move(e);
    if (event_) {
        picture_->showEvent(event_->id(), Value(event_->pictureVersion()));
        description_->setText(event_->description().isNull() ? Text("") : event_->description());
        title_->setText(event_->name().isNull() ? Text("") : event_->name());
        room_->setData(event_->isrn());
        time_->setEventStartDate(event_->startTime());
        time_->setEventEndDate(event_->endTime());
        organiser_->setOrganisatorId(event_->ownerProfileId());
    } else {
        picture_->clear();
        title_->setText(Text(""));
        description_->setText(Text(""));
        // An empty optional stands for no date, so the times of the previous event do not stay.
        time_->setEventStartDate(std::nullopt);
        time_->setEventEndDate(std::nullopt);
    }
    // Old and new value are left empty, so a listener learns that the event was set but not which
    // one it was.
    dispatchPropertyChange(Text("formatedEventData"), Value(), Value());
}

// Only notes the change, so several switches before the next commit reach the children once, with
// the last value.
void TopEventCanvas::setPortrait(bool v) {
    if (v == portrait_) return;
    portrait_ = v;
    portraitChanged_ = true;
    invalidateProperties();
}

void TopEventCanvas::commitProperties() {
    platform::Canvas::commitProperties();
    // A commit can be due to other properties, so the children are touched only when portrait was
    // really set anew.
    if (!portraitChanged_) return;
    portraitChanged_ = false;
    room_->portrait = portrait_;
    time_->setPortrait(portrait_);
    organiser_->setPortrait(portrait_);
    invalidateDisplayList();
}

// An empty banner raises nothing. The banner has no columns, so the event names the default one.
void TopEventCanvas::clicked() {
    if (!event_) return;
    dispatchEvent(std::make_shared<EventRowClickedEvent>(Text(EventRowClickedEvent::EVENT_ROW_CLICKED), event_,
                                                         EventRowClickedEvent::DEFAULT_COLUMN));
}

void TopEventCanvas::updateDisplayList(double w, double h) {
    platform::Canvas::updateDisplayList(w, h);
    const double detailsWidth = portrait_ ? 150 : 250;
    const double roomWidth = portrait_ ? 140 : 240;
    // The middle takes what the picture and the details column leave, and 0 when the banner is too
    // narrow for both.
    const double middle = std::max(0.0, w - PICTURE_SIZE - detailsWidth);
    picture_->setActualSize(PICTURE_SIZE, PICTURE_SIZE);
    picture_->move(0, 0);
    title_->setActualSize(middle, TITLE_HEIGHT);
    title_->move(PICTURE_SIZE, 0);
    description_->setWidth(std::max(0.0, middle - 10));
    description_->setActualSize(std::max(0.0, middle - 10), std::max(0.0, h - TITLE_HEIGHT - 5));
    description_->move(PICTURE_SIZE + 5, TITLE_HEIGHT + 2);
    details_->setActualSize(detailsWidth, h);
    details_->move(w - detailsWidth, 0);
    // Positions inside the column count from its own corner. In landscape the room fills 240 of
    // 250, leaving 5 on each side. Downwards the room covers 5 to 27, the time 30 to 52 and the
    // organiser 55 to 95, so a taller part means moving those below it.
    room_->setActualSize(roomWidth, 22);
    room_->move(5, 5);
    time_->setActualSize(detailsWidth - 10, 22);
    time_->move(5, 30);
    organiser_->setActualSize(detailsWidth - 10, 40);
    organiser_->move(5, 55);
    // A blue ground with the dark title bar.
    auto& g = graphics();
    // Drawing adds up, so without clearing each layout would paint over the shapes of the last.
    // The ground comes first because the title bar has to lie on top of it.
    g.clear();
    g.beginFill(0x2A4A6A, 1);
    g.drawRect(0, 0, w, h);
    g.endFill();
    g.beginFill(0x101820, 1);
    g.drawRect(PICTURE_SIZE, 0, middle, TITLE_HEIGHT);
    g.endFill();
}

}  // namespace kalvo
