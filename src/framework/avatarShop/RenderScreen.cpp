#include "framework/avatarShop/RenderScreen.h"

#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/IMyProfileInfoExtended.h"
#include "domain/profile/VipMembership.h"
#include "framework/creatorAvatar/view/LoadingBar.h"
#include "platform/display/MouseEvent.h"
#include "platform/log/Log.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "runtime/context/Contexts.h"
#include "uikit/view/controls/LocaleText.h"
#include "uikit/view/controls/VipTeaserTextPMP.h"

namespace kalvo {

namespace {

constexpr EnglishText kEnglish[] = {
    {"shopAvatar", "renderScreenHeadline", "Your new outfit is a big hit!"},
    {"shopAvatar", "calculationText", "Participate in the style contest (starting from level 10)!"},
    {"shopPet", "renderScreenHeadline", "Your Pet looks great!"},
    {"shopPet", "calculationText", "A Pet on your side is a great way to meet new people!"},
    {"shop", "renderScreenVipTeaser1", "VIPs wear the exclusive VIP collection"},
    {"shop", "renderScreenVipTeaser2", "VIPs get more coins every day"},
    {"shop", "renderScreenVipTeaser3", "VIPs collect more fame points"},
    {"shop", "renderScreenVipTeaser4", "VIPs have more room for their items"},
    {"shop", "renderScreenVipTeaser5", "VIPs save more styles"},
    {"shop", "renderScreenVipTeaser6", "VIPs shine with the VIP mark"},
    {"shop", "renderScreenVipTeaser7", "VIPs meet more people"},
    {"shop", "renderScreenVipButton", "Become VIP"},
};

constexpr double kLandscapeWidth = 422;
constexpr double kPortraitWidth = 594;
constexpr double kPortraitBottomMargin = 90;
constexpr double kLandscapeTop = 5;
constexpr double kLeft = 3;

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.module.shopAvatar.RenderScreen");
}

}  // namespace

RenderScreen::RenderScreen() {
    setHeight(HEIGHT);
}
RenderScreen::~RenderScreen() = default;

void RenderScreen::setAvatarRenderProgress(int percent) {
    if (percent == avatarRenderProgress_) return;
    const int old = avatarRenderProgress_;
    avatarRenderProgress_ = percent;
    if (progressBar_) progressBar_->setProgress(percent);
    dispatchPropertyChange(Text("avatarRenderProgress"), Value(old), Value(percent));
}

void RenderScreen::setPetName(Text name) {
    if (name == petName_) return;
    const Text old = petName_;
    petName_ = std::move(name);
    dispatchPropertyChange(Text("petName"), Value(old), Value(petName_));
}

void RenderScreen::setBundle(Text bundle) {
    if (bundle == bundle_) return;
    const Text old = bundle_;
    bundle_ = std::move(bundle);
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

void RenderScreen::setPortrait(bool value) {
    portrait_ = value;
    placeHorizontally();
    placeVertically();
}

void RenderScreen::placeHorizontally() {
    if (!fullscreenWidth_) return;
    UIComponent::setX(kLeft);
    setWidth(portrait_ ? kPortraitWidth : kLandscapeWidth + (*fullscreenWidth_ - kLandscapeWidth) / 2);
}

void RenderScreen::placeVertically() {
    if (!fullscreenHeight_) return;
    UIComponent::setY(portrait_ ? *fullscreenHeight_ - HEIGHT - kPortraitBottomMargin : kLandscapeTop);
}

void RenderScreen::readVipStatus() {
    try {
        auto user = IUserHost::Stub(Contexts::get(contexts::User)).authUser();
        auto profile = user ? std::dynamic_pointer_cast<IMyProfileInfoExtended>(user->profile()) : nullptr;
        auto base = profile ? profile->baseProfileInfo() : nullptr;
        isVip_ = base && VipMembership::isVip(base->vipStatus());
    } catch (const std::exception& e) {
        // Without the own profile the teaser shows: it only offers the VIP dialog.
        logger().debug("no own profile for the VIP teaser: {0}", {Value(Text(e.what()))});
    }
}

void RenderScreen::createChildren() {
    BorderContainer::createChildren();
    readVipStatus();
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
    for (int i = 1; i <= TEASER_LINES; ++i) {
        auto line = std::make_shared<VipTeaserTextPMP>();
        line->setText(localeText("shop", "renderScreenVipTeaser" + std::to_string(i), {}, kEnglish));
        vipTeaser_->addChild(line);
    }
    vipButton_ = std::make_shared<platform::Button>();
    vipButton_->setName(Text("vipButton"));
    vipButton_->setLabel(localeText("shop", "renderScreenVipButton", {}, kEnglish));
    vipTeaser_->addChild(vipButton_);
    vipTeaser_->setVisible(!isVip_);
    vipTeaser_->setIncludeInLayout(!isVip_);
    column->addChild(vipTeaser_);
    listeners_.push_back(vipButton_->addEventListener(Text(platform::MouseEvent::CLICK), [](platform::Event&) {
        Contexts::resolve({Text(contexts::PremiumMembership)}, [](const std::vector<Value>& proxies) {
            if (auto proxy = proxies.empty() ? nullptr : proxies.front().as<CallProxy>())
                proxy->as<IPremiumMembership>().openPremiumMembershipDialog();
        });
    }));
    showTexts();
}

void RenderScreen::commitProperties() {
    BorderContainer::commitProperties();
    showTexts();
}

void RenderScreen::showTexts() {
    if (!headline_) return;
    headline_->setText(localeText(bundle_.view(), "renderScreenHeadline", {}, kEnglish));
    text_->setText(localeText(bundle_.view(), "calculationText", {}, kEnglish));
}

}  // namespace kalvo
