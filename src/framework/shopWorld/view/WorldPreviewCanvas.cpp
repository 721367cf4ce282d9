/*
 * Stacks three children in a vertical box: a fixed-height header with the product name, a
 * fixed-height rule, and a canvas that takes the height left over. They exist only once
 * createChildren has run. A name set before that is kept and written into the label there; a later
 * one goes to the label at once.
 */
#include "framework/shopWorld/view/WorldPreviewCanvas.h"

#include <cmath>

namespace kalvo {

namespace {

// The shop's dotted horizontal rule: two-pixel dots, two pixels apart, over the full width.
class DottedRule : public platform::UIComponent {
protected:
    // Only whole dots are drawn: at w = 10 they start at 0, 4 and 8, at w = 9 just at 0 and 4.
    void updateDisplayList(double w, double h) override {
        UIComponent::updateDisplayList(w, h);
        graphics().clear();
        graphics().beginFill(0xB3B3B3);
        // Rounded down to stay on a whole pixel: a height of 5 puts the dots at y = 2, the middle
        // row.
        const double y = std::floor(h / 2);
        for (double x = 0; x + 2 <= w; x += 4) graphics().drawRect(x, y, 2, 1);
        graphics().endFill();
    }
};

}  // namespace

WorldPreviewCanvas::WorldPreviewCanvas() {
    setPercentWidth(100);
    setPercentHeight(100);
    // Without this the box's own gap would separate the rule from the header and the main area.
    setStyle(Text("verticalGap"), Value(0.0));
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setVerticalScrollPolicy(platform::ScrollPolicy::Off);
}

WorldPreviewCanvas::~WorldPreviewCanvas() = default;

void WorldPreviewCanvas::createChildren() {
    VBox::createChildren();
    auto header = std::make_shared<platform::Canvas>();
    header->setPercentWidth(100);
    header->setHeight(HEADER_HEIGHT);
    productNameField_ = std::make_shared<platform::Label>();
    productNameField_->setEnabled(false);
    productNameField_->setPercentWidth(100);
    productNameField_->setStyleName(Text("formTextInputNew"));
    productNameField_->setStyle(Text("textAlign"), Value(Text("center")));
    productNameField_->setText(productName_);
    header->addChild(productNameField_);
    addChild(header);
    auto separator = std::make_shared<platform::Canvas>();
    separator->setPercentWidth(100);
    separator->setHeight(SEPARATOR_HEIGHT);
    auto rule = std::make_shared<DottedRule>();
    rule->setPercentWidth(100);
    rule->setPercentHeight(100);
    separator->addChild(rule);
    addChild(separator);
    main_ = std::make_shared<platform::Canvas>();
    main_->setPercentWidth(100);
    main_->setPercentHeight(100);
    main_->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    main_->setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    addChild(main_);
}

void WorldPreviewCanvas::setProductName(Text name) {
    productName_ = std::move(name);
    if (productNameField_) productNameField_->setText(productName_);
}

}  // namespace kalvo
