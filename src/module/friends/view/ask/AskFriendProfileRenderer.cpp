/*
 * Draws one friend entry as a tile that can be picked, and a variant for friends in cool-down. The
 * constructors make the parts, createChildren() attaches them, setData() stores the entry and
 * calls show(), and updateDisplayList() places everything by hand. show() is virtual: the
 * cool-down tile lets the base fill in the entry and then overrides what differs. The selection
 * lives in the entry, not in the tile, so whoever holds the entries can read what was picked.
 */
#include "module/friends/view/ask/AskFriendProfileRenderer.h"

#include <string>

#include "domain/profile/BaseProfile.api.h"
#include "domain/profile/BaseProfile.gen.h"
#include "module/friends/Friends.texts.h"
#include "module/friends/model/AskFriendInfo.h"
#include "module/friends/view/ask/AskArt.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceManager.h"
#include "runtime/events/KalvoVMEvent.h"
#include "texts/Shared.texts.h"
#include "uikit/view/controls/BackgroundContainer.h"
#include "uikit/view/controls/CheckBox.h"
#include "uikit/view/images/ProfileImage.h"

namespace kalvo {

namespace {

constexpr double PICTURE_SIZE = 50;
constexpr double GAP = 6;

}  // namespace

// The parts exist from construction on, since show() writes to them without checks and setData()
// may come before createChildren().
AskFriendProfileRenderer::AskFriendProfileRenderer() {
    setWidth(WIDTH);
    setHeight(HEIGHT);
    setButtonMode(true);
    setUseHandCursor(true);
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    background_ = std::make_shared<BackgroundContainer>(Text(OFFLINE_SKIN));
    background_->setMouseEnabled(false);
    checkBox_ = std::make_shared<CheckBox>();
    checkBox_->setName(Text("checkBox"));
    // It only shows the entry's selection: the tile's own click toggles it.
    checkBox_->setMouseEnabled(false);
    image_ = std::make_shared<ProfileImage>();
    image_->setName(Text("profileImage"));
    image_->size = Text("M");
    image_->setWidth(PICTURE_SIZE);
    image_->setHeight(PICTURE_SIZE);
    name_ = std::make_shared<platform::Label>();
    name_->setName(Text("nameLabel"));
    info_ = std::make_shared<platform::Label>();
    info_->setName(Text("infoLabel"));
    for (const auto& label : {name_, info_}) {
        label->setStyle(Text("fontWeight"), Value(Text("bold")));
        label->setMouseEnabled(false);
    }
    buoy_ = std::make_shared<HelpBuoy>();
    buoy_->setName(Text("helpIcon"));
    buoy_->setVisible(false);
    clicks_.push_back(addEventListener(Text(platform::MouseEvent::CLICK), [this](platform::Event&) { clicked(); }));
}

AskFriendProfileRenderer::~AskFriendProfileRenderer() = default;

// The background's parent tells whether the parts were attached already, so a second call adds
// nothing. The order is the drawing order: the background goes first and lies under the rest.
void AskFriendProfileRenderer::createChildren() {
    platform::Canvas::createChildren();
    if (background_->parent()) return;
    for (const auto& child :
         std::initializer_list<platform::DisplayObjectPtr>{background_, checkBox_, image_, name_, info_, buoy_})
        addChild(child);
}

// data_ and entry_ change together or not at all, so the event sent by clicked() carries the same
// entry whose selection it flipped.
void AskFriendProfileRenderer::setData(const Value& item) {
    auto entry = item.as<AskFriendInfo>();
    if (!entry) return;
    data_ = item;
    entry_ = std::move(entry);
    show();
}

// An entry without a base profile gives a null text. A null or empty city is left out together
// with its comma, so age 25 and "MALE" alone read "25 years, male" with English texts.
Text AskFriendProfileRenderer::toolTipText(const AskFriendInfo& entry) {
    const auto& profile = entry.baseProfileInfo();
    if (!profile) return Text();
    std::string out;
    if (!profile->city().isNull() && !profile->city().view().empty()) out += profile->city().str() + ", ";
    out += std::to_string(profile->age()) + " " + texts::toolbar::years().str() + ", ";
    const Text sex = profile->sex() ? profile->sex()->val() : Text();
    out += (sex == "MALE"     ? texts::toolbar::male()
            : sex == "FEMALE" ? texts::toolbar::female()
                              : texts::toolbar::unknown())
               .str();
    return Text(out);
}

// Each property is written for both outcomes, not only when a condition holds, so nothing of an
// entry shown before stays behind, such as its buoy or its line.
void AskFriendProfileRenderer::show() {
    if (!entry_) return;
    setToolTip(toolTipText(*entry_));
    checkBox_->setSelected(entry_->selected);
    const auto& profile = entry_->baseProfileInfo();
    image_->setProfileId(entry_->profileId());
    name_->setText(profile ? profile->name() : Text(""));
    background_->setStyleName(Text(entry_->isOnline() ? ONLINE_SKIN : OFFLINE_SKIN));
    buoy_->setVisible(entry_->isHelpful);
    info_->setText(entry_->isHelpful ? texts::friends::friendIsHelpfulProfileLabel() : Text(""));
    invalidateDisplayList();
}

// This can also be called directly, so it checks mouseEnabled() itself; that check is what keeps a
// cool-down tile from being toggled. The entry is flipped before the event goes out, so listeners
// already read the new state.
void AskFriendProfileRenderer::clicked() {
    if (!entry_ || !mouseEnabled()) return;
    entry_->selected = !entry_->selected;
    checkBox_->setSelected(entry_->selected);
    dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(FRIEND_SELECTED), data_, true, true));
}

