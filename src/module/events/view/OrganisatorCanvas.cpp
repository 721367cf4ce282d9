/*
 * Fills and lays out the box for an event's organiser. Setting an id empties the box and asks the
 * profile cache; the answer, at once or through a responder later, ends in setProfileInfo, which
 * updates picture and name together. The id kept in organisatorId_ decides whether a late answer
 * still counts. A click hands the shown profile's id to the host, so without a profile or a host
 * it opens nothing.
 */
#include "module/events/view/OrganisatorCanvas.h"

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/profile/ProfileHost.h"
#include "domain/profile/BaseProfile.gen.h"
#include "module/events/view/EventsText.h"
#include "module/events/view/IEventsViewHost.h"
#include "platform/display/MouseEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/containers/Container.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Responder.h"
#include "uikit/view/controls/LinkLabel.h"
#include "uikit/view/images/ProfileImage.h"

namespace kalvo {

OrganisatorCanvas::OrganisatorCanvas()
    : title_(std::make_shared<platform::Label>()),
      img_(std::make_shared<ProfileImage>()),
      nickname_(std::make_shared<uikit::LinkLabel>()) {
    setPercentWidth(100);
    setButtonMode(true);
    setUseHandCursor(true);
    // The picture and the link get no mouse events of their own, so the listeners on the box serve
    // its whole area.
    setMouseChildren(false);
    setHorizontalScrollPolicy(ScrollPolicy::Off);
    setVerticalScrollPolicy(ScrollPolicy::Off);
    title_->setName(Text("title"));
    title_->setText(texts::events::eventDescriptionOrganisator);
    img_->setName(Text("img"));
    img_->setWidth(PICTURE_SIZE);
    img_->setHeight(PICTURE_SIZE);
    img_->size = Text("S");
    nickname_->setName(Text("nickname"));
    nickname_->setText(Text(""));
    nickname_->setStyle(Text("color"), Value(static_cast<double>(LINK_COLOR)));
}

// A second run adds nothing: built_ guards the children and listening_ the listeners. The
// listeners are made here and not in the constructor because a weak reference to this object needs
// its shared owner to exist.
void OrganisatorCanvas::createChildren() {
    platform::Canvas::createChildren();
    if (!built_) {
        built_ = true;
        addChild(title_);
        addChild(img_);
        addChild(nickname_);
    }
    if (!listening_.empty()) return;
    const auto weak = platform::weakOf(this);
    listening_.push_back(eventsui::whenTextsChange(weakly(weak, &OrganisatorCanvas::readTitle)));
    listening_.push_back(addEventListener(Text(platform::MouseEvent::CLICK), weakly(weak, &OrganisatorCanvas::click)));
    listening_.push_back(
        addEventListener(Text(platform::MouseEvent::ROLL_OVER), weakly(weak, &OrganisatorCanvas::hover, true)));
    listening_.push_back(
        addEventListener(Text(platform::MouseEvent::ROLL_OUT), weakly(weak, &OrganisatorCanvas::hover, false)));
}

OrganisatorCanvas::~OrganisatorCanvas() = default;

// The old profile is cleared before the lookup, so while an answer is pending the box is empty and
// does not show the previous organiser. The id is stored first because lookUp reads it; 0 stands
// for nobody and starts no lookup.
void OrganisatorCanvas::setOrganisatorId(double id) {
    organisatorId_ = id;
    setProfileInfo(nullptr);
    if (id != 0) lookUp();
}

void OrganisatorCanvas::lookUp() {
    auto host = ProfileHost::getInstance();
    if (!host) return;
    // The id as it was when asked. If 7 is asked for and the box is set to 9 before the answer
    // comes, the guard compares 9 with 7 and drops the answer.
    const double asked = organisatorId_;
    std::shared_ptr<IBaseProfileInfo> record;
    try {
        record = host->getBaseProfileInfo(static_cast<int32_t>(asked), true);
    } catch (const ItemPendingError& pending) {
        const auto weak = platform::weakOf(this);
        ItemPendingError wait = pending;
        // A profile for an organiser since replaced is not shown; a failed fetch shows nobody.
        wait.addResponder(makeResponder(platform::weaklyGuarded(
                                            weak, [asked](OrganisatorCanvas& s) { return s.organisatorId_ == asked; },
                                            [](OrganisatorCanvas* self, const Value& result) {
                                                self->setProfileInfo(resultOf(result).as<IBaseProfileInfo>());
                                            }),
                                        [](const Value&) {}));
        return;
    }
    setProfileInfo(std::move(record));
}

// Null is a valid value: it hides the picture and empties the name. A profile whose name is null
// shows an empty name too.
void OrganisatorCanvas::setProfileInfo(std::shared_ptr<IBaseProfileInfo> info) {
    profileInfo_ = std::move(info);
    img_->setProfileInfo(profileInfo_);
    img_->setVisible(profileInfo_ != nullptr);
    nickname_->setText(profileInfo_ && !profileInfo_->name().isNull() ? profileInfo_->name() : Text(""));
    invalidateDisplayList();
}

// The flag is stored first because hover reads it; leaving list mode thus puts the name back to
// LINK_COLOR.
void OrganisatorCanvas::setIsInsideList(bool v) {
    isInsideList_ = v;
    hover(false);
}

void OrganisatorCanvas::setPortrait(bool v) {
    if (v == portrait_) return;
    portrait_ = v;
    invalidateDisplayList();
}

void OrganisatorCanvas::readTitle() {
    title_->setText(texts::events::eventDescriptionOrganisator);
}

// The event is stopped before the profile check, so a click on a box still waiting for its profile
// does not reach the containers either.
void OrganisatorCanvas::click(platform::Event& event) {
    event.stopPropagation();
    if (!profileInfo_) return;
    if (host_) host_->showProfile(static_cast<int32_t>(profileInfo_->profileId()));
}

// Inside a list the colour ignores the pointer. isInsideList_ starts as true, so the hover colour
// needs setIsInsideList(false) first.
void OrganisatorCanvas::hover(bool over) {
    if (isInsideList_) return;
    nickname_->setStyle(Text("color"), Value(static_cast<double>(over ? HOVER_COLOR : LINK_COLOR)));
}

void OrganisatorCanvas::updateDisplayList(double w, double h) {
    platform::Canvas::updateDisplayList(w, h);
    // Caption above; picture and name on the line below (beside the caption in portrait).
    const double line = 18;
    const double titleWidth = portrait_ ? 0 : title_->getExplicitOrMeasuredWidth();
    title_->setActualSize(portrait_ ? w : titleWidth, line);
    title_->move(0, 0);
    const double top = line;
    img_->setActualSize(PICTURE_SIZE, PICTURE_SIZE);
    img_->move(0, top + 1);
    // With w = 240 the name gets 240 - 15 - 4 = 221 at x = 19; a box narrower than 19 gives width
    // 0, not a negative one.
    nickname_->setActualSize(std::max(0.0, w - PICTURE_SIZE - 4), line);
    nickname_->move(PICTURE_SIZE + 4, top);
}

}  // namespace kalvo
