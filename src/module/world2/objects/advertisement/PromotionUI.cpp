/*
 * Keeps the dialog's label in step with the promotion to show, and holds the rule that turns a
 * session count into a number of room changes. Every setter stores its value and calls refresh(),
 * which asks shownPromotion() and writes that promotion's id into the label.
 */
#include "module/world2/objects/advertisement/PromotionUI.h"

#include "domain/WorldServices.gen.h"
#include "module/world2/objects/advertisement/PromotionConfig.h"
#include "platform/ui/controls/Label.h"
#include "platform/value/Coerce.h"

namespace kalvo {

// Zero and negative counts fall under the first case. At the borders, 1 gives 5 changes, 2 and 9
// give 3, and 10 gives 2.
std::shared_ptr<PromotionConfig> PromotionConfig::generateConfig(int32_t sessionCount) {
    if (sessionCount <= 1) return std::make_shared<PromotionConfig>(FIRST_SESSION_CHANGES);
    if (sessionCount < REGULAR_FROM_SESSION) return std::make_shared<PromotionConfig>(EARLY_SESSION_CHANGES);
    return std::make_shared<PromotionConfig>(REGULAR_CHANGES);
}

PromotionUI::PromotionUI() : text_(std::make_shared<platform::Label>()) {
    setAutomationName(Text("PromotionUI"));
    setShowMinimizeButton(false);
    setShowMaximizeButton(false);
}

PromotionUI::~PromotionUI() = default;

void PromotionUI::setGalleryMode(bool v) {
    galleryMode_ = v;
    refresh();
}

void PromotionUI::setPromotionList(std::shared_ptr<Array> list) {
    promotionList_ = std::move(list);
    refresh();
}

void PromotionUI::setPromotionOpenIndex(uint32_t index) {
    promotionOpenIndex_ = index;
    refresh();
}

void PromotionUI::setPromotion(std::shared_ptr<Promotion> promotion) {
    promotion_ = std::move(promotion);
    refresh();
}

// The setters refresh one by one, so the index may for a moment not fit the list; out of range
// gives null, and the label is then emptied.
std::shared_ptr<Promotion> PromotionUI::shownPromotion() const {
    if (!galleryMode_) return promotion_;
    if (!promotionList_ || promotionOpenIndex_ >= promotionList_->length()) return nullptr;
    return promotionList_->items()[promotionOpenIndex_].as<Promotion>();
}

void PromotionUI::refresh() {
    // Taken in once the dialog is owned: a child needs its parent's shared ownership.
    if (!text_->parent()) addChild(text_);
    auto shown = shownPromotion();
    text_->setText(shown ? platform::toDisplayText(shown->id()) : Text());
}

}  // namespace kalvo