void AskFriendProfileRenderer::updateDisplayList(double w, double h) {
    platform::Canvas::updateDisplayList(w, h);
    background_->setActualSize(w, h);
    background_->move(0, 0);
    checkBox_->setActualSize(CheckBox::BOX_SIZE, CheckBox::BOX_SIZE);
    checkBox_->move(GAP, (h - CheckBox::BOX_SIZE) / 2);
    const double imageX = GAP * 2 + CheckBox::BOX_SIZE;
    image_->setActualSize(PICTURE_SIZE, PICTURE_SIZE);
    image_->move(imageX, (h - PICTURE_SIZE) / 2);
    const double textX = imageX + PICTURE_SIZE + GAP;
    // At the full width of 180 the texts end at 180 - 6 - 20 = 154, which keeps them clear of the
    // buoy at 180 - 20 - 2 = 158. A tile too narrow for that gets a width of 0 instead of a
    // negative one.
    const double textW = std::max(0.0, w - textX - GAP - HelpBuoy::SIZE);
    name_->setActualSize(textW, name_->measuredHeight());
    name_->move(textX, GAP);
    info_->setActualSize(textW, info_->measuredHeight());
    info_->move(textX, h / 2);
    buoy_->setX(w - HelpBuoy::SIZE - 2);
    buoy_->setY(2);
}

// --- the cool-down tile

AskCooldownFriendProfileRenderer::AskCooldownFriendProfileRenderer() {
    // The base constructor has already made the tile clickable and subscribed to its click, so the
    // settings below take that back.
    clock_ = std::make_shared<CooldownClock>();
    setButtonMode(false);
    setUseHandCursor(false);
    setMouseEnabled(false);
    setMouseChildren(false);
}

void AskCooldownFriendProfileRenderer::createChildren() {
    AskFriendProfileRenderer::createChildren();
    if (!clock_->parent()) addChild(clock_);
}

// The base has to run first: it sets the buoy and the line from isHelpful, and both are
// overwritten here. Done the other way round, a helpful friend in cool-down would show the buoy
// under the clock.
void AskCooldownFriendProfileRenderer::show() {
    AskFriendProfileRenderer::show();
    if (!entry_) return;
    checkBox_->setVisible(false);
    buoy_->setVisible(false);
    info_->setText(texts::friends::friendIsInCooldownProfileLabel);
}

void AskCooldownFriendProfileRenderer::updateDisplayList(double w, double h) {
    AskFriendProfileRenderer::updateDisplayList(w, h);
    // The clock takes the corner of the hidden buoy; both are 20 wide, so the space the base
    // layout keeps free beside the texts fits it too.
    clock_->setX(w - CooldownClock::SIZE - 2);
    clock_->setY(2);
}

}  // namespace kalvo
