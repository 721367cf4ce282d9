#include "module/world2/room/view/FunctionalItemBox.h"

namespace kalvo {

FunctionalItemBox::FunctionalItemBox() {
    setName(Text("FunctionalItemBox"));
    setHeight(HEIGHT);
}

void FunctionalItemBox::setSkus(std::shared_ptr<ArrayCollection> skus) {
    skus_ = std::move(skus);
    showEntries();
}

void FunctionalItemBox::showEntries() {
    removeAllChildren();
    if (!skus_) return;
    for (const Value& sku : skus_->items()) {
        auto entry = std::make_shared<platform::Label>();
        entry->setText(sku.isText() ? sku.asText() : Text());
        addChild(entry);
    }
}

}  // namespace kalvo
