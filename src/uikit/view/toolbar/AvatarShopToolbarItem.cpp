/*
 * Keeps at most one loading wheel as a child, with loader_ set only while it is shown, so repeated
 * calls to show or hide it change nothing.
 */
#include "uikit/view/toolbar/AvatarShopToolbarItem.h"

namespace kalvo {

void AvatarShopToolbarItem::showLoader() {
    if (loader_) return;
    loader_ = std::make_shared<Preloader>();
    loader_->setWidth(LOADER_SIZE);
    loader_->setHeight(LOADER_SIZE);
    loader_->setStyle(Text("horizontalCenter"), Value(0));
    loader_->setStyle(Text("verticalCenter"), Value(0));
    addChild(loader_);
}

void AvatarShopToolbarItem::hideLoader() {
    if (!loader_) return;
    removeChild(loader_);
    loader_.reset();
}

}  // namespace kalvo
