/*
 * Shows a user as a row with picture, name and optional room button, and opens the profile on a
 * click. The row's data is either a profile record or an id; an id is looked up through the
 * profile host, which may answer later, and the answer is matched against the data the row holds
 * by then. Whatever the way, the record ends in setProfileInfo, which marks the row so that the
 * next commit fills picture and label. The second class adds a star that follows the record's
 * level.
 */
#include "uikit/view/controls/BaseProfileRenderer.h"

#include <algorithm>
#include <cmath>

#include "core/profile/ProfileHost.h"
#include "domain/Shared.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/support/WireEventSource.h"
#include "platform/display/MouseEvent.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/log/Log.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Responder.h"
#include "platform/value/WeakResponder.h"
#include "uikit/model/ExternPersonData.h"
#include "uikit/view/KitHost.h"

namespace kalvo {

namespace {

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.uikit.BaseProfileRenderer");
}

// Whether the event started inside `part`.
bool startedIn(const platform::Event& e, const platform::DisplayObject* part) {
    // Climbs from the event's target through its parents, so a click on something nested in the
    // part counts as well. A target that is no display object gives false.
    for (auto* o = dynamic_cast<const platform::DisplayObject*>(e.target()); o; o = o->parentRaw())
        if (o == part) return true;
    return false;
}

// A profile id as data: a whole number above 0 that fits an unsigned id.
bool isProfileId(const Value& v) {
    if (!v.isNumber()) return false;
    const double n = v.asNumber();
    // The upper bound is the largest unsigned 32-bit value, so the cast in setData cannot
    // overflow. 0, -3 and 2.5 are refused, and NaN fails the first comparison.
    return n > 0 && n <= 4294967295.0 && std::floor(n) == n;
}

}  // namespace

// The children are made here and not in createChildren, so the setters can reach them before the
// row is built.
BaseProfileRenderer::BaseProfileRenderer()
    : picture_(std::make_shared<ProfileImage>()),
      profileLabel_(std::make_shared<platform::Label>()),
      roomButton_(std::make_shared<uikit::Button>()),
      verticalSpacer_(std::make_shared<UIComponent>()) {
    // Registered on the row itself: they live and die with it.
    click_ = addEventListener(Text(platform::MouseEvent::CLICK), [this](platform::Event& e) { clicked(e); });
    // Listeners of the row learn of the room button through the row's own ROOM_BUTTON_CLICK and
    // need not know the button.
    roomClick_ = roomButton_->addEventListener(Text(platform::MouseEvent::CLICK), [this](platform::Event&) {
        dispatchEvent(std::make_shared<platform::Event>(Text(ROOM_BUTTON_CLICK), true));
    });
}

BaseProfileRenderer::~BaseProfileRenderer() = default;

void BaseProfileRenderer::createChildren() {
    UIComponent::createChildren();
    picture_->size = Text("S");
    addChild(picture_);
    profileLabel_->setSelectable(false);
    addChild(profileLabel_);
    // The flags may have been set before the children were added, so their present values are
    // applied here.
    roomButton_->setVisible(showRoomButton_);
    addChild(roomButton_);
    verticalSpacer_->setVisible(showVerticalSpacer_);
    addChild(verticalSpacer_);
}

// data_ is stored before the lookup because it is the key by which a late answer is recognised.
// Data that is neither an id nor a profile record leaves the row showing nobody.
void BaseProfileRenderer::setData(const Value& item) {
    data_ = item;
    if (isProfileId(item)) {
        // A row reused for another user shows nobody until the new one has arrived.
        setProfileInfo(nullptr);
        lookUp(static_cast<uint32_t>(item.asNumber()));
        return;
    }
    setProfileInfo(item.as<IBaseProfileInfo>());
}

// Ends in one of three ways: without a host nothing changes, a record at hand is shown at once,
// and a pending one registers this row for the answer.
void BaseProfileRenderer::lookUp(uint32_t profileId) {
    auto host = ProfileHost::getInstance();
    if (!host) return;
    std::shared_ptr<IBaseProfileInfo> record;
    try {
        record = host->getBaseProfileInfo(static_cast<int32_t>(profileId), true);
    } catch (const ItemPendingError& pending) {
        // The error is caught as const, so the responder is added to a copy.
        ItemPendingError wait = pending;
        // data_ travels along as the key and comes back with the answer or the fault.
        wait.addResponder(
            responder(this, &BaseProfileRenderer::profileAnswered, &BaseProfileRenderer::profileFailed, data_));
        return;
    }
    setProfileInfo(std::move(record));
}

