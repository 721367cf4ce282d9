/*
 * Progress is shown by the width of an inner container. Several setProgress calls before one
 * property commit cause a single width change and the last value wins; 40 fills 40 percent of the
 * bar.
 */
#include "framework/creatorAvatar/view/LoadingBar.h"

namespace kalvo {

LoadingBar::LoadingBar() : bar_(std::make_shared<platform::Container>()) {
    setStyleName(Text("progressBarGradientBG"));
    bar_->setStyleName(Text("progressBarGradientTop"));
    bar_->setPercentHeight(100);
    bar_->setPercentWidth(0);
}

void LoadingBar::createChildren() {
    Container::createChildren();
    addChild(bar_);
}

void LoadingBar::setProgress(int percent) {
    progress_ = percent;
    progressChanged_ = true;
    invalidateProperties();
}

void LoadingBar::commitProperties() {
    Container::commitProperties();
    if (!progressChanged_) return;
    progressChanged_ = false;
    bar_->setPercentWidth(progress_);
}

}  // namespace kalvo
