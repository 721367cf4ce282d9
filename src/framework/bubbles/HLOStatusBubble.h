#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "framework/bubbles/IHLOStatusBubbleHost.h"
#include "platform/ui/containers/BorderContainer.h"
#include "platform/ui/containers/Box.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Value.h"

namespace kalvo {

class HLONeedItem;
class HLORequiredItemRenderer;
class HLORewardsBox;
class IProduct;
class PatchedText;
class ProductCurrency;
namespace platform {
class CachedImage;
class Label;
}  // namespace platform

// The row of promotion pictures: from x 5 each picture at its measured size, 5 apart, 20 high;
// the row is as wide as the run with its margins.
class HLOPromotionRow : public platform::BorderContainer {
public:
    static constexpr double MARGIN = 5;
    static constexpr double HEIGHT = 20;
    HLOPromotionRow();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    // The x after the last picture and its margin; 0 without pictures.
    double finalX() const;

protected:
    platform::ContentSize measureContent() override;
    void layoutContent(double w, double h) override;
};

// The view inside every functional-item bubble: title, description, headline and progress, the
// promotion pictures, what the item gives and what it needs under a caption, the limited
// availability, the invitation to click and the price of skipping a wait. Besides what its
// mediator sets, it looks the product up by sku and works out the progress line, the needs row,
// the caption, the availability line and the promotion row itself.
class HLOStatusBubble : public platform::VBox {
public:
    static constexpr std::string_view PRODUCT_CACHE = contexts::HLOFIProductCache;
    static constexpr std::string_view UTIL = contexts::HLOUtil;
    static constexpr std::string_view CONVERTER = contexts::ConverterUtil;
    static constexpr const char* PROMOTION_PATH = "promotions/20px promotions/";
    static constexpr const char* PROMOTION_GROUP = "promotion";
    static constexpr const char* CURRENCY_PATH = "currencies/";
    static constexpr const char* TRANSFER_SKU_MARK = "UR_INT_HLO_TRA_";

    HLOStatusBubble();
    ~HLOStatusBubble() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // --- the two tests the view's parts are shown by
    // False for 2, 3, 8 and 9 (BOOST, BOOST and ENABLE, TIME, TIME and ENABLE).
    static bool isHeadlineShown(int32_t inputs);
    // ENABLE, BOOST, CLICK or the expired-reward flag among the bits.
    static bool isInputShown(int32_t inputs);

    // --- properties
    const Text& sku() const { return sku_; }
    // Who answers what the bubble asks of the client (the mediator that shows it), held weakly and
    // handed on to the need rows; set before the sku, which looks the product up.
    void setHost(std::weak_ptr<const IHLOStatusBubbleHost> host) { host_ = std::move(host); }
    void setSku(const Text& sku);
    const Text& clickNowText() const { return clickNowText_; }
    void setClickNowText(const Text& text);
    uint32_t counter() const { return counter_; }
    void setCounter(uint32_t v) { counter_ = v; }
    bool isOthers() const { return isOthers_; }
    void setIsOthers(bool v) { isOthers_ = v; }
    const Text& objectKey() const { return objectKey_; }
    void setObjectKey(const Text& key) { objectKey_ = key; }
    const std::shared_ptr<ArrayCollection>& needs() const { return needs_; }
    void setNeeds(std::shared_ptr<ArrayCollection> needs);
    const std::shared_ptr<Object>& gives() const { return gives_; }
    void setGives(std::shared_ptr<Object> gives);
    int32_t serverInput() const { return serverInput_; }
    void setServerInput(int32_t v);
    int32_t inputs() const { return inputs_; }
    void setInputs(int32_t v);
    const Text& hloStatusBubbleHeadlineText() const { return headline_; }
    void setHloStatusBubbleHeadlineText(const Text& text);
    const Text& hloStatusBubbleHeadlineProgressText() const { return progress_; }
    void setHloStatusBubbleHeadlineProgressText(const Text& text);
    const Text& productName() const { return productName_; }
    void setProductName(const Text& text);
    const Text& productDescription() const { return productDescription_; }
    void setProductDescription(const Text& text);
    const Text& availabilityText() const { return availability_; }
    int32_t skipPrice() const { return skipPrice_; }
    void setSkipPrice(int32_t v);
    const std::shared_ptr<ProductCurrency>& skipCurrency() const { return skipCurrency_; }
    void setSkipCurrency(std::shared_ptr<ProductCurrency> currency);
    const std::shared_ptr<Array>& promotionArray() const { return promotionArray_; }
    void setPromotionArray(std::shared_ptr<Array> names);