void BaseProfileRenderer::profileAnswered(const Value& key, const Value& result) {
    setProfileData(result, key);
}

void BaseProfileRenderer::profileFailed(const Value& key, const Value& fault) {
    profileDataFault(fault, key);
}

void BaseProfileRenderer::setProfileData(const Value& result, const Value& key) {
    // Drops an answer that came too late: a row asked for id 12 and then reused for 15 gets the
    // answer with key 12, which no longer equals data_.
    if (!strictEquals(key, data_)) return;
    setProfileInfo(platform::resultOf(result).as<IBaseProfileInfo>());
}

void BaseProfileRenderer::profileDataFault(const Value& fault, const Value& key) {
    // A late fault must not clear the profile of the user the row shows now.
    if (!strictEquals(key, data_)) return;
    logger().warn("no profile for the row's data {0}: {1}", {key, fault});
    setProfileInfo(nullptr);
}

void BaseProfileRenderer::setProfileInfo(std::shared_ptr<IBaseProfileInfo> info) {
    // Compares pointers, so setting the same record again does no work, even if its contents have
    // changed.
    if (info == profileInfo_) return;
    profileInfo_ = std::move(info);
    profileChanged_ = true;
    invalidateProperties();
    // The name decides the label's width, so size and layout are marked along with the properties.
    invalidateSize();
    invalidateDisplayList();
}

void BaseProfileRenderer::setShowRoomButton(bool v) {
    if (v == showRoomButton_) return;
    showRoomButton_ = v;
    roomButton_->setVisible(v);
    // measure and contentRight both depend on this flag, so the row is measured and laid out
    // again.
    invalidateSize();
    invalidateDisplayList();
}

void BaseProfileRenderer::setShowVerticalSpacer(bool v) {
    if (v == showVerticalSpacer_) return;
    showVerticalSpacer_ = v;
    verticalSpacer_->setVisible(v);
    invalidateSize();
    invalidateDisplayList();
}

void BaseProfileRenderer::commitProperties() {
    UIComponent::commitProperties();
    if (!profileChanged_) return;
    // Cleared before the children are filled; commits for other reasons then leave picture and
    // label untouched.
    profileChanged_ = false;
    picture_->setProfileInfo(profileInfo_);
    // Names are shown as typed: plain text, so markup in a name is never interpreted.
    profileLabel_->setText(profileInfo_ ? profileInfo_->name() : Text(""));
}

void BaseProfileRenderer::measure() {
    UIComponent::measure();
    // Width is picture, gap and label, plus another gap and the button when that is shown. The
    // hidden button takes no room.
    double w = PICTURE_SIZE + GAP + profileLabel_->getExplicitOrMeasuredWidth();
    if (showRoomButton_) w += GAP + ROOM_BUTTON_WIDTH;
    setMeasuredWidth(w);
    setMeasuredHeight(PICTURE_SIZE + (showVerticalSpacer_ ? SPACER_HEIGHT : 0));
}

// The right edge of the space left of the room button, or the whole width without one.
double BaseProfileRenderer::contentRight(double w) const {
    return showRoomButton_ ? w - ROOM_BUTTON_WIDTH - GAP : w;
}

void BaseProfileRenderer::updateDisplayList(double w, double h) {
    UIComponent::updateDisplayList(w, h);
    picture_->setActualSize(PICTURE_SIZE, PICTURE_SIZE);
    picture_->move(0, 0);
    const double labelLeft = PICTURE_SIZE + GAP;
    const double labelHeight = profileLabel_->getExplicitOrMeasuredHeight();
    // In a row too narrow for picture and button the difference turns negative, so the label's
    // width stops at 0.
    profileLabel_->setActualSize(std::max(0.0, contentRight(w) - labelLeft), labelHeight);
    // Centred on the picture's height, not the row's, so a spacer or a taller row does not shift
    // the name.
    profileLabel_->move(labelLeft, std::round((PICTURE_SIZE - labelHeight) / 2));
    roomButton_->setActualSize(ROOM_BUTTON_WIDTH, ROOM_BUTTON_WIDTH);
    roomButton_->move(w - ROOM_BUTTON_WIDTH, (PICTURE_SIZE - ROOM_BUTTON_WIDTH) / 2);
    verticalSpacer_->setActualSize(w, SPACER_HEIGHT);
    // The spacer sits at the bottom of the row but never rises into the picture when the row is
    // low.
    verticalSpacer_->move(0, std::max(PICTURE_SIZE, h - SPACER_HEIGHT));
}

