/*
 * Shows a headline, a text and a progress bar while a render runs, with a VIP teaser below for
 * users who are not VIPs. The setters store their values and announce changes of progress, pet
 * name and bundle, so they may be called before createChildren, which picks up the stored progress
 * and bundle. Texts follow the bundle through commitProperties and showTexts. Position and size
 * follow the full-screen sizes and the orientation, each axis on its own.
 */
#include "framework/avatarShop/view/RenderScreen.h"

#include <iterator>
#include <string>

#include "framework/avatarShop/AvatarShop.texts.h"
#include "framework/creatorAvatar/view/LoadingBar.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/WeakSelf.h"
#include "uikit/view/controls/LocaleText.h"
#include "uikit/view/controls/VipTeaserTextPMP.h"

namespace kalvo {

namespace {

// The lines that tell what VIPs get, top to bottom.
constexpr texts::TextRef<0> kVipTeasers[] = {
    texts::shop::renderScreenVipTeaser1, texts::shop::renderScreenVipTeaser2, texts::shop::renderScreenVipTeaser3,
    texts::shop::renderScreenVipTeaser4, texts::shop::renderScreenVipTeaser5, texts::shop::renderScreenVipTeaser6,
    texts::shop::renderScreenVipTeaser7,
};
// A teaser added to or taken from the list fails to compile until TEASER_LINES agrees.
static_assert(std::size(kVipTeasers) == RenderScreen::TEASER_LINES);

constexpr double kLandscapeWidth = 422;
constexpr double kPortraitWidth = 594;
constexpr double kPortraitBottomMargin = 90;
constexpr double kLandscapeTop = 5;
constexpr double kLeft = 3;

}  // namespace

RenderScreen::RenderScreen() {
    setHeight(HEIGHT);
}
RenderScreen::~RenderScreen() = default;

void RenderScreen::setAvatarRenderProgress(int percent) {
    if (percent == avatarRenderProgress_) return;
    const int old = avatarRenderProgress_;
    avatarRenderProgress_ = percent;
    // Before createChildren there is no bar; the stored percentage is handed to it when it is
    // made.
    if (progressBar_) progressBar_->setProgress(percent);
    dispatchPropertyChange(Text("avatarRenderProgress"), Value(old), Value(percent));
}

void RenderScreen::setPetName(Text name) {
    if (name == petName_) return;
    const Text old = petName_;
    petName_ = std::move(name);
    // No label here uses the name, so the change is only announced and no commit is requested.
    dispatchPropertyChange(Text("petName"), Value(old), Value(petName_));
}

void RenderScreen::setBundle(Text bundle) {
    if (bundle == bundle_) return;
    const Text old = bundle_;
    bundle_ = std::move(bundle);
    // The labels are not touched here: the commit requested by this call looks up their texts in
    // the new bundle.
    invalidateProperties();
    dispatchPropertyChange(Text("bundle"), Value(old), Value(bundle_));
}

void RenderScreen::setFullscreenWidth(double w) {
    fullscreenWidth_ = w;
    placeHorizontally();
}

void RenderScreen::setFullscreenHeight(double h) {
    fullscreenHeight_ = h;
    placeVertically();
}

// Orientation affects both axes, so both are placed again; an axis whose full-screen size is not
// yet known is skipped and placed when that size arrives.
void RenderScreen::setPortrait(bool value) {
    portrait_ = value;
    placeHorizontally();
    placeVertically();
}

void RenderScreen::placeHorizontally() {
    if (!fullscreenWidth_) return;
    // The qualified call goes straight to UIComponent's setter, past any override of setX;
    // placeVertically does the same for y.
    UIComponent::setX(kLeft);
    // Landscape takes the base width plus half of what the screen has beyond it: a screen 1022
    // wide gives 422 + 600 / 2 = 722. Portrait has a fixed width whatever the screen.
    setWidth(portrait_ ? kPortraitWidth : kLandscapeWidth + (*fullscreenWidth_ - kLandscapeWidth) / 2);
}

void RenderScreen::placeVertically() {
    if (!fullscreenHeight_) return;
    // In portrait the screen sits at the bottom, its lower edge 90 above the end of the
    // full-screen height; in landscape it stays near the top.
    UIComponent::setY(portrait_ ? *fullscreenHeight_ - HEIGHT - kPortraitBottomMargin : kLandscapeTop);
}

void RenderScreen::createChildren() {
    BorderContainer::createChildren();
    // Read once, when the children are made; a later change of status does not alter the teaser.
    // Without the service the user counts as no VIP and sees it.
    isVip_ = services_.ownVipStatus && services_.ownVipStatus();
    auto column = std::make_shared<platform::VBox>();
    column->setPercentWidth(100);
    addChild(column);
    headline_ = std::make_shared<platform::Label>();
    headline_->setName(Text("headline"));
    text_ = std::make_shared<platform::Label>();
    text_->setName(Text("calculationText"));
    progressBar_ = std::make_shared<LoadingBar>();
    progressBar_->setProgress(avatarRenderProgress_);
    column->addChild(headline_);
    column->addChild(text_);
    column->addChild(progressBar_);
    vipTeaser_ = std::make_shared<platform::VBox>();
    vipTeaser_->setName(Text("vipTeaser"));
    for (const auto& teaser : kVipTeasers) {
        auto line = std::make_shared<VipTeaserTextPMP>();
        line->setText(teaser());
        vipTeaser_->addChild(line);
    }
    vipButton_ = std::make_shared<platform::Button>();
    vipButton_->setName(Text("vipButton"));
    vipButton_->setLabel(texts::shop::renderScreenVipButton);
    vipTeaser_->addChild(vipButton_);
    vipTeaser_->setVisible(!isVip_);
    // Hiding alone would leave the teaser's space reserved in the column, so it is taken out of
    // the layout too.
    vipTeaser_->setIncludeInLayout(!isVip_);
    column->addChild(vipTeaser_);
    listeners_.push_back(
        vipButton_->addEventListener(Text(platform::MouseEvent::CLICK), weakly(this, [](RenderScreen* self) {
                                         // The service is looked up at the click, so it may be
                                         // supplied after the children were made; without it the
                                         // click does nothing.
                                         if (self->services_.openVipDialog) self->services_.openVipDialog();
                                     })));
    showTexts();
}

void RenderScreen::commitProperties() {
    BorderContainer::commitProperties();
    showTexts();
}

void RenderScreen::showTexts() {
    // A commit may come before the children exist. Both labels are made together in
    // createChildren, so checking one is enough.
    if (!headline_) return;
    headline_->setText(localeText(bundle_.view(), "renderScreenHeadline"));
    text_->setText(localeText(bundle_.view(), "calculationText"));
}

}  // namespace kalvo
