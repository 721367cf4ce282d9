/*
 * Fits a pop-up window around a picture in an inner canvas, and holds a picture that comes before
 * createChildren in pending_ until that canvas exists.
 */
#include "module/world2/objects/view/UserImagePanel.h"

namespace kalvo {

UserImagePanel::UserImagePanel() {
    setAutomationName(Text("userImagePanel"));
    setIsPopUp(true);
    setShowCloseButton(true);
}

void UserImagePanel::createChildren() {
    KalvoWindow::createChildren();
    imageArea_ = std::make_shared<platform::Canvas>();
    imageArea_->setName(Text("imageArea"));
    imageArea_->setX(kMargin);
    imageArea_->setY(kMargin);
    addChild(imageArea_);
    if (auto picture = std::move(pending_)) addUserImage(picture);
}

void UserImagePanel::clearUserImage() {
    pending_.reset();
    if (imageArea_) imageArea_->removeAllChildren();
}

void UserImagePanel::addUserImage(const std::shared_ptr<platform::UIComponent>& picture) {
    if (!picture) return;
    if (!imageArea_) {
        pending_ = picture;
        return;
    }
    // An earlier picture is not removed here; clearUserImage does that, and userImage answers with
    // the topmost child.
    imageArea_->addChild(picture);
    const double w = picture->width(), h = picture->height();
    imageArea_->setWidth(w);
    imageArea_->setHeight(h);
    // With margin 10, a 200 by 100 picture gives a window 220 wide and 120 plus the header high.
    setWidth(w + 2 * kMargin);
    setHeight(h + getHeaderHeight() + 2 * kMargin);
}

std::shared_ptr<platform::UIComponent> UserImagePanel::userImage() const {
    if (!imageArea_) return pending_;
    if (imageArea_->numChildren() == 0) return nullptr;
    return std::dynamic_pointer_cast<platform::UIComponent>(imageArea_->getChildAt(imageArea_->numChildren() - 1));
}

}  // namespace kalvo