void BaseProfileRenderer::clicked(platform::Event& e) {
    // A click on the room button also reaches the row's listener; without this test it would open
    // the profile too.
    if (!enableOpenProfile || startedIn(e, roomButton_.get())) return;
    openProfile(e);
}

void BaseProfileRenderer::openProfile(platform::Event&) {
    // Nothing opens while the row shows nobody, for instance during a pending lookup, or when the
    // kit has no profile service.
    if (!profileInfo_) return;
    if (auto profiles = kit::profiles())
        profiles->showProfile(static_cast<int32_t>(profileInfo_->profileId()), profileInfo_->name());
}

// --- with the level

BaseProfileRendererWithLevel::BaseProfileRendererWithLevel() : levelStar_(std::make_shared<LevelStar>()) {}

void BaseProfileRendererWithLevel::createChildren() {
    BaseProfileRenderer::createChildren();
    levelStar_->setWidth(LEVEL_SIZE);
    levelStar_->setHeight(LEVEL_SIZE);
    addChild(levelStar_);
}

void BaseProfileRendererWithLevel::profileChanged(platform::Event& e) {
    auto* change = dynamic_cast<platform::PropertyChangeEvent*>(&e);
    // Changes of other properties are ignored here, as the star shows only the level.
    if (change && change->property() == "level") showLevel();
}

// The same record returns early and so keeps its watch. For another one the old watch ends first,
// so changes of the former user no longer reach the star.
void BaseProfileRendererWithLevel::setProfileInfo(std::shared_ptr<IBaseProfileInfo> info) {
    if (info == profileInfo()) return;
    levelWatch_.reset();
    BaseProfileRenderer::setProfileInfo(std::move(info));
    // info has been moved away by now, so the record is read back from the row. One that is no
    // event source gets no watch, and its level is shown as it stands now.
    if (auto* events = dynamic_cast<WireEventSource*>(profileInfo().get())) {
        levelWatch_ = events->addEventListener(Text(platform::PropertyChangeEvent::PROPERTY_CHANGE),
                                               weakly(this, &BaseProfileRendererWithLevel::profileChanged), false, 0);
    }
    showLevel();
}

void BaseProfileRendererWithLevel::showLevel() {
    // Level 0 is only a filler for a row without a profile, since the star is hidden then.
    levelStar_->setLevel(profileInfo() ? profileInfo()->level() : 0);
    levelStar_->setVisible(profileInfo() != nullptr);
}

// Keeps the star's width and a gap free to the right of the content.
double BaseProfileRendererWithLevel::contentRight(double w) const {
    return BaseProfileRenderer::contentRight(w) - LEVEL_SIZE - GAP;
}

void BaseProfileRendererWithLevel::updateDisplayList(double w, double h) {
    BaseProfileRenderer::updateDisplayList(w, h);
    // Starts from the base class's edge, because this class's own already leaves the star out.
    // With the room button shown, the star begins at w - ROOM_BUTTON_WIDTH - GAP - LEVEL_SIZE, one
    // gap after the content.
    levelStar_->move(BaseProfileRenderer::contentRight(w) - LEVEL_SIZE, (PICTURE_SIZE - LEVEL_SIZE) / 2);
}

// Fills the row from entries that are not profile records themselves. An invitation leads to a
// lookup by its profile id, if that is above 0; an external person has just a name. Other items
// leave the row as it is.
void BaseProfileRenderer::showNamedEntry(const Value& item) {
    if (auto invitation = item.as<EventInvitation>()) {
        if (invitation->profileId() > 0) lookUp(static_cast<uint32_t>(invitation->profileId()));
        return;
    }
    if (auto person = item.as<ExternPersonData>()) {
        if (person->externName().isNull() || person->externName().empty()) return;
        // A stand-alone record carries the external name, so it takes the same path to the label
        // as a real profile.
        auto shown = std::make_shared<BaseProfileInfo>();
        shown->setName(person->externName());
        shown->setVipStatus(VipStatus::NONE);
        setProfileInfo(shown);
    }
}

}  // namespace kalvo
