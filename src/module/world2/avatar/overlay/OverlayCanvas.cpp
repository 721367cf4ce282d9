/*
 * Shows an icon whose hover state opens a tooltip through the shared tooltip manager. Text reaches
 * the tooltip from two sources, a locale resource or a plain string, and both end in setOverInfo,
 * which stores it for the next time the tooltip opens. The icon's picture takes another path: it
 * waits behind a flag until the display list is updated. The listeners capture this, so their
 * subscriptions are members and go with the object.
 */
#include "module/world2/avatar/overlay/OverlayCanvas.h"

#include "module/world2/World2.texts.h"
#include "platform/display/MouseEvent.h"
#include "platform/events/Event.h"
#include "platform/ui/ToolTipManager.h"
#include "uikit/view/images/QueuedImage.h"

namespace kalvo {

OverlayCanvas::OverlayCanvas() {
    move(0, 0);
    setWidth(WIDTH);
    setHeight(HEIGHT);
    setStyle(Text("backgroundAlpha"), Value(0));
    setStyle(Text("borderStyle"), Value(Text("none")));
    // The listeners belong to this object: the raw this in them never outlives it.
    added_ = addEventListener(Text(Event::ADDED), [this](Event& e) {
        // An ADDED event whose target is a child, such as the icon, must not close the tooltip.
        if (e.target() != this) return;
        setShowInfo(false);
        invalidateDisplayList();
    });
    locale_ = texts::resources().addEventListener(Text(platform::ResourceManager::CHANGE),
                                                  [this](Event&) { localeChanged(); });
}

// The tooltip is made by the manager and is not a child, so it has to be destroyed explicitly.
OverlayCanvas::~OverlayCanvas() {
    destroyToolTip();
}

void OverlayCanvas::createChildren() {
    BasicOverlayContainer::createChildren();
    // A second call would otherwise add another icon and another pair of listeners.
    if (overlayImage_) return;
    overlayImage_ = std::make_shared<ResourceImage>();
    overlayImage_->setName(Text("overlayImage"));
    overlayImage_->move(0, 0);
    overlayImage_->setWidth(ICON_SIZE);
    overlayImage_->setHeight(ICON_SIZE);
    iconListeners_.push_back(overlayImage_->addEventListener(Text(MouseEvent::MOUSE_OVER), [this](Event&) {
        setShowInfo(true);
        invalidateDisplayList();
    }));
    iconListeners_.push_back(
        overlayImage_->addEventListener(Text(MouseEvent::MOUSE_OUT), [this](Event&) { setShowInfo(false); }));
    addChild(overlayImage_);
}

void OverlayCanvas::setResourceAndParameters(const Text& bundle, const Text& resource,
                                             std::optional<std::vector<Value>> parameters) {
    resource_ = resource;
    bundle_ = bundle;
    // An empty vector counts as given and clears the stored parameters; nullopt keeps them.
    if (parameters) parameters_ = std::move(*parameters);
    setOverInfo(texts::resources().getString(bundle_, resource_, parameters_));
}

void OverlayCanvas::setText(const Text& text) {
    BasicOverlayContainer::setText(text);
    setOverInfo(text);
}

void OverlayCanvas::localeChanged() {
    // Without both names there is no locale text to fetch, so a plain text stays as it is.
    if (resource_.empty() || bundle_.empty()) return;
    setOverInfo(texts::resources().getString(bundle_, resource_, parameters_));
}

void OverlayCanvas::setOverInfo(const Text& text) {
    // An equal text raises no property change.
    if (text == overInfo_) return;
    const Text old = overInfo_;
    overInfo_ = text;
    dispatchPropertyChange(Text("overInfo"), Value(old), Value(overInfo_));
}

void OverlayCanvas::setShowInfo(bool show) {
    showInfo_ = show;
    // Destroying first keeps it to one tooltip, even when true is set twice in a row.
    destroyToolTip();
    if (!show) return;
    // A canvas whose corner is at global (100, 40) gets its tooltip at (130, 40).
    const Point corner = localToGlobal({0, 0});
    toolTip_ = platform::ToolTipManager::getInstance().createToolTip(overInfo_, corner.x + TOOLTIP_OFFSET_X, corner.y,
                                                                     Text(), this);
}

void OverlayCanvas::destroyToolTip() {
    if (!toolTip_) return;
    // The member is emptied before the manager is called, so a nested call returns at the check
    // above.
    auto tip = std::move(toolTip_);
    toolTip_.reset();
    platform::ToolTipManager::getInstance().destroyToolTip(tip);
}

void OverlayCanvas::updateDisplayList(double w, double h) {
    BasicOverlayContainer::updateDisplayList(w, h);
    // The flag stays set while there is no icon, so a source given early is applied once the icon
    // exists.
    if (imageSourceChanged && overlayImage_) {
        overlayImage_->setSource(imageSource());
        imageSourceChanged = false;
    }
}

void OverlayCanvas::dispose() {
    added_.reset();
    locale_.reset();
    parameters_.clear();
    destroyToolTip();
    if (overlayImage_) {
        iconListeners_.clear();
        overlayImage_->setSource(Value());
        overlayImage_.reset();
    }
    removeAllChildren();
}

}  // namespace kalvo
