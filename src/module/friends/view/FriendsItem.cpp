/*
 * Draws the rows of the friends lists, where one row object can be given members and headers in
 * turn. Data enters through setData, which turns a compact profile into the cache's record and
 * then takes either the member path or the header path. The record kept in the base class drives
 * the skin, the tooltip, the clicks and showMember, so it is set before any of them is refreshed.
 * When a record has no profile yet, the row shows placeholders and fills itself in on the record's
 * event. Both paths end by invalidating the layout, which updateDisplayList computes.
 */
#include "module/friends/view/FriendsItem.h"

#include <string>
#include <utility>

#include "core/profile/ProfileHost.h"
#include "core/profile/UserProfileData.h"
#include "domain/profile/BaseProfile.api.h"
#include "domain/profile/BaseProfile.gen.h"
#include "module/friends/Friends.texts.h"
#include "module/friends/model/FriendsListHeader.h"
#include "platform/display/MouseEvent.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/ui/State.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/Coerce.h"
#include "runtime/events/KalvoVMEvent.h"
#include "texts/Shared.texts.h"
#include "texts/Texts.gen.h"
#include "uikit/view/controls/HomeValueComponent.h"
#include "uikit/view/controls/LocaleText.h"
#include "uikit/view/images/LazyVIPImage.h"
#include "uikit/view/images/ProfileImage.h"