    // --- elements (null before the view is created)
    const std::shared_ptr<HLOPromotionRow>& promotionContainer() const { return promotionContainer_; }
    const std::shared_ptr<HLORewardsBox>& givesItemBox() const { return givesItemBox_; }
    const std::shared_ptr<platform::VBox>& dividerRule() const { return dividerRule_; }
    const std::shared_ptr<platform::Label>& transactionInfo() const { return transactionInfo_; }
    const std::shared_ptr<platform::HBox>& transactionItemBox() const { return transactionItemBox_; }
    std::vector<std::shared_ptr<HLORequiredItemRenderer>> needRenderers() const;
    std::vector<std::shared_ptr<platform::CachedImage>> promotionPictures() const;
    // The skip price and the picture of its currency, shown in one row while the price is set.
    const std::shared_ptr<platform::HBox>& skipRow() const { return skipRow_; }
    const std::shared_ptr<platform::Label>& skipLabel() const { return skipLabel_; }
    const std::shared_ptr<platform::CachedImage>& skipCurrencyPicture() const { return skipCurrencyPicture_; }
    // The client resource picturing a currency ("currencies/coins.png" for COINS); empty without one.
    static std::string currencyPictureUrl(const std::shared_ptr<ProductCurrency>& currency);

    // The address of a promotion picture; empty for a name that could leave its folder or carries
    // control characters.
    static std::string promotionPictureUrl(const Text& name);

protected:
    void createChildren() override;
    void commitProperties() override;
    void updateDisplayList(double w, double h) override;

private:
    void lookUpProduct();
    // The product came for `sku`: looked up again while the bubble still shows it.
    void productCame(const Text& sku);
    void productArrived(const std::shared_ptr<IProduct>& product);
    void updateAvailability();
    void updateProgress();
    void rebuildNeeds();
    void updateDivider();
    void rebuildPromotions();
    void refreshTexts();
    void notify(const char* property, const Value& oldValue, const Value& newValue);

    std::weak_ptr<const IHLOStatusBubbleHost> host_;
    Text sku_ = Text("");
    Text clickNowText_;
    uint32_t counter_ = 0;
    bool isOthers_ = false;
    Text objectKey_;
    std::shared_ptr<ArrayCollection> needs_;
    std::shared_ptr<Object> gives_;
    int32_t serverInput_ = -1;
    int32_t inputs_ = 0;
    Text headline_ = Text("");
    Text progress_ = Text("");
    Text productName_ = Text("");
    Text productDescription_ = Text("");
    Text availability_ = Text("");
    int32_t skipPrice_ = 0;
    std::shared_ptr<ProductCurrency> skipCurrency_;
    Text caption_ = Text("");
    std::shared_ptr<Array> promotionArray_;
    std::shared_ptr<IProduct> product_;
    bool givesChanged_ = false;
    bool needsChanged_ = false;
    bool promotionsChanged_ = false;
    bool needsRowPending_ = false;

    std::shared_ptr<PatchedText> hloStatusBubbleText_;
    std::shared_ptr<platform::Label> hloStatusBubbleText2_;
    std::shared_ptr<platform::Label> hloStatusBubbleProgressText_;
    std::shared_ptr<HLOPromotionRow> promotionContainer_;
    std::shared_ptr<platform::VBox> containerBox_;
    std::shared_ptr<platform::Label> descriptionLabel_;
    std::shared_ptr<platform::Label> availabilityLabel_;
    std::shared_ptr<platform::VBox> givesGroup_;
    std::shared_ptr<HLORewardsBox> givesItemBox_;
    std::shared_ptr<platform::VBox> dividerRule_;
    std::shared_ptr<platform::Label> transactionInfo_;
    std::shared_ptr<platform::HBox> transactionItemBox_;
    std::shared_ptr<platform::Label> clickNowLabel_;
    std::shared_ptr<platform::HBox> skipRow_;
    std::shared_ptr<platform::Label> skipLabel_;
    std::shared_ptr<platform::CachedImage> skipCurrencyPicture_;
};

}  // namespace kalvo
