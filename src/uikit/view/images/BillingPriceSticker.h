#pragma once

#include <cstdint>
#include <memory>

#include "platform/display/DisplayObject.h"
#include "platform/display/Sprite.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/controls/Label.h"

namespace kalvo {

// The rotated price badge of a coin teaser: a round sticker in stickerColor, or a picture class
// of its own (customBackground, shifted by bkgX), with the price text in fontStyle at
// labelFontSize and, with hasCoinsInfo, the coins unit under it at coinsFontSize. Its owner turns
// it through the display rotation (degrees).
class BillingPriceSticker : public platform::UIComponent {
public:
    static constexpr uint32_t STICKER_COLOR_WHITE = 0xFFFFFF;
    static constexpr uint32_t STICKER_COLOR_YELLOW = 0xFFD23F;
    static constexpr double WIDTH = 96;
    static constexpr double HEIGHT = 44;

    BillingPriceSticker();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& price() const { return price_; }
    void setPrice(const Text& price);
    // A picture class, or none for the plain sticker.
    const ClassInfo* customBackground() const { return customBackground_; }
    void setCustomBackground(const ClassInfo* picture);
    double bkgX() const { return bkgX_; }
    void setBkgX(double x);
    const Text& fontStyle() const { return fontStyle_; }
    void setFontStyle(const Text& style);
    double labelFontSize() const { return labelFontSize_; }
    void setLabelFontSize(double size);
    double coinsFontSize() const { return coinsFontSize_; }
    void setCoinsFontSize(double size);
    uint32_t stickerColor() const { return stickerColor_; }
    void setStickerColor(uint32_t color);
    bool hasCoinsInfo() const { return hasCoinsInfo_; }
    void setHasCoinsInfo(bool shows);
    // Null until the children exist; the background only while a custom one is set.
    const std::shared_ptr<platform::Label>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<platform::Label>& coinsLabel() const { return coinsLabel_; }
    const DisplayObjectPtr& background() const { return background_; }

protected:
    void createChildren() override;
    void commitProperties() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    void changed();

    Text price_;
    const ClassInfo* customBackground_ = nullptr;
    bool backgroundChanged_ = false;
    double bkgX_ = 0;
    Text fontStyle_;
    double labelFontSize_ = 14;
    double coinsFontSize_ = 10;
    uint32_t stickerColor_ = STICKER_COLOR_YELLOW;
    bool hasCoinsInfo_ = true;
    std::shared_ptr<platform::Label> priceLabel_;
    std::shared_ptr<platform::Label> coinsLabel_;
    DisplayObjectPtr background_;
};

using BillingPriceStickerPtr = std::shared_ptr<BillingPriceSticker>;

}  // namespace kalvo
