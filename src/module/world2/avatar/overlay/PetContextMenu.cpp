/*
 * Shows the name of the pet it holds in a box as wide as that name. The pet may be set before or
 * after the label is created: setPet updates an existing label, and createChildren reads the name
 * for a new one.
 */
#include "module/world2/avatar/overlay/PetContextMenu.h"

#include "domain/profile/PetProfile.gen.h"
#include "module/world2/avatar/World2PetAvatarImplImpl.h"
#include "platform/ui/controls/Label.h"

namespace kalvo {

PetContextMenu::PetContextMenu() {
    setName(Text("petContextMenu"));
    setHeight(HEIGHT);
    setStyle(Text("backgroundColor"), Value(0xFFFFFF));
    setStyle(Text("backgroundAlpha"), Value(0.9));
    setStyle(Text("borderStyle"), Value(Text("solid")));
}

// Empty when there is no pet or the pet has no profile.
Text PetContextMenu::petName() const {
    const auto profile = pet_ ? pet_->baseProfile() : nullptr;
    return profile ? profile->name() : Text("");
}

void PetContextMenu::setPet(std::shared_ptr<World2PetAvatarImplImpl> pet) {
    pet_ = std::move(pet);
    if (label_) label_->setText(petName());
    invalidateSize();
}

void PetContextMenu::createChildren() {
    uikit::Canvas::createChildren();
    if (label_) return;
    label_ = std::make_shared<platform::Label>();
    label_->setText(petName());
    addChild(label_);
}

void PetContextMenu::measure() {
    // The 12 is the left margin of 6 used in updateDisplayList plus the same on the right.
    setMeasuredWidth((label_ ? label_->getExplicitOrMeasuredWidth() : 0) + 12);
    setMeasuredHeight(HEIGHT);
}

void PetContextMenu::updateDisplayList(double w, double h) {
    uikit::Canvas::updateDisplayList(w, h);
    if (label_) {
        label_->setActualSize(label_->getExplicitOrMeasuredWidth(), label_->getExplicitOrMeasuredHeight());
        // In a box 22 high, a label 16 high is placed at y 3.
        label_->move(6, (h - label_->getExplicitOrMeasuredHeight()) / 2);
    }
}

void PetContextMenu::dispose() {
    removeAllChildren();
    label_.reset();
    pet_.reset();
}

}  // namespace kalvo
