/*
 * Decides whether a received reward came from a chance entry of a descriptor, and animates the box
 * such a reward is shown in. generateRandomRewardInfo writes the reward in the descriptor's own
 * notation, undoing a happy hour's factor, and compares it with the random entries; the chance of
 * the match gives a colour. RandomRewardBox uses a colour for its band. Its opening is a chain of
 * three tween steps, open, iconShown, iconUp, with iconDown as the end, each started by the
 * completion of the one before.
 */
#include "module/world2/hlo/view/RandomReward.h"

#include <optional>
#include <string>
#include <vector>

#include "module/world2/hlo/happyHour/HappyHourImpl.h"
#include "platform/ui/tweens/Tween.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "platform/value/Runtime.h"
#include "uikit/view/images/RandomRewardBoxArt.h"

namespace kalvo {

// The limits are inclusive and tested from the highest down, so the order matters: 25 gives
// "blue", 24.9 gives "green" and 0.5 gives "red".
Text RandomRewardInfo::color() const {
    // NaN fails every comparison and so ends as "red".
    if (percent_ >= 50) return Text("gray");
    if (percent_ >= 25) return Text("blue");
    if (percent_ >= 10) return Text("green");
    if (percent_ >= 1) return Text("yellow");
    return Text("red");
}

namespace {

// Ties a message type to the way its reward is written in a descriptor. The prefix must match the
// descriptor's spelling exactly, colon included, because the finished text is compared as a whole.
struct RewardKind {
    std::string_view messageType;
    // The happy hour that multiplies this reward: empty for none, "fi:" is followed by the sku.
    std::string_view happyHourKind;
    std::string_view prefix;  // the reward text before the amount
};

constexpr std::string_view kFi = HappyHourImpl::KIND_FI;

const RewardKind kKinds[] = {
    {"com.kalvo.service.room.message.EnergyChangedMessage", HappyHourImpl::KIND_BOOSTS, "fi:energy:"},
    {"com.kalvo.service.room.message.FamePointsChangedMessage", HappyHourImpl::KIND_FAMEPOINTS, "famepoints:"},
    {"com.kalvo.service.room.message.SocialPointsChangedMessage", HappyHourImpl::KIND_SOCIALPOINTS, "socialpoints:"},
    {"com.kalvo.service.room.message.FunctionalItemIncrementedMessage", kFi, "fi:"},
    {"com.kalvo.service.room.message.HomeValueChangedMessage", HappyHourImpl::KIND_HOMEVALUE, "homevalue:"},
    {"com.kalvo.service.room.message.DimesBalanceChangedMessage", HappyHourImpl::KIND_DIMES, "dimes:"},
    {"com.kalvo.service.room.message.TransientBalanceChanged", {}, "coins:"},
    {"com.kalvo.service.room.message.HelpInfoChangedMessage", "fi:helps", "fi:helps:"},
    {"com.kalvo.service.notification.UserNotificationMessage", {}, "sku:"},
};

constexpr std::string_view kFunctionalItem = "com.kalvo.service.room.message.FunctionalItemIncrementedMessage";
constexpr std::string_view kNotification = "com.kalvo.service.notification.UserNotificationMessage";

// The reward as a descriptor writes it, or none for a message type that is no reward.
std::optional<std::string> rewardText(IHappyHours* happyHours, std::string_view messageType, uint32_t amount,
                                      std::string_view sku) {
    for (const RewardKind& kind : kKinds) {
        if (kind.messageType != messageType) continue;
        std::string text(kind.prefix);
        // A notification's reward is named by its sku alone; the amount plays no part.
        if (messageType == kNotification) return text + std::string(sku);
        if (messageType == kFunctionalItem) text += std::string(sku) + ":";
        uint32_t counted = amount;
        if (!kind.happyHourKind.empty() && happyHours) {
            std::string hhKind(kind.happyHourKind);
            if (kind.happyHourKind == kFi) hhKind += std::string(sku);
            // The message carries the multiplied amount while the descriptor holds the plain one:
            // 200 energy under a factor of 2 becomes "fi:energy:100". Fractions are rounded down,
            // and a factor of 0 or less leaves the amount as it is, which also avoids dividing by
            // zero.
            if (auto hh = happyHours->getHappyHour(Text(hhKind)); hh && hh->factor() > 0)
                counted = static_cast<uint32_t>(std::floor(amount / hh->factor()));
        }
        return text + std::to_string(counted);
    }
    return std::nullopt;
}

// Splits at each colon and keeps empty fields, so there is always at least one:
// "rr:5%:fi:energy:100" gives "rr", "5%", "fi", "energy" and "100".
std::vector<std::string> fields(const std::string& entry) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at = entry.find(':'); at != std::string::npos; at = entry.find(':', from)) {
        parts.push_back(entry.substr(from, at - from));
        from = at + 1;
    }
    parts.push_back(entry.substr(from));
    return parts;
}

bool isRandomEntry(const std::string& entry) {
    return entry.size() >= 3 && (entry[0] == 'r' || entry[0] == 'R') && (entry[1] == 'r' || entry[1] == 'R') &&
           entry[2] == ':';
}

}  // namespace

