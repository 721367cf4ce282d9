#pragma once

#include <cstdint>
#include <memory>

#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

class Promotion;
namespace platform {
class Label;
}

// The promotion dialog: one promotion, or in gallery mode every promotion of the current time,
// opened at promotionOpenIndex. Its close button dispatches "close".
class PromotionUI : public KalvoWindow {
public:
    PromotionUI();
    ~PromotionUI() override;

    bool galleryMode() const { return galleryMode_; }
    void setGalleryMode(bool v);
    const std::shared_ptr<Array>& promotionList() const { return promotionList_; }
    void setPromotionList(std::shared_ptr<Array> list);
    uint32_t promotionOpenIndex() const { return promotionOpenIndex_; }
    void setPromotionOpenIndex(uint32_t index);
    const std::shared_ptr<Promotion>& promotion() const { return promotion_; }
    void setPromotion(std::shared_ptr<Promotion> promotion);

    // The promotion the dialog shows now: the one set, or in the gallery the one at the index.
    std::shared_ptr<Promotion> shownPromotion() const;

private:
    void refresh();

    bool galleryMode_ = false;
    std::shared_ptr<Array> promotionList_;
    uint32_t promotionOpenIndex_ = 0;
    std::shared_ptr<Promotion> promotion_;
    std::shared_ptr<platform::Label> text_;
};

}  // namespace kalvo
