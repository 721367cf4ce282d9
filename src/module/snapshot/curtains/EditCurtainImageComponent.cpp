/*
 * Lets the user choose the scale mode of one curtain while a preview shows the result. Setters
 * only store values and mark the properties as stale; commitProperties() passes them to the
 * headline, preview and combo box. In the other direction, a combo box change runs through
 * modeChanged() to chooseMode(), which announces the change and writes the mode to the shared
 * curtain object. The back button only sends an event; closing the editor is left to whoever
 * listens.
 */
#include "module/snapshot/curtains/EditCurtainImageComponent.h"

#include "module/snapshot/Snapshot.texts.h"
#include "module/snapshot/curtains/CurtainImageComponent.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/RichTextControls.h"
#include "platform/util/WeakSelf.h"
#include "texts/Shared.texts.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/LocaleText.h"

namespace kalvo::snapshot {

EditCurtainImageComponent::EditCurtainImageComponent() {
    setPercentWidth(100);
    setPercentHeight(100);
}

EditCurtainImageComponent::~EditCurtainImageComponent() = default;

void EditCurtainImageComponent::createChildren() {
    headline_ = std::make_shared<platform::Label>();
    addChild(headline_);
    previewArea_ = std::make_shared<platform::UIComponent>();
    addChild(previewArea_);
    preview_ = std::make_shared<CurtainImageComponent>();
    previewArea_->addChild(preview_);
    modeLabel_ = std::make_shared<platform::Label>();
    modeLabel_->setText(texts::snapshot::scaleModeLabel);
    addChild(modeLabel_);
    combo_ = std::make_shared<platform::ComboBox>();
    combo_->setEditable(false);
    ValueList labels;
    // The labels follow the order of MODES, so a combo box index is also an index into MODES.
    // chooseMode() and commitProperties() both depend on that.
    for (const char* mode : MODES) {
        const std::string key = std::string("curtainImageScaleMode_") + mode;
        labels.push_back(Value(findText(texts::snapshot::BUNDLE, Text(key))));
    }
    combo_->setDataProvider(std::make_shared<ArrayCollection>(std::move(labels)));
    addChild(combo_);
    back_ = std::make_shared<uikit::Button>();
    back_->setLabel(texts::toolbar::generalBack);
    addChild(back_);
    // The parts' subscriptions are stored in this component, so their handlers hold it weakly to
    // avoid a cycle.
    auto weak = weakOf(this);
    partListeners_.push_back(
        combo_->addEventListener(Text("change"), weakly(weak, &EditCurtainImageComponent::modeChanged)));
    partListeners_.push_back(
        back_->addEventListener(Text(platform::MouseEvent::CLICK), weakly(weak, &EditCurtainImageComponent::goBack)));
}

void EditCurtainImageComponent::modeChanged() {
    chooseMode(combo_->selectedIndex());
}

void EditCurtainImageComponent::goBack() {
    dispatchEvent(std::make_shared<platform::Event>(Text("back")));
}

void EditCurtainImageComponent::setType(const Text& type) {
    type_ = type;
    invalidateProperties();
}

void EditCurtainImageComponent::setImg(CurtainImagePtr img) {
    img_ = std::move(img);
    invalidateProperties();
}

void EditCurtainImageComponent::commitProperties() {
    // The setters can run before the parts exist; their values wait in type_ and img_.
    if (!headline_) return;
    const std::string key = "editCurtainHeadline_" + type_.str();
    headline_->setText(findText(texts::snapshot::BUNDLE, Text(key)));
    preview_->setImg(img_);
    // The combo box opens on the curtain's own mode.
    int index = -1;
    // Without a curtain, or with a mode that is not in MODES, the index stays -1 and nothing is
    // selected. A curtain in zoom mode gives 1.
    for (std::size_t i = 0; img_ && i < MODES.size(); ++i)
        if (img_->scaleMode().view() == MODES[i]) index = static_cast<int>(i);
    combo_->setSelectedIndex(index);
}

void EditCurtainImageComponent::chooseMode(int index) {
    // An index of -1, meaning no selection, is ignored here.
    if (!img_ || index < 0 || index >= static_cast<int>(MODES.size())) return;
    // Sent before the mode is set, so listeners still see the old mode on the curtain. It bubbles,
    // so ancestors can hear it.
    dispatchEvent(std::make_shared<platform::Event>(Text(PICTURE_CHANGED), true));
    img_->setScaleMode(Text(MODES[static_cast<std::size_t>(index)]));
}

void EditCurtainImageComponent::updateDisplayList(double w, double h) {
    headline_->setActualSize(w, HEADLINE_HEIGHT);
    headline_->move(0, 0);
    // At a height of 400 the preview gets 400 - 24 - 34 = 342. Below 58 the difference would be
    // negative, so it is held at 0.
    const double previewHeight = std::max(0.0, h - HEADLINE_HEIGHT - BAR_HEIGHT);
    previewArea_->setActualSize(w, previewHeight);
    previewArea_->move(0, HEADLINE_HEIGHT);
    preview_->setActualSize(w, previewHeight);
    // Centres the 24 pixel high label and combo box in the 34 pixel bar, with 5 pixels above and
    // below.
    const double barTop = h - BAR_HEIGHT + 5;
    modeLabel_->setActualSize(90, 24);
    modeLabel_->move(10, barTop);
    combo_->setActualSize(COMBO_WIDTH, 24);
    combo_->move(105, barTop);
    // The button widens for long labels. Its size has to be set before the move, which uses the
    // width to keep 10 pixels free on the right.
    back_->setActualSize(std::max(uikit::Button::MIN_WIDTH, back_->getExplicitOrMeasuredWidth()),
                         uikit::Button::HEIGHT);
    back_->move(w - back_->width() - 10, barTop);
}

}  // namespace kalvo::snapshot
