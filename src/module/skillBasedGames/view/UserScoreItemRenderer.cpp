/*
 * Draws one score tile and answers the pointer on it. setData sorts the item into placeholder, own
 * entry or another user's entry, and these flags then steer the colours, the badge, the button
 * mode and what pointing and clicking do. For a real entry it also asks ProfileHost for the
 * profile, which may come at once or later through a responder. The host is held weakly, so the
 * code locks it before use and does without it when it is gone.
 */
#include "module/skillBasedGames/view/UserScoreItemRenderer.h"

#include <cmath>

#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "core/features/FeatureHost.h"
#include "core/profile/ProfileHost.h"
#include "domain/Shared.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "module/skillBasedGames/SkillBasedGames.texts.h"
#include "module/skillBasedGames/view/IUserScoreHost.h"
#include "module/skillBasedGames/view/InviteGraphic55x55.h"
#include "platform/display/Graphics.h"
#include "platform/display/MouseEvent.h"
#include "platform/log/Log.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/PerRuntime.h"
#include "platform/value/Responder.h"
#include "texts/Texts.gen.h"
#include "uikit/bubbles/IBubble.h"
#include "uikit/view/images/ProfileImage.h"

namespace kalvo {

namespace {

struct SharedFlags {
    bool fbConnectAvailable = false;
};

// Kept per runtime instead of in a plain static, so the tiles of one runtime share the flag.
SharedFlags& flags() {
    return platform::perRuntime<SharedFlags>();
}

bool inviting() {
    return features::on(features::featureInviteToKalvo);
}

}  // namespace

// Later shapes cover earlier ones, so the full square comes first, then the figure, then the plus
// sign, whose two bars share the centre (42, 21).
InviteGraphic55x55::InviteGraphic55x55() {
    auto& g = graphics();
    g.beginFill(0x5DAA2E);
    g.drawRect(0, 0, SIZE, SIZE);
    g.endFill();
    g.beginFill(0xDFF2D0);
    g.drawCircle(24, 19, 9);
    g.drawRoundRect(11, 30, 26, 20, 10, 10);
    g.endFill();
    g.beginFill(0xFFFFFF);
    g.drawRect(40, 14, 4, 14);
    g.drawRect(35, 19, 14, 4);
    g.endFill();
}

bool UserScoreItemRenderer::isFBConnectAvailable() {
    return flags().fbConnectAvailable;
}

void UserScoreItemRenderer::setIsFBConnectAvailable(bool v) {
    flags().fbConnectAvailable = v;
}

UserScoreItemRenderer::UserScoreItemRenderer(std::weak_ptr<IUserScoreHost> host)
    : host_(std::move(host)),
      profileImage_(std::make_shared<ProfileImage>()),
      badge_(std::make_shared<platform::Label>()),
      line_(std::make_shared<platform::Label>()) {
    // The labels and the picture take no mouse events, so the tile itself is the target. The hand
    // cursor shows only in button mode, which setData switches for each item.
    setMouseChildren(false);
    setUseHandCursor(true);
}

UserScoreItemRenderer::~UserScoreItemRenderer() = default;

uint32_t UserScoreItemRenderer::ownProfileId() const {
    auto host = host_.lock();
    auto user = host ? host->ownUser() : nullptr;
    return user ? static_cast<uint32_t>(user->profileId()) : 0;
}

std::shared_ptr<UserScore> UserScoreItemRenderer::entry() const {
    return data_.as<UserScore>();
}

Text UserScoreItemRenderer::scoreText() const {
    auto e = entry();
    return e && !isDummy_ ? platform::toDisplayText(Value(static_cast<double>(e->score()))) : Text("");
}

// data_ has to be set first, as entry() reads it, and isDummy_ before the labels, as scoreText()
// tests it. Dropping the old profile keeps pointed() from naming the former user while a new
// lookup is pending.
void UserScoreItemRenderer::setData(const Value& item) {
    data_ = item;
    auto e = entry();
    // Both values must be 0 for a placeholder: id 7 with score 0 is still a real tile. An item
    // that is no UserScore counts as a placeholder too.
    isDummy_ = !e || (e->profileId() == 0 && e->score() == 0);
    isOwn_ = e && !isDummy_ && e->profileId() == ownProfileId();
    profile_ = nullptr;
    if (isDummy_) {
        setButtonMode(inviting());
        profileImage_->setBroken(&InviteGraphic55x55::classInfoStatic());
        profileImage_->setProfileInfo(nullptr);
    } else {
        setButtonMode(!isOwn_);
        profileImage_->setBroken(&BrokenProfileImage::classInfoStatic());
        lookUp(e->profileId());
    }
    badge_->setText(isDummy_ ? Text("+") : Text(isOwn_ ? "*" : ""));
    line_->setText(scoreText());
    invalidateDisplayList();
}

// A profile at hand is shown within this call; otherwise ItemPendingError is thrown and the
// responder shows it later. If the fetch fails, pointed() has nothing to show, but clicked() still
// works because it takes the id from the entry.
void UserScoreItemRenderer::lookUp(uint32_t profileId) {
    auto host = ProfileHost::getInstance();
    if (!host) return;
    try {
        showProfile(host->getBaseProfileInfo(static_cast<int32_t>(profileId), true));
    } catch (const ItemPendingError& pending) {
        // Shown when it arrives, if the tile still shows the same entry.
        const Value key = data_;
        // The pending request does not keep the tile alive. If the tile goes from user 7 to user 9
        // meanwhile, data_ no longer equals the key and the late answer for 7 is dropped.
        auto weak = platform::weakOf(this);
        ItemPendingError wait = pending;
        wait.addResponder(
            makeResponder(platform::weaklyGuarded(
                              weak, [key](UserScoreItemRenderer& self) { return strictEquals(self.data_, key); },
                              [](UserScoreItemRenderer* self, const Value& result) {
                                  self->showProfile(platform::resultOf(result).as<IBaseProfileInfo>());
                              }),
                          [](const Value&) { platform::trace(Text("a score tile's profile could not be fetched")); }));
    }
}

void UserScoreItemRenderer::showProfile(const std::shared_ptr<IBaseProfileInfo>& info) {
    profile_ = info;
    if (info) profileImage_->setProfileInfo(info);
}

void UserScoreItemRenderer::removeBubble() {
    if (!bubble_) return;
    auto host = host_.lock();
    if (auto bubbles = host ? host->bubbleManager() : std::nullopt) bubbles->removeBubble(bubble_);
    bubble_ = nullptr;
}

void UserScoreItemRenderer::pointed() {
    if (isOwn_) return;
    if (isDummy_ ? !inviting() : !profile_) return;
    // A second roll over without a roll out between would otherwise overwrite bubble_ and leave
    // the first bubble open.
    removeBubble();
    auto& resources = texts::resources();
    Text text;
    if (isDummy_) {
        text = texts::skillBasedGames::gameEntryHighscoreButtonInvite(resources);
    } else {
        const bool male = profile_->sex() && profile_->sex()->val().view() == "MALE";
        const Text sex = resources.getString(Text(texts::toolbar::BUNDLE), Text(male ? "male" : "female"));
        text = texts::skillBasedGames::gameEntryHighscoreButtonOtherTooltip(
            resources, Value(profile_->name()), Value(sex), Value(static_cast<double>(profile_->age())));
    }
    auto label = std::make_shared<platform::Label>();
    label->setStyleName(Text("blackFont"));
    label->setText(text);
    auto host = host_.lock();
    auto bubbles = host ? host->bubbleManager() : std::nullopt;
    if (!bubbles) return;
    bubble_ = bubbles->createBubble(std::static_pointer_cast<platform::DisplayObjectContainer>(shared_from_this()),
                                    Text("auto"), Value(std::static_pointer_cast<Object>(label)));
}

void UserScoreItemRenderer::left() {
    removeBubble();
}

// Button mode only affects the cursor, so the conditions are tested again here.
void UserScoreItemRenderer::clicked() {
    if (isDummy_) {
        if (!inviting()) return;
        if (auto host = host_.lock()) host->inviteFriends();
        return;
    }
    if (isOwn_) return;
    auto e = entry();
    if (auto host = host_.lock(); host && e) host->showProfile(static_cast<int32_t>(e->profileId()));
}

// Fills the list once, so a repeated createChildren() does not register the handlers twice.
void UserScoreItemRenderer::listen() {
    if (!listening_.empty()) return;
    const auto weak = platform::weakOf(this);
    listening_.push_back(
        addEventListener(Text(platform::MouseEvent::ROLL_OVER), weakly(weak, &UserScoreItemRenderer::pointed)));
    listening_.push_back(
        addEventListener(Text(platform::MouseEvent::ROLL_OUT), weakly(weak, &UserScoreItemRenderer::left)));
    listening_.push_back(
        addEventListener(Text(platform::MouseEvent::CLICK), weakly(weak, &UserScoreItemRenderer::clicked)));
}

void UserScoreItemRenderer::createChildren() {
    UIComponent::createChildren();
    listen();
    // A parent on the picture marks the children as added. The picture goes in first so that the
    // badge and the score lie above it.
    if (profileImage_->parent()) return;
    addChild(profileImage_);
    badge_->setStyleName(Text("whiteFont16Bold"));
    badge_->setSelectable(false);
    badge_->setRotation(-10);
    addChild(badge_);
    line_->setStyleName(Text("whiteFont16Bold"));
    line_->setSelectable(false);
    line_->setStyle(Text("textAlign"), Value(Text("center")));
    addChild(line_);
}

void UserScoreItemRenderer::measure() {
    UIComponent::measure();
    setMeasuredWidth(WIDTH);
    setMeasuredHeight(HEIGHT);
}

void UserScoreItemRenderer::updateDisplayList(double w, double h) {
    UIComponent::updateDisplayList(w, h);
    auto& g = graphics();
    g.clear();
    g.lineStyle(1, isOwn_ ? 0xFFD200 : 0x2C5C8A);
    g.beginFill(isDummy_ ? 0x2F6E2A : 0x2F63A0);
    g.drawRoundRect(0.5, 0.5, w - 1, h - 1, 6, 6);
    g.endFill();
    // Ends the outline, so the badge circle below is drawn without one.
    g.lineStyle();
    profileImage_->setActualSize(PICTURE_SIZE, PICTURE_SIZE);
    // At 75 x 95 the picture lands at x (75 - 55) / 2 = 10 and y 47.5 - 5 - 27.5 = 15. It ends at
    // y 70, just above the score line at 95 - 24 = 71.
    profileImage_->move(std::round((w - PICTURE_SIZE) / 2), std::round(h / 2 - 5 - PICTURE_SIZE / 2));
    // The badge circle at the top right corner.
    g.beginFill(0x3FA535);
    g.drawCircle(w - 12, 12, 12);
    g.endFill();
    badge_->setActualSize(24, 22);
    badge_->move(w - 22, 1);
    line_->setActualSize(w, 22);
    line_->move(0, h - 24);
}

}  // namespace kalvo
