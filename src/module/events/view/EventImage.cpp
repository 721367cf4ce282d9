/*
 * Draws the built-in calendar sheet and shows an event's picture in an image control. A new
 * request clears the old picture, then shows the sheet, a URL already known, or nothing until the
 * reference reports one. That report ends the watch and fills the source.
 */
#include "module/events/view/EventImage.h"

#include <algorithm>

#include "core/builder/PathBuilder.h"
#include "core/or/ResourceRefImpl.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ClassObject.h"

namespace kalvo {

BrokenEventImage::BrokenEventImage() {
    auto& g = graphics();
    g.beginFill(GROUND_COLOR);
    g.drawRect(0, 0, SIZE, SIZE);
    g.endFill();
    g.beginFill(SHEET_COLOR);
    g.drawRect(20, 22, 60, 58);
    g.endFill();
    g.beginFill(HEAD_COLOR);
    g.drawRect(20, 22, 60, 14);
    g.endFill();
}

EventImage::EventImage() {
    setScaleContent(true);
    setMaintainAspectRatio(true);
}

EventImage::~EventImage() = default;

void EventImage::clear() {
    publicUrlWatch_ = {};
    pending_.reset();
    placeholder_ = false;
    setSource(Value::null());
}

void EventImage::showEvent(int32_t eventId, const Value& pictureVersion) {
    // Dropping the earlier watch first keeps a late URL of the previous event from replacing this
    // picture.
    clear();
    auto reference = PathBuilder::buildEventImageReference(eventId, pictureVersion);
    if (!reference->injectedClass().empty()) {
        placeholder_ = true;
        setSource(classValue(BrokenEventImage::classInfoStatic()));
        return;
    }
    if (const Text& url = reference->publicUrl(); !url.empty()) {
        setSource(Value(url));
        return;
    }
    // Listening starts before resolve(), so a URL that arrives during that call is not missed.
    pending_ = reference;
    publicUrlWatch_ = reference->addEventListener(Text("publicUrlChanged"),
                                                  weakly(platform::weakOf(this), &EventImage::onPublicUrlChanged));
    reference->resolve();
}

void EventImage::updateDisplayList(double w, double h) {
    platform::Image::updateDisplayList(w, h);
    // Scaled to fit, the picture stands in the middle of the box.
    const auto& shown = content();
    if (!shown) return;
    const double cw = contentWidth() * shown->scaleX(), ch = contentHeight() * shown->scaleY();
    // A picture 120 wide in a box of 200 moves right by 40; a wider one is not shifted.
    shown->setX(shown->x() + std::max(0.0, (w - cw) / 2));
    shown->setY(shown->y() + std::max(0.0, (h - ch) / 2));
}

void EventImage::onPublicUrlChanged() {
    if (!pending_) return;
    // The URL is copied out before the reference is released; an empty one leaves the image blank.
    const Text url = pending_->publicUrl();
    publicUrlWatch_ = {};
    pending_.reset();
    setSource(url.empty() ? Value::null() : Value(url));
}

}  // namespace kalvo
