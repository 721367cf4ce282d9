/*
 * Shows a progress bar in two ways: one component takes the bar's area as its own size, the other
 * fills itself with colour and centres the bar. Both make the bar in createChildren and check for
 * null before using it elsewhere.
 */
#include "module/guimanager/view/PreloaderViews.h"

#include "platform/ui/containers/ClassInfoFor.h"

namespace kalvo {

PreloaderProgressBarUiComponent::PreloaderProgressBarUiComponent() {
    setName(Text("preloaderProgressBar"));
}

void PreloaderProgressBarUiComponent::createChildren() {
    bar_ = PreloaderProgressBar::create();
    addChild(bar_);
}

void PreloaderProgressBarUiComponent::measure() {
    setMeasuredWidth(bar_ ? bar_->areaWidth : 0);
    setMeasuredHeight(bar_ ? bar_->areaHeight : 0);
}

KalvoSPreloader::KalvoSPreloader() {
    setName(Text("startupPreloader"));
}

void KalvoSPreloader::createChildren() {
    bar_ = PreloaderProgressBar::create();
    addChild(bar_);
}

void KalvoSPreloader::updateDisplayList(double w, double h) {
    graphics().clear();
    graphics().beginFill(background());
    graphics().drawRect(0, 0, w, h);
    graphics().endFill();
    // With w 400 and areaWidth 100, x is 150; a bar wider than w gets a negative x.
    if (bar_) bar_->moveTo((w - bar_->areaWidth) / 2, (h - bar_->areaHeight) / 2);
}

ClientHeader::ClientHeader() {
    setName(Text("clientHeader"));
}

void ClientHeader::measure() {
    setMeasuredWidth(0);
    setMeasuredHeight(HEIGHT);
}

}  // namespace kalvo