// Walks the numbered entries and returns the first match. For "rr:5%:fi:energy:100" and 100 energy
// without a happy hour, the fields after the chance join to "fi:energy:100", which equals the
// reward's text; the chance "5%" loses its sign and becomes 5, a "yellow" reward.
RandomRewardInfo generateRandomRewardInfo(const Object* rewards, IHappyHours* happyHours, std::string_view messageType,
                                          uint32_t amount, std::string_view sku) {
    if (!rewards) return RandomRewardInfo(false);
    const auto text = rewardText(happyHours, messageType, amount, sku);
    if (!text) return RandomRewardInfo(false);
    for (int n = 1;; ++n) {
        const Value* v = rewards->members().find("server.reward" + std::to_string(n));
        // Numbering has to be without gaps: with reward1 and reward3 alone, reward3 is not looked
        // at.
        if (!v || v->isNullish()) break;
        const std::string entry = platform::coerceText(*v).str();
        if (entry.empty()) break;
        // Other entries are passed over without ending the search, unlike an empty one.
        if (!isRandomEntry(entry)) continue;
        const auto parts = fields(entry);
        if (parts.size() < 3) continue;
        // The reward is every field after the chance, exactly as the reward's own text.
        std::string reward = parts[2];
        for (std::size_t i = 3; i < parts.size(); ++i) reward += ":" + parts[i];
        if (reward != *text) continue;
        std::string chance = parts[1];
        if (auto at = chance.find('%'); at != std::string::npos) chance.erase(at, 1);
        return RandomRewardInfo(true, platform::toNumber(Value(Text(chance))));
    }
    return RandomRewardInfo(false);
}

// --- RandomRewardBox

RandomRewardBox::RandomRewardBox(Key, DisplayObjectPtr icon, Text color)
    : icon_(std::move(icon)), color_(std::move(color)) {}

std::shared_ptr<RandomRewardBox> RandomRewardBox::create(DisplayObjectPtr icon, Text color) {
    // The children are added once a shared_ptr owns the box, which is not yet so inside the
    // constructor. Key is private, so outside code has to come through create.
    auto box = std::make_shared<RandomRewardBox>(Key{}, std::move(icon), std::move(color));
    box->build();
    return box;
}

namespace {

// Any colour without a band of its own gets the gray one.
DisplayObjectPtr bandOf(const Text& color) {
    if (color == "blue") return std::make_shared<RandomRewardBoxFrontBlue>();
    if (color == "green") return std::make_shared<RandomRewardBoxFrontGreen>();
    if (color == "yellow") return std::make_shared<RandomRewardBoxFrontYellow>();
    if (color == "red") return std::make_shared<RandomRewardBoxFrontRed>();
    return std::make_shared<RandomRewardBoxFrontGray>();
}

}  // namespace

// Children are drawn in the order they are added: back, front, lid. open relies on this when it
// puts the icon at index 1, between back and front.
void RandomRewardBox::build() {
    back_ = std::make_shared<RandomRewardBoxBack>();
    back_->setX(1);
    back_->setY(0);
    addChild(back_);
    front_ = std::make_shared<Sprite>();
    front_->setX(1);
    front_->setY(11);
    addChild(front_);
    front_->addChild(std::make_shared<RandomRewardBoxFront>());
    band_ = bandOf(color_);
    band_->setY(13);
    front_->addChild(band_);
    lid_ = std::make_shared<RandomRewardBoxTop>();
    lid_->setX(0);
    lid_->setY(0);
    addChild(lid_);
}

void RandomRewardBox::open() {
    // opening_ is never reset, so the box opens once. Without an icon it stays closed and opened()
    // stays false.
    if (opening_ || !icon_) return;
    opening_ = true;
    const double iconWidth = icon_->width();
    // Centres the icon on the back: with the back at x 1 and 40 wide, an icon 20 wide lands at 11.
    // An icon that has no width yet gets a fixed place instead.
    icon_->setX(iconWidth > 0 ? back_->x() + (back_->width() - iconWidth) / 2 : 5);
    icon_->setY(5);
    icon_->setAlpha(0);
    icon_->setCacheAsBitmap(false);
    addChildAt(icon_, 1);
    auto& tweens = platform::Tweens::current();
    tweens.to(lid_, OPEN_STEP_SECONDS, {{"alpha", 0}, {"y", JUMP_Y}});
    tweens.to(icon_, OPEN_STEP_SECONDS, {{"alpha", 1}},
              {.onComplete = platform::weakly(this, &RandomRewardBox::iconShown)});
}

void RandomRewardBox::iconShown() {
    if (lid_) {
        // The lid's own tween lasts as long as the icon's, and may not have ended when this runs;
        // it is stopped before the lid is removed.
        platform::Tweens::current().killTweensOf(lid_.get());
        removeChild(lid_.get());
        lid_ = nullptr;
    }
    icon_->setCacheAsBitmap(true);
    platform::Tweens::current().to(icon_, OPEN_STEP_SECONDS, {{"y", JUMP_Y}},
                                   {.onComplete = platform::weakly(this, &RandomRewardBox::iconUp)});
}

void RandomRewardBox::iconUp() {
    auto& tweens = platform::Tweens::current();
    tweens.to(icon_, OPEN_STEP_SECONDS, {{"y", 0}}, {.onComplete = platform::weakly(this, &RandomRewardBox::iconDown)});
    // Behind the front again, so the icon drops back into the box while the box fades.
    setChildIndex(icon_, 1);
    tweens.to(back_, OPEN_STEP_SECONDS, {{"alpha", 0}});
    tweens.to(front_, OPEN_STEP_SECONDS, {{"alpha", 0}});
}

void RandomRewardBox::iconDown() {
    auto& tweens = platform::Tweens::current();
    // The cast gives both list elements the same type, which the braced list needs. The band needs
    // no removal of its own: it is a child of front_ and leaves with it.
    for (const DisplayObjectPtr& part : {back_, std::static_pointer_cast<DisplayObject>(front_)}) {
        if (!part) continue;
        tweens.killTweensOf(part.get());
        removeChild(part.get());
    }
    back_ = nullptr;
    front_ = nullptr;
    band_ = nullptr;
    opened_ = true;
}

}  // namespace kalvo
