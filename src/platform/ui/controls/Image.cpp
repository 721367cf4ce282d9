/*
 * Resolves a source value to one display object, keeps that object as a child, and scales and
 * places it at layout. setSource() leads to load(), which drops the previous subscriptions and
 * content before it shows anything new; loader events then arrive at loaded() or failed(). The
 * shown object is changed through show() alone, which keeps content_ and the child list in step
 * and asks for a new layout.
 */
#include "platform/ui/controls/Image.h"

#include <cmath>

#include "platform/net/URLRequest.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ClassObject.h"
#include "platform/value/Runtime.h"

namespace kalvo::platform {

Image::Image() = default;
Image::~Image() {
    // A download this image started ends with it; a loader it was given is the giver's.
    if (loader_ && !source_.as<Loader>()) loader_->close();
}

void Image::setSource(const Value& source) {
    if (strictEquals(source, source_)) return;
    source_ = source;
    load();
}

void Image::load() {
    // The old subscriptions go first, so that a late event of the former loader does not reach
    // this image.
    complete_.reset();
    ioError_.reset();
    securityError_.reset();
    if (loader_ && !source_.as<Loader>()) loader_->unload();
    loader_.reset();
    broken_ = false;
    show(nullptr);

    if (auto given = source_.as<Loader>()) {
        loader_ = given;
        watch(given);
        show(given);
        // A loader that finished before it was given sends no further "complete" for that load, so
        // it is handled here at once.
        if (given->content() && !given->isLoading()) loaded();
        return;
    }
    if (source_.isText() && !source_.asText().empty()) {
        Runtime* rt = Runtime::currentOrNull();
        // A name the runtime knows as a class wins over a URL; without a runtime any such text is
        // taken as a URL.
        if (!rt || !rt->classes().findClass(source_.asText().view())) {
            loadUrl(source_.asText().str());
            return;
        }
    }
    show(createDisplayObject(source_));
}

LoaderPtr Image::makeLoader() {
    return std::make_shared<Loader>();
}

void Image::loadUrl(const std::string& url) {
    loader_ = makeLoader();
    // Listening starts before load(), so an event sent during that call is not missed.
    watch(loader_);
    show(loader_);
    loader_->load(URLRequest(url), loaderContext_);
}

void Image::watch(const LoaderPtr& loader) {
    auto& info = *loader->contentLoaderInfo();
    auto self = weakOf(this);
    complete_ = info.addEventListener(
        Text("complete"), [this](Event&) { loaded(); }, self);
    ioError_ = info.addEventListener(
        Text(IO_ERROR), [this](Event& e) { failed(e); }, self);
    securityError_ = info.addEventListener(
        Text(SECURITY_ERROR), [this](Event& e) { failed(e); }, self);
}

void Image::loaded() {
    invalidateSize();
    invalidateDisplayList();
    dispatchEvent(std::make_shared<Event>(Text(COMPLETE)));
}

void Image::failed(Event& e) {
    broken_ = true;
    show(createDisplayObject(getStyle("brokenImageSkin")));
    // The loader's own event, sent again from here.
    auto again = e.clone();
    dispatchEvent(again);
}

void Image::show(DisplayObjectPtr content) {
    if (content == content_) return;
    // The old object may have been moved to another parent meanwhile, so it is removed only while
    // it is still a child of this one.
    if (content_ && content_->parentRaw() == this) removeChild(content_);
    content_ = std::move(content);
    if (content_) addChild(content_);
    invalidateSize();
    invalidateDisplayList();
}

void Image::styleChanged(const Text& name) {
    UIComponent::styleChanged(name);
    if (broken_ && (name.empty() || name == "brokenImageSkin")) show(createDisplayObject(getStyle("brokenImageSkin")));
}

void Image::setScaleContent(bool v) {
    scaleContent_ = v;
    invalidateDisplayList();
}

void Image::setMaintainAspectRatio(bool v) {
    maintainAspectRatio_ = v;
    invalidateDisplayList();
}

double Image::contentWidth() const {
    // Bounds are taken in the content's own space, so the scale set by the last layout does not
    // feed into the next.
    return content_ ? content_->getBounds(content_.get()).width : 0;
}

double Image::contentHeight() const {
    return content_ ? content_->getBounds(content_.get()).height : 0;
}

void Image::measure() {
    setMeasuredWidth(contentWidth());
    setMeasuredHeight(contentHeight());
    setMeasuredMinWidth(0);
    setMeasuredMinHeight(0);
}

void Image::updateDisplayList(double w, double h) {
    if (!content_) return;
    double cw = contentWidth(), ch = contentHeight();
    Rectangle own = content_->getBounds(content_.get());
    double sx = 1, sy = 1;
    // Content of 200 by 100 in a component of 100 by 100 gets the factors 0.5 and 1; keeping the
    // proportions takes 0.5 for both. Content without width or height stays at 1, which avoids a
    // division by zero.
    if (scaleContent_ && cw > 0 && ch > 0) {
        sx = w / cw;
        sy = h / ch;
        if (maintainAspectRatio_) sx = sy = std::min(sx, sy);
    }
    content_->setScaleX(sx);
    content_->setScaleY(sy);
    // The content's top left at the component's, wherever its own origin is.
    content_->setX(-own.x * sx);
    content_->setY(-own.y * sy);
}

}  // namespace kalvo::platform