namespace kalvo {

namespace {

constexpr double PICTURE_SIZE = 30;
constexpr double GAP = 4;

}  // namespace

// --- FriendListItemBase

FriendListItemBase::FriendListItemBase() {
    setStyleName(Text(FriendItemBase::SKIN));
    // An entry lays its parts out itself: it never scrolls.
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setVerticalScrollPolicy(platform::ScrollPolicy::Off);
}

void FriendListItemBase::setFriendProfileData(std::shared_ptr<UserProfileData> record) {
    if (record == friendProfileData_) return;
    // The old record is wrapped before the member is overwritten, since the event carries both
    // values.
    Value old(std::static_pointer_cast<Object>(friendProfileData_));
    friendProfileData_ = std::move(record);
    dispatchEvent(platform::PropertyChangeEvent::createUpdateEvent(
        this, Text("friendProfileData"), std::move(old), Value(std::static_pointer_cast<Object>(friendProfileData_))));
    // Runs after the assignment because the override picks the skin from the new record.
    switchSkin();
}

Text FriendListItemBase::translateGender(const Text& sexValue) {
    if (sexValue == "MALE") return texts::toolbar::male();
    if (sexValue == "FEMALE") return texts::toolbar::female();
    if (sexValue == "UNKNOWN") return texts::toolbar::unknown();
    // A null text tells toolTipText to leave the sex out.
    return Text();
}

// --- FriendItemBase

FriendItemBase::FriendItemBase() {
    // Its own listeners, ended with it.
    mouse_.push_back(addEventListener(Text(platform::MouseEvent::ROLL_OVER), [this](platform::Event&) { rollOver(); }));
    mouse_.push_back(addEventListener(Text(platform::MouseEvent::ROLL_OUT), [this](platform::Event&) { rollOut(); }));
}

// A row without a record keeps the header skin even under the mouse. The hover flag is still
// remembered, so a member set while the mouse rests on the row gets the hover skin at once.
void FriendItemBase::switchSkin() {
    if (!friendProfileData()) {
        setStyleName(Text(HEADER_SKIN));
        return;
    }
    setStyleName(Text(mouseOver_ ? HOVER_SKIN : SKIN));
}

Text FriendItemBase::toolTipText(const IBaseProfileInfo& profile) {
    std::string text;
    if (!profile.city().isNull() && !profile.city().view().empty()) text += profile.city().str() + ", ";
    // Without a city, age 25 and "MALE" give "25 years , male"; with an unrecognised sex the text
    // ends after the " , ".
    text += std::to_string(profile.age()) + " " + texts::toolbar::years().str() + " , ";
    const Text sex = translateGender(profile.sex() ? profile.sex()->val() : Text());
    if (!sex.isNull()) text += sex.str();
    return Text(text);
}

void FriendItemBase::rollOver() {
    mouseOver_ = true;
    switchSkin();
    // The tooltip is composed on entering the row, so it reflects the profile as it is then;
    // without a profile the tooltip is left as it was, and the event below is raised either way.
    if (auto record = friendProfileData())
        if (auto profile = record->baseProfileInfo()) setToolTip(toolTipText(*profile));
    dispatchEvent(std::make_shared<platform::Event>(Text(TOOL_TIP_CHANGED)));
}

void FriendItemBase::rollOut() {
    mouseOver_ = false;
    switchSkin();
    setToolTip(Text());
}

// --- FriendsItem

FriendsItem::FriendsItem() {
    setHeight(FriendsItem::ROW_HEIGHT);
    setPercentWidth(100);
    setButtonMode(true);
    setUseHandCursor(true);
    image_ = std::make_shared<ProfileImage>();
    image_->setName(Text("profileImage"));
    image_->setWidth(PICTURE_SIZE);
    image_->setHeight(PICTURE_SIZE);
    vip_ = std::make_shared<LazyVIPImage>();
    vip_->setName(Text("vipImage"));
    // The badge art comes in sizes; without one it shows nothing.
    vip_->setVipSize(Text(LazyVIPImage::VIP_IMAGE_SIZE_SMALL));
    textLabel_ = std::make_shared<platform::Label>();
    textLabel_->setName(Text("textLabel"));
    // The labels take no mouse input themselves, so a click on the name reaches the row.
    textLabel_->setMouseEnabled(false);
    homeValue_ = std::make_shared<HomeValueComponent>();
    homeValue_->setButtonMode(true);
    homeValue_->setUseHandCursor(true);
    header_ = std::make_shared<platform::Label>();
    header_->setName(Text("headerLabel"));
    header_->setMouseEnabled(false);
    // Hidden until setData is given something other than a member.
    header_->setVisible(false);
    // One state per header the lists know; another label shows its text in the base state.
    for (const char* header : {"onlineFriendsInRoom", "onlineUsersInRoom", "onlineFriends", "offlineFriends"})
        addState(platform::State{Text(header), Text(), {}});
    clicks_.push_back(homeValue_->addEventListener(Text(platform::MouseEvent::CLICK), [this](platform::Event& e) {
        // The home value leads to the stage view only, not to the profile as well.
        e.stopPropagation();
        homeValueClicked();
    }));
    clicks_.push_back(addEventListener(Text(platform::MouseEvent::CLICK), [this](platform::Event&) { clicked(); }));
}

FriendsItem::~FriendsItem() = default;

void FriendsItem::createChildren() {
    FriendItemBase::createChildren();
    // The picture's parent shows whether the parts were already added, so a second call adds
    // nothing.
    if (image_->parent()) return;
    for (const auto& child :
         std::initializer_list<platform::DisplayObjectPtr>{image_, vip_, textLabel_, homeValue_, header_})
        addChild(child);
}

void FriendsItem::setData(const Value& item) {
    // A list hands its row's item again at every layout: the same item is written once.
    if (platform::strictEquals(item, given_)) return;
    given_ = item;
    Value value = item;
    if (auto compact = value.as<BaseProfileInfo>()) {
        // A search result refreshes the cache's record, which the entry then shows.
        auto host = ProfileHost::getInstance();
        // The cache is updated before the record is fetched, so the record already carries the
        // search result's values.
        host->updateBaseProfileInfo(compact);
        value = Value(
            std::static_pointer_cast<Object>(host->getUserProfileData(static_cast<int32_t>(compact->profileId()))));
    }
    // Two different compact profiles of one member can lead to the same record; no data event is
    // raised then.
    if (platform::strictEquals(value, data_)) return;
    Value old = data_;
    data_ = value;
    dispatchEvent(platform::PropertyChangeEvent::createUpdateEvent(this, Text("data"), std::move(old), data_));
    // Ends the wait for the previous member's profile, so its arrival can no longer redraw a row
    // that now shows something else.
    profileArrival_.reset();
    if (auto record = data_.as<UserProfileData>()) {
        // Comes before showMember, which reads the record from the base class.
        setFriendProfileData(record);
        setCurrentState(Text(""));
        // Listens only while the profile is missing. showMember still runs right away and again
        // when the profile arrives.
        if (!record->baseProfileInfo())
            profileArrival_ = record->addEventListener(Text(UserProfileData::BASE_PROFILE_INFO_CHANGED),
                                                       [this](platform::Event&) { showMember(); });
        showMember();
        return;
    }
    setFriendProfileData(nullptr);
    // Needed besides the call above, which returns early when the record was already null: a fresh
    // row given a header first would otherwise keep the member skin from the constructor.
    switchSkin();
    auto header = data_.as<FriendsListHeader>();
    const Text label = header ? header->label : Text("");
    bool known = false;
    // Only a label with a declared state may become the current state; "offlineFriends" is one,
    // while an unknown label falls back to the base state but still has its text looked up.
    for (const auto& state : states()) known = known || state.name == label;
    setCurrentState(known ? label : Text(""));
    for (const auto& child : std::initializer_list<platform::DisplayObjectPtr>{image_, vip_, textLabel_, homeValue_})
        child->setVisible(false);
    header_->setVisible(true);
    header_->setText(header ? findText(texts::friends::BUNDLE, label) : Text(""));
    invalidateDisplayList();
}

void FriendsItem::showMember() {
    auto record = friendProfileData();
    if (!record) return;
    // Undoes what the header path hid and showed, as the row may have been a header before.
    header_->setVisible(false);
    for (const auto& child : std::initializer_list<platform::DisplayObjectPtr>{image_, vip_, textLabel_, homeValue_})
        child->setVisible(true);
    image_->setProfileId(static_cast<uint32_t>(record->profileId()));
    auto profile = record->baseProfileInfo();
    // Until the profile is there the row shows an empty name, the status "NONE" and a home value
    // of 0.
    textLabel_->setText(profile ? profile->name() : Text(""));
    vip_->setVipStatus(profile && profile->vipStatus() ? profile->vipStatus()->val() : Text("NONE"));
    homeValue_->setValue(profile ? profile->homeValue() : 0);
    invalidateDisplayList();
}

void FriendsItem::clicked() {
    auto record = friendProfileData();
    if (!record) return;
    auto profile = record->baseProfileInfo();
    // The name slot stays null while the profile is missing, so receivers must allow for that; the
    // id is present in either case.
    auto args = makeArray({Value(record->profileId()), profile ? Value(profile->name()) : Value(), Value()});
    dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(SHOW_PROFILE), Value(args), true));
}

