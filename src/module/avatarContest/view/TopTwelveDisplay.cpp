/*
 * Shows the best entries of a contest a page at a time, each in a slot with medal, place number,
 * profile picture, name, style picture and try-on button. The display maps page and slot to an
 * index in the list and passes entry and place to the slot, which applies them at its next commit.
 * A slot then looks up the entrant's profile, which may arrive later; a round counter ties a late
 * answer to the entry it was asked for. Clicks leave a slot as events carrying the current entry's
 * profile id.
 */
#include "module/avatarContest/view/TopTwelveDisplay.h"

#include <string>
#include <utility>

#include "core/avatar/AvatarViewUtils.h"
#include "core/features/FeatureHost.h"
#include "core/profile/ProfileHost.h"
#include "domain/Shared.gen.h"
#include "domain/content/References.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "module/avatarContest/AvatarContest.texts.h"
#include "module/avatarContest/events/AvatarContestEvents.h"
#include "module/avatarContest/view/ContestArt.h"
#include "module/avatarContest/view/SmallProfilePreview.h"
#include "platform/display/MouseEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Responder.h"
#include "runtime/events/KalvoVMEvent.h"
#include "uikit/view/controls/BackgroundContainer.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/LinkLabel.h"
#include "uikit/view/images/LazyQueuedImageBW.h"

