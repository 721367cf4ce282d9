/*
 * Stores the number at once but writes it to the label in the next commit, so several assignments
 * in between cost one text change. Both children exist from the constructor on, so they can be set
 * and read before they are attached.
 */
#include "module/petProfile/PawWithNumber.h"

#include <string>

#include "platform/ui/controls/Label.h"
#include "uikit/view/images/LazyImage.h"

namespace kalvo {

PawWithNumber::PawWithNumber() : paw_(std::make_shared<LazyImage>()), number_(std::make_shared<platform::Label>()) {
    setMouseEnabled(false);
    setMouseChildren(false);
    paw_->setSource(Value(Text(PAW)));
    number_->setName(Text("pawNumber"));
    number_->setSelectable(false);
    number_->setStyle(Text("fontWeight"), Value(Text("bold")));
    number_->setStyle(Text("color"), Value(0x000000));
    number_->setStyle(Text("textAlign"), Value(Text("center")));
}

PawWithNumber::~PawWithNumber() = default;

void PawWithNumber::setPawValue(int32_t v) {
    pawValue_ = v;
    valueChanged_ = true;
    invalidateProperties();
}

Text PawWithNumber::shownText() const {
    return number_->text().isNull() ? Text("") : number_->text();
}

void PawWithNumber::createChildren() {
    // The paw's parent stands for both children, so a repeated call adds nothing twice.
    if (paw_->parent()) return;
    addChild(paw_);
    addChild(number_);
}

void PawWithNumber::commitProperties() {
    // The initial 12 never reaches the label, because only setPawValue() raises the flag.
    if (!valueChanged_) return;
    valueChanged_ = false;
    number_->setText(Text(std::to_string(pawValue_)));
}

void PawWithNumber::measure() {
    setMeasuredWidth(SIZE);
    setMeasuredHeight(SIZE);
}

void PawWithNumber::updateDisplayList(double w, double h) {
    paw_->setActualSize(w, h);
    // At the measured size of 28 the number starts at 11.2 and is 16.8 high.
    number_->move(0, h * 0.4);
    number_->setActualSize(w, h * 0.6);
}

}  // namespace kalvo