void FriendsItem::homeValueClicked() {
    auto record = friendProfileData();
    if (!record) return;
    dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(OPEN_STAGE_VIEW), Value(record->profileId()), true));
}

void FriendsItem::updateDisplayList(double w, double h) {
    platform::Canvas::updateDisplayList(w, h);
    // In a row 34 high the 30 high picture sits at y = 2.
    const double middle = (h - PICTURE_SIZE) / 2;
    image_->move(GAP, middle);
    vip_->move(GAP * 2 + PICTURE_SIZE + 2, (h - vip_->height()) / 2);
    // The name starts after picture and badge. With a badge 16 wide that is 12 + 30 + 2 + 16 = 60.
    const double nameX = GAP * 3 + PICTURE_SIZE + 2 + vip_->width();
    const double homeWidth = homeValue_->measuredWidth();
    homeValue_->setActualSize(homeWidth, homeValue_->measuredHeight());
    homeValue_->move(w - homeWidth - GAP, (h - homeValue_->measuredHeight()) / 2);
    // The name gets what is left between badge and home value. For w = 300, nameX = 60 and a home
    // value 50 wide, this is 300 - 60 - 50 - 8 = 182: the name ends at 242, one gap before the
    // home value at 246. In a very narrow row the width stops at 0 instead of going negative.
    textLabel_->setActualSize(std::max(0.0, w - nameX - homeWidth - GAP * 2), textLabel_->measuredHeight());
    textLabel_->move(nameX, (h - textLabel_->measuredHeight()) / 2);
    // The header spans the row less a gap at both ends; it can overlap the other parts because
    // they are hidden whenever it shows.
    header_->setActualSize(w - GAP * 2, header_->measuredHeight());
    header_->move(GAP, (h - header_->measuredHeight()) / 2);
}

}  // namespace kalvo