namespace kalvo {

namespace {

namespace contest = texts::avatarContest;

constexpr double kMedalW = 48, kMedalH = 40, kBoxW = 168, kBoxH = 240, kPictureH = 150;

// An entry without a preview gives a default Text, which then goes through the same path check as
// a real address.
Text previewAddress(const AvatarContestEntry& entry) {
    return entry.preview() ? entry.preview()->publicUrl() : Text();
}

}  // namespace

// --- one place

TopTwelveStyle::TopTwelveStyle() {
    setName(Text("topTwelveStyle"));
    setWidth(WIDTH);
    setHeight(HEIGHT);
    medal_ = std::make_shared<platform::Image>();
    medal_->setName(Text("medal"));
    placeLabel_ = std::make_shared<platform::Label>();
    placeLabel_->setName(Text("placeLabel"));
    placeLabel_->setStyleName(Text("blackFont14Bold"));
    placeLabel_->setStyle(Text("textAlign"), Value(Text("center")));
    box_ = std::make_shared<BackgroundContainer>(Text("roundedWhiteBorder"));
    preview_ = std::make_shared<SmallProfilePreview>();
    name_ = std::make_shared<uikit::LinkLabel>();
    name_->setName(Text("winnerNickname"));
    picture_ = std::make_shared<LazyQueuedImageBW>();
    picture_->setName(Text("stylePicture"));
    picture_->setMaintainAspectRatio(true);
    picture_->setScaleContent(true);
    button_ = std::make_shared<uikit::Button>();
    button_->setName(Text("tryOnButton"));
    button_->setLabel(contest::TryOnButton());
    // Stays disabled until a commit finds both an entrant's name and an avatar configuration.
    button_->setEnabled(false);
    if (features::on(features::lessIsMoreUI)) {
        button_->setScaleX(LESS_IS_MORE_SCALE);
        button_->setScaleY(LESS_IS_MORE_SCALE);
    }
}

TopTwelveStyle::~TopTwelveStyle() = default;

// Places from 4 on share the ribbon, as does any number below 1.
const char* TopTwelveStyle::medalFor(int32_t place) {
    switch (place) {
        case 1:
            return "com.kalvo.uikit.assets::IconContestGold";
        case 2:
            return "com.kalvo.uikit.assets::IconContestSilver";
        case 3:
            return "com.kalvo.uikit.assets::IconContestBronze";
        default:
            return "com.kalvo.uikit.assets::IconContestRibbon";
    }
}

void TopTwelveStyle::setAvatarContestEntry(std::shared_ptr<AvatarContestEntry> entry) {
    // Compares the object, not its content: an entry changed in place and set again is not read
    // anew.
    if (entry == entry_) return;
    entry_ = std::move(entry);
    entryChanged_ = true;
    invalidateProperties();
}

void TopTwelveStyle::setPlaceReached(int32_t place) {
    if (place == placeReached_) return;
    placeReached_ = place;
    placeChanged_ = true;
    invalidateProperties();
}

void TopTwelveStyle::setWinnerNickname(Text name) {
    if (name == winnerNickname_) return;
    winnerNickname_ = std::move(name);
    nameChanged_ = true;
    invalidateProperties();
}

void TopTwelveStyle::createChildren() {
    platform::UIComponent::createChildren();
    // Children added later are drawn over earlier ones: the box lies behind everything, and the
    // place number comes after the medal so that it can be read on top of it.
    for (const platform::DisplayObjectPtr& child : std::initializer_list<platform::DisplayObjectPtr>{
             box_, medal_, placeLabel_, preview_, name_, picture_, button_})
        addChild(child);
    auto weak = platform::weakOf(this);
    listeners_.push_back(name_->addEventListener(
        Text(platform::MouseEvent::CLICK), platform::weakly(weak, [](TopTwelveStyle* self, platform::Event&) {
            // The entry is read at the time of the click, so this one listener serves whichever
            // entry the slot holds after paging.
            if (!self->entry_) return;
            self->dispatchEvent(
                std::make_shared<KalvoVMDataEvent>(Text("openProfile"), Value(self->entry_->profileId()), true));
        })));
    listeners_.push_back(button_->addEventListener(
        Text(platform::MouseEvent::CLICK), platform::weakly(weak, [](TopTwelveStyle* self, platform::Event&) {
            if (!self->entry_ || !self->button_->enabled()) return;
            self->dispatchEvent(std::make_shared<AvatarContestDirectPurchaseEvent>(
                Text(AvatarContestDirectPurchaseEvent::DO_DIRECT_PURCHASE), self->entry_->avatarConfigRef(),
                self->entry_->profileId(), true));
        })));
}

void TopTwelveStyle::applyEntrant() {
    // Each new entry gets its own round number, and a waiting lookup acts only while its number is
    // still current. If entry A waits with round 1 and entry B raises it to 2, A's profile can no
    // longer put its name beside B.
    const uint64_t round = ++entrantRound_;
    // The former entrant's name never stands beside a new entry.
    setWinnerNickname(Text(""));
    if (!entry_) return;
    const Text address = previewAddress(*entry_);
    const bool acceptable = AvatarViewUtils::isValidAvatarPath(address);
    // An address that fails the check is not loaded. Its replacement depends on the profile's sex,
    // so the picture's source changes only once the profile is there.
    picture_->setMakeBW(!acceptable);
    if (acceptable) picture_->setSource(address.isNull() ? Value::null() : Value(address));
    auto host = ProfileHost::getInstance();
    // Without a host or a profile the name stays empty, which also keeps the try-on button
    // disabled.
    if (!host) return;
    try {
        auto profile = host->getBaseProfileInfo(entry_->profileId(), true);
        if (!profile) return;
        setWinnerNickname(profile->name());
        if (!acceptable) {
            // A profile that states no sex still gets a replacement picture, chosen with UNKNOWN.
            const Text sex = profile->sex() ? profile->sex()->val() : Text("UNKNOWN");
            picture_->setSource(Value(AvatarViewUtils::getReplacementAvatarPreviewPath(sex.view())));
        }
    } catch (const ItemPendingError& pending) {
        // Taken when the profile arrives, unless the slot shows another entry by then.
        auto weak = platform::weakOf(this);
        ItemPendingError wait = pending;
        wait.addResponder(
            makeResponder(platform::weaklyGuarded(
                              weak, [round](TopTwelveStyle& s) { return s.entrantRound_ == round; },
                              [](TopTwelveStyle* self, const Value&) {
                                  {
                                      // The repeat belongs to the same round: 5 goes down to 4 and
                                      // applyEntrant raises it to 5 again. Without this step the
                                      // number would grow although the entry had not changed.
                                      --self->entrantRound_;
                                      self->applyEntrant();
                                  }
                              }),
                          platform::weaklyGuarded(
                              weak, [round](TopTwelveStyle& s) { return s.entrantRound_ == round; },
                              [](TopTwelveStyle* self, const Value&) { self->setWinnerNickname(Text("")); })));
    }
}

void TopTwelveStyle::commitProperties() {
    platform::UIComponent::commitProperties();
    // Must come before the name step: applyEntrant sets the nickname, and a profile already at
    // hand then reaches the label in this same commit. A name that arrives later asks for a commit
    // of its own.
    if (entryChanged_) {
        entryChanged_ = false;
        preview_->setProfileId(entry_ ? entry_->profileId() : 0);
        applyEntrant();
    }
    if (placeChanged_) {
        placeChanged_ = false;
        medal_->setSource(Value(Text(medalFor(placeReached_))));
        placeLabel_->setText(Text(std::to_string(placeReached_)));
    }
    if (nameChanged_) {
        nameChanged_ = false;
        name_->setText(winnerNickname_);
    }
    // Worked out at every commit, not under a flag, because it depends on both the name and the
    // entry. While a new entrant's profile is loading the name is empty and the button off.
    button_->setEnabled(!winnerNickname_.isNull() && !winnerNickname_.empty() && entry_ && entry_->avatarConfigRef());
}

void TopTwelveStyle::measure() {
    setMeasuredWidth(WIDTH);
    setMeasuredHeight(HEIGHT);
}

void TopTwelveStyle::updateDisplayList(double w, double h) {
    medal_->move((w - kMedalW) / 2, 5);
    medal_->setActualSize(kMedalW, kMedalH);
    // The label shares the medal's x and width and centres its text; its rows 9 to 29 lie within
    // the medal's 5 to 45, so the number stands on the medal.
    placeLabel_->move((w - kMedalW) / 2, 9);
    placeLabel_->setActualSize(kMedalW, 20);
    box_->move((w - kBoxW) / 2, 50);
    box_->setActualSize(kBoxW, kBoxH);
    preview_->move(7, 55);
    preview_->setActualSize(SmallProfilePreview::SIZE, SmallProfilePreview::SIZE);
    name_->move(45, 65);
    // Begins at 45, just past the preview's right edge at 7 + 32 = 39, and stops 5 short of the
    // slot's right edge.
    name_->setActualSize(w - 45 - 5, 18);
    // The picture spans y 100 to 250, inside the box's 50 to 290, and leaves the upper part of the
    // box to the preview and the name.
    picture_->move((w - kBoxW) / 2, 100);
    picture_->setActualSize(kBoxW, kPictureH);
    const double bw = button_->getExplicitOrMeasuredWidth(), bh = button_->getExplicitOrMeasuredHeight();
    const double scale = button_->scaleX();
    button_->setActualSize(bw, bh);
    // The actual size is unscaled, so the scale has to enter the position. A button 100 wide at
    // scale 0.8 covers 80, and in a slot 200 wide it would start at 60. Its lower edge ends 19
    // above the slot's.
    button_->move((w - bw * scale) / 2, h - 19 - bh * scale);
}

// --- the four places

TopTwelveDisplay::TopTwelveDisplay() {
    setName(Text("topTwelveDisplay"));
    // The slots exist from construction on, so a list can be filled in whether or not the children
    // have been added yet.
    for (auto& slot : slots_) slot = std::make_shared<TopTwelveStyle>();
    backward_ = std::make_shared<LazyImage>();
    backward_->setName(Text("backwardArrow"));
    forward_ = std::make_shared<LazyImage>();
    forward_->setName(Text("forwardArrow"));
    for (const auto& arrow : {backward_, forward_}) {
        arrow->setButtonMode(true);
        arrow->setUseHandCursor(true);
    }
    backward_->setVisible(false);
    forward_->setVisible(false);
}

TopTwelveDisplay::~TopTwelveDisplay() = default;

double TopTwelveDisplay::length() const {
    // A double on purpose for the paging sums: dividing it by SLOTS keeps the fraction that stands
    // for a partly filled last page.
    return data_ ? static_cast<double>(data_->size()) : 0;
}

void TopTwelveDisplay::setBestOfContestData(std::shared_ptr<Entries> data) {
    data_ = std::move(data);
    fillPending_ = true;
    // There is no check for the same list: setting it again also returns to the first page and
    // fills the slots anew.
    currentPage_ = 0;
    invalidateProperties();
    // The event carries empty old and new values; a listener has to read the list from the
    // display.
    dispatchPropertyChange(Text("bestOfContestData"), Value(), Value());
}

void TopTwelveDisplay::createChildren() {
    platform::UIComponent::createChildren();
    for (const auto& slot : slots_) addChild(slot);
    backward_->setSource(contestArt("IconContestArrow"));
    forward_->setSource(contestArt("IconContestArrow"));
    backward_->setRotation(180);
    addChild(backward_);
    addChild(forward_);
    backward_->setVisible(false);
    forward_->setVisible(length() > SLOTS);
    auto weak = platform::weakOf(this);
    listeners_.push_back(
        backward_->addEventListener(Text(platform::MouseEvent::CLICK), weakly(weak, &TopTwelveDisplay::pageBackward)));
    listeners_.push_back(
        forward_->addEventListener(Text(platform::MouseEvent::CLICK), weakly(weak, &TopTwelveDisplay::pageForward)));
}

void TopTwelveDisplay::commitProperties() {
    platform::UIComponent::commitProperties();
    if (!fillPending_) return;
    fillPending_ = false;
    // With no list the places keep what they show.
    if (data_) fillSlots();
    // A click between setting the list and this commit may already have turned the page; the
    // arrows that click set are then left alone.
    if (currentPage_ == 0) {
        backward_->setVisible(false);
        forward_->setVisible(length() > SLOTS);
    }
}

void TopTwelveDisplay::fillSlots() {
    for (int32_t k = 0; k < SLOTS; ++k) {
        // With four slots, page 2 and k = 1 give index 9, shown as place 10.
        const int32_t index = currentPage_ * SLOTS + k;
        const auto& slot = slots_[static_cast<std::size_t>(k)];
        const bool present = data_ && index < static_cast<int32_t>(data_->size());
        slot->setVisible(present);
        // A slot past the end of the list is only hidden and keeps its former entry. If that entry
        // is set again later, the setter sees no change and starts no new lookup.
        if (!present) continue;
        slot->setAvatarContestEntry((*data_)[static_cast<std::size_t>(index)]);
        slot->setPlaceReached(index + 1);
    }
}

void TopTwelveDisplay::pageForward() {
    if (!data_) return;
    ++currentPage_;
    // With four slots and 10 entries the limit is 10 / 4 - 1 = 1.5: page 1 still shows the arrow,
    // page 2 with the last two entries hides it. Whole-number division would give 1 and make those
    // two unreachable.
    forward_->setVisible(!(currentPage_ >= length() / SLOTS - 1));
    backward_->setVisible(currentPage_ > 0);
    fillSlots();
}

void TopTwelveDisplay::pageBackward() {
    // Keeps the page from going below 0, which would give fillSlots negative indexes.
    if (!data_ || currentPage_ <= 0) return;
    --currentPage_;
    backward_->setVisible(currentPage_ > 0);
    forward_->setVisible(currentPage_ < length() / SLOTS);
    fillSlots();
}

void TopTwelveDisplay::measure() {
    // The forward arrow is the rightmost part, so its right edge sets the width.
    setMeasuredWidth(FORWARD_X + ARROW_SIZE);
    setMeasuredHeight(TopTwelveStyle::HEIGHT);
}

void TopTwelveDisplay::updateDisplayList(double, double) {
    for (std::size_t k = 0; k < slots_.size(); ++k) {
        // The positions are fixed, so the size handed in is not used and a wider display does not
        // spread the slots.
        slots_[k]->move(SLOT_X[k], 0);
        slots_[k]->setActualSize(TopTwelveStyle::WIDTH, TopTwelveStyle::HEIGHT);
    }
    // Turned by 180 degrees about its corner: placed by its far corner so it covers 0 to 24.
    backward_->move(ARROW_SIZE, ARROW_Y + ARROW_SIZE);
    backward_->setActualSize(ARROW_SIZE, ARROW_SIZE);
    forward_->move(FORWARD_X, ARROW_Y);
    forward_->setActualSize(ARROW_SIZE, ARROW_SIZE);
}

}  // namespace kalvo
