/*
 * Three display parts for the contest: a hint with an arrow and text, a burst clip played on
 * demand, and a dark cover with a spinner. Their children are made in the constructors, attached
 * in createChildren and sized or placed in updateDisplayList. The hint and the burst take their
 * clips from registered art and go on without them when there is none. The hint also reads its
 * text again when the resources change.
 */
#include "module/avatarContest/view/CarouselParts.h"

#include "module/avatarContest/AvatarContest.texts.h"
#include "module/avatarContest/view/ContestArt.h"
#include "platform/display/BitmapFilter.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Runtime.h"
#include "uikit/view/images/KitArt.h"
#include "uikit/view/images/Preloader.h"

namespace kalvo {

namespace {

namespace contest = texts::avatarContest;

// Null means no runtime, art that is not registered, or art that is not a movie clip. The callers
// keep the null and test for it at each use.
std::shared_ptr<platform::MovieClip> clipOf(const char* name) {
    Runtime* rt = Runtime::currentOrNull();
    if (!rt || contestArt(name).isNull()) return nullptr;
    return std::dynamic_pointer_cast<platform::MovieClip>(createKitArt(rt->classes(), name));
}

}  // namespace

// --- hint

AvatarStyleVoteTeaser::AvatarStyleVoteTeaser() {
    setName(Text("avatarStyleVoteTeaser"));
    label_ = std::make_shared<platform::Label>();
    label_->setName(Text("voteMarkerText"));
    label_->setStyleName(Text("yellowFont24Bold"));
    label_->setSelectable(false);
    // A dark glow round the letters.
    label_->setFilters({DropShadowFilter{.distance = 0, .blurX = 5, .blurY = 5, .strength = 10}});
    arrow_ = clipOf(YellowArrowAnimation::NAME);
    readText();
}

void AvatarStyleVoteTeaser::readText() {
    label_->setText(contest::VoteMarkerText());
}

void AvatarStyleVoteTeaser::createChildren() {
    platform::UIComponent::createChildren();
    // Bound weakly, because the resource manager is shared and should not keep a discarded hint
    // alive.
    localeListener_ =
        texts::resources().addEventListener(Text(platform::ResourceManager::CHANGE),
                                            platform::weakly(platform::weakOf(this), &AvatarStyleVoteTeaser::readText));
    // The arrow goes in first, so the text stays readable where the two overlap.
    if (arrow_) addChild(arrow_);
    addChild(label_);
}

void AvatarStyleVoteTeaser::measure() {
    setMeasuredWidth(WIDTH);
    setMeasuredHeight(HEIGHT);
}

void AvatarStyleVoteTeaser::updateDisplayList(double, double h) {
    if (arrow_) {
        // The clip turns about its own origin, which is set on the hint's lower left corner.
        arrow_->setRotation(ARROW_ROTATION);
        arrow_->setX(0);
        arrow_->setY(h);
    }
    label_->move(TEXT_X, TEXT_Y);
    // Only the width is fixed: the text spans x 125 to 270 within the hint's 285, and its height
    // follows the label.
    label_->setActualSize(TEXT_WIDTH, label_->getExplicitOrMeasuredHeight());
}

// --- burst

BurstAnimatonContainer::BurstAnimatonContainer() {
    setName(Text("burstAnimation"));
    // Both are needed: the first covers the container, the second the clip inside it. Otherwise
    // the burst would take clicks meant for what lies beneath.
    setMouseEnabled(false);
    setMouseChildren(false);
    clip_ = clipOf(BurstAnimation::NAME);
}

void BurstAnimatonContainer::playBurst() {
    // A call during play jumps back to frame 2 and starts over; without a clip it does nothing.
    if (clip_) clip_->gotoAndPlay(2);
}

void BurstAnimatonContainer::createChildren() {
    platform::UIComponent::createChildren();
    if (clip_) addChild(clip_);
}

void BurstAnimatonContainer::measure() {
    setMeasuredWidth(WIDTH);
    setMeasuredHeight(HEIGHT);
}

void BurstAnimatonContainer::updateDisplayList(double w, double h) {
    if (!clip_) return;
    // Each axis is scaled on its own against the clip's natural size, so the clip fills the area
    // even if its proportions change.
    clip_->setScaleX(w / BurstAnimation::WIDTH);
    clip_->setScaleY(h / BurstAnimation::HEIGHT);
}

// --- loading cover

PreloaderBlend::PreloaderBlend() {
    setName(Text("preloaderBlend"));
    setStyle(Text("borderStyle"), Value(Text("none")));
    setStyle(Text("backgroundColor"), Value(static_cast<double>(COLOR)));
    setStyle(Text("backgroundAlpha"), Value(ALPHA));
    spinner_ = std::make_shared<Preloader>();
}

void PreloaderBlend::createChildren() {
    // The base class goes first, so the spinner is added above whatever it creates.
    BackgroundContainer::createChildren();
    addChild(spinner_);
}

void PreloaderBlend::measure() {
    // The base measures first, and its result is then raised to the spinner's size where smaller:
    // a base width of 0 with a spinner of 40 gives 40.
    BackgroundContainer::measure();
    const double sw = spinner_->getExplicitOrMeasuredWidth(), sh = spinner_->getExplicitOrMeasuredHeight();
    setMeasuredMinWidth(sw);
    setMeasuredMinHeight(sh);
    setMeasuredWidth(std::max(measuredWidth(), sw));
    setMeasuredHeight(std::max(measuredHeight(), sh));
}

void PreloaderBlend::updateDisplayList(double w, double h) {
    BackgroundContainer::updateDisplayList(w, h);
    const double sw = spinner_->getExplicitOrMeasuredWidth(), sh = spinner_->getExplicitOrMeasuredHeight();
    spinner_->setActualSize(sw, sh);
    // Centred by its own size: a spinner 40 wide on a cover 400 wide starts at 180. On a cover
    // smaller than the spinner the offset turns negative and it stays centred.
    spinner_->move((w - sw) / 2, (h - sh) / 2);
}

}  // namespace kalvo
