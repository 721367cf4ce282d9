/*
 * Shows one move as a picture with a label and reports a click on it as an event. The constructor
 * sets only size and mouse behaviour; the children and listeners come in createChildren. Pointer
 * and selection changes each store a flag and then call applyLook, which works out scale, position
 * and opacity from all flags together. A click does not select the button: both selection flags
 * arrive through the setters.
 */
#include "module/rockPaperScissors/MoveButton.h"

#include <vector>

#include "framework/games/events/MoveChoosenEvent.h"
#include "module/rockPaperScissors/RPSClips.h"
#include "module/rockPaperScissors/RockPaperScissors.texts.h"
#include "platform/display/MouseEvent.h"
#include "platform/util/WeakSelf.h"
#include "uikit/view/controls/LocaleText.h"

namespace kalvo::rockPaperScissors {

MoveButton::MoveButton(uint32_t moveType, const Text& resourceName) : moveType_(moveType), resourceName_(resourceName) {
    setWidth(SIZE);
    setHeight(SIZE);
    setButtonMode(true);
    setUseHandCursor(true);
    // Mouse events then target the button as a whole, not the picture or label under the pointer.
    setMouseChildren(false);
}

MoveButton::~MoveButton() = default;

void MoveButton::createChildren() {
    Canvas::createChildren();
    box_ = std::make_shared<platform::Canvas>();
    box_->setName(Text("imageBox"));
    box_->setWidth(BOX);
    box_->setHeight(BOX);
    box_->setStyle(Text("horizontalCenter"), Value(0));
    box_->setStyle(Text("top"), Value(0));
    box_->setStyle(Text("cornerRadius"), Value(10));
    addChild(box_);
    image_ = movePicture(moveType_);
    image_->setName(Text("theImage"));
    box_->addChild(image_);
    label_ = std::make_shared<platform::Label>();
    label_->setName(Text("label"));
    label_->setStyle(Text("horizontalCenter"), Value(0));
    label_->setStyle(Text("bottom"), Value(0));
    // The text is looked up once, when the children are made.
    label_->setText(findText(texts::rockPaperScissors::BUNDLE, resourceName_));
    addChild(label_);
    // The button keeps these subscriptions itself, so the handlers hold it only weakly.
    const auto weak = std::weak_ptr(std::static_pointer_cast<MoveButton>(shared_from_this()));
    listeners_.push_back(
        addEventListener(Text(platform::MouseEvent::ROLL_OVER), weakly(weak, &MoveButton::setOver, true)));
    listeners_.push_back(
        addEventListener(Text(platform::MouseEvent::ROLL_OUT), weakly(weak, &MoveButton::setOver, false)));
    listeners_.push_back(addEventListener(Text(platform::MouseEvent::CLICK), weakly(weak, &MoveButton::onClick)));
    // Brings the new picture in line with flags that were set before it existed.
    applyLook();
}

void MoveButton::commitProperties() {
    Canvas::commitProperties();
    applyLook();
}

void MoveButton::setIsSelected(bool v) {
    isSelected_ = v;
    applyLook();
}

void MoveButton::setSomethingSelected(bool v) {
    somethingSelected_ = v;
    applyLook();
}

double MoveButton::imageScale() const {
    return over_ || isSelected_ ? 1.0 : SMALL;
}

void MoveButton::setOver(bool over) {
    over_ = over;
    applyLook();
}

void MoveButton::applyLook() {
    // The setters can run before createChildren, when there is no picture yet; the opacity is
    // still applied then.
    if (image_) {
        const double scale = imageScale();
        const double side = RPSHandClip::SIZE * scale;
        image_->setScaleX(scale);
        image_->setScaleY(scale);
        // Centres the picture again after each change of scale: a drawn side of 45 in the box of
        // 65 is placed at (65 - 45) / 2 = 10.
        image_->setX((BOX - side) / 2);
        image_->setY((BOX - side) / 2);
    }
    setAlpha(somethingSelected_ && !isSelected_ ? 0.5 : 1.0);
}

void MoveButton::onClick() {
    // One choice per round: once a move is chosen the buttons only show it.
    if (somethingSelected_) return;
    // The move type travels as a double, which holds each uint32_t value exactly.
    dispatchEvent(std::make_shared<MoveChoosenEvent>(Text(MoveChoosenEvent::MOVE_CHOOSEN),
                                                     Value(static_cast<double>(moveType_)), true, true));
}

void MoveButton::dispose() {
    // Drops the subscriptions alone; the children and flags stay as they are.
    listeners_.clear();
}

}  // namespace kalvo::rockPaperScissors
