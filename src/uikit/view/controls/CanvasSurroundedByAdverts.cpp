/*
 * Takes a strip of the canvas for the banner and leaves the rest to the base canvas. measure adds
 * the strip to the content's size and updateDisplayList cuts it off again; both must choose the
 * same side, so both ask bannerBeside. A changed setting marks size and layout as stale, and the
 * new arrangement appears at the next pass.
 */
#include "uikit/view/controls/CanvasSurroundedByAdverts.h"

#include <algorithm>

#include "core/features/FeatureHost.h"

namespace kalvo {

CanvasSurroundedByAdverts::CanvasSurroundedByAdverts() : banner_(std::make_shared<AdvertisementComponent>()) {}

CanvasSurroundedByAdverts::~CanvasSurroundedByAdverts() = default;

void CanvasSurroundedByAdverts::createChildren() {
    uikit::Canvas::createChildren();
    // In the chrome, above the content pane: content children never move it.
    if (banner_) rawChildren().DisplayObjectContainer::addChild(banner_);
}

bool CanvasSurroundedByAdverts::bannerBeside() const {
    return supportsLandscape_ && features::on(features::landscape);
}

void CanvasSurroundedByAdverts::setSupportsLandscape(bool v) {
    if (v == supportsLandscape_) return;
    supportsLandscape_ = v;
    invalidateSize();
    invalidateDisplayList();
}

void CanvasSurroundedByAdverts::setHideBanners(bool v) {
    if (v == hideBanners_) return;
    hideBanners_ = v;
    if (banner_) banner_->setVisible(!v);
    invalidateSize();
    invalidateDisplayList();
}

void CanvasSurroundedByAdverts::discard() {
    if (!banner_) return;
    banner_->dispose();
    // If the box is discarded before createChildren ran, the banner has no parent yet and there is
    // nothing to remove.
    if (banner_->parentRaw() == this) DisplayObjectContainer::removeChild(banner_);
    banner_.reset();
    invalidateSize();
    invalidateDisplayList();
}

void CanvasSurroundedByAdverts::measure() {
    uikit::Canvas::measure();
    if (!bannerShown()) return;
    if (bannerBeside()) {
        // The strip adds to one dimension and sets a minimum for the other: content of 600 x 50
        // measures 760 x 90 with the banner beside it and 600 x 140 with it below.
        setMeasuredWidth(measuredWidth() + BANNER_WIDTH);
        setMeasuredHeight(std::max(measuredHeight(), BANNER_HEIGHT));
    } else {
        setMeasuredWidth(std::max(measuredWidth(), BANNER_WIDTH));
        setMeasuredHeight(measuredHeight() + BANNER_HEIGHT);
    }
}

void CanvasSurroundedByAdverts::updateDisplayList(double w, double h) {
    if (!bannerShown()) {
        uikit::Canvas::updateDisplayList(w, h);
        return;
    }
    // The content, its background and scroll bars take what the banner leaves.
    if (bannerBeside()) {
        // In a canvas narrower than the banner the content shrinks to 0 and the banner gets the
        // full width, so neither size goes negative.
        const double contentW = std::max(0.0, w - BANNER_WIDTH);
        uikit::Canvas::updateDisplayList(contentW, h);
        banner_->setActualSize(w - contentW, h);
        banner_->move(contentW, 0);
    } else {
        const double contentH = std::max(0.0, h - BANNER_HEIGHT);
        uikit::Canvas::updateDisplayList(w, contentH);
        banner_->setActualSize(w, h - contentH);
        banner_->move(0, contentH);
    }
}

}  // namespace kalvo
