#include "framework/games/view/GameStatusOverlayBase.h"

#include <cmath>
#include <utility>

#include "platform/display/BitmapFilter.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "texts/Texts.gen.h"

namespace kalvo {

GameStatusOverlayBase::GameStatusOverlayBase(double width)
    : width_(width), offset_(static_cast<int>(std::trunc((width - TEXT_WIDTH) * 0.5))) {
    setWidth(width);
    setPercentHeight(100);
    setStyleName(Text("blackBackgroundWithAlphaDialog"));
}

GameStatusOverlayBase::~GameStatusOverlayBase() {
    if (tween_) tween_->kill();
}

void GameStatusOverlayBase::setResourceBundleName(const Text& bundle) {
    bundle_ = bundle;
    textChanged_ = true;
    invalidateProperties();
}

void GameStatusOverlayBase::setResourceName(const Text& key) {
    key_ = key;
    textChanged_ = true;
    invalidateProperties();
}

void GameStatusOverlayBase::createChildren() {
    Canvas::createChildren();
    text_ = std::make_shared<PatchedText>();
    text_->setName(Text("statusText"));
    text_->setWidth(TEXT_WIDTH);
    text_->setStyleName(Text("whiteFont18Bold"));
    text_->setStyle(Text("textAlign"), Value(Text("center")));
    text_->setSelectable(false);
    text_->setMouseEnabled(false);
    platform::GlowFilter glow;
    glow.color = 0x000000;
    glow.blurX = 2;
    glow.blurY = 2;
    text_->setFilters({glow});
    // Just beyond the right edge until the slide-in.
    text_->setX(width_ + offset_);
    addChild(text_);
}

void GameStatusOverlayBase::commitProperties() {
    Canvas::commitProperties();
    if (textChanged_) {
        textChanged_ = false;
        text_->setText(texts::resources().getString(bundle_, key_));
    }
    if (!slideStarted_) {
        slideStarted_ = true;
        slideIn();
    }
}

void GameStatusOverlayBase::updateDisplayList(double w, double h) {
    Canvas::updateDisplayList(w, h);
    const double textHeight = text_->getExplicitOrMeasuredHeight();
    text_->setY(std::round((h - textHeight) / 2));
}

void GameStatusOverlayBase::slideIn() {
    slidingIn_ = true;
    text_->setX(width_ + offset_);
    TweenOptions options;
    options.onComplete = weakly(this, &GameStatusOverlayBase::slideInEnded);
    tween_ = Tweens::current().to(text_, SLIDE_SECONDS, {{Text("x"), static_cast<double>(offset_)}}, options);
}

void GameStatusOverlayBase::slideInEnded() {
    slidingIn_ = false;
    // The slide-out starts from the frame after: a tween started while the engine completes
    // another is not run.
    if (std::exchange(removalRequested_, false)) callLater(weakly(this, &GameStatusOverlayBase::slideOut));
}

void GameStatusOverlayBase::removeFromParent() {
    if (!slideStarted_) {
        // Not shown yet (its slide-in waits for the first property pass): it goes at once, and no
        // slide-in follows. A slide-out started now would be cut short by that slide-in, and the
        // overlay would stay over the game.
        if (auto holder = parent()) {
            slideStarted_ = true;
            holder->removeChild(std::static_pointer_cast<GameStatusOverlayBase>(shared_from_this()));
        }
        return;
    }
    if (slidingIn_) {
        removalRequested_ = true;
        return;
    }
    if (!parent() || slidingOut_) return;
    slideOut();
}

void GameStatusOverlayBase::slideOut() {
    if (!parent() || slidingOut_) return;
    slidingOut_ = true;
    TweenOptions options;
    options.onComplete = platform::weakly(this, [](GameStatusOverlayBase* self) {
        if (auto holder = self->parent()) holder->removeChild(self);
    });
    tween_ = Tweens::current().to(text_, SLIDE_SECONDS, {{Text("x"), offset_ - width_}}, options);
}

}  // namespace kalvo
