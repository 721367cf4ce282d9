#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/BitmapFilter.h"
#include "platform/loop/EventLoop.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/controls/ListItemRenderer.h"
#include "platform/util/Subscription.h"
#include "platform/value/Value.h"

namespace kalvo {

class BackgroundContainer;
class CounterDot;
class DeleteButton;
class GroupEloRatingStar;
class IBaseProfileInfo;
class IBubble;
class ILineItem;
class IProductTileHost;
class IProduct;
class IProductItem;
class IUserData;
class LazyImage;
class LazyQueuedImage;
class LevelStar;
class MyGroupMemberInfo;
class PriceLabel;
namespace platform {
class CachedImage;
class MouseEvent;
}  // namespace platform

// One catalogue product or one owned item in a shop list, the queue of bought items or the room's
// list of moved items: the picture and price, marks (sale, VIP, limited, sold out, unique,
// promotions, required level and group rating, bonus fame points, the check mark of a bought
// unique product, the count of an aggregated entry), the delete button of owned items and a
// description bubble 300 ms after the pointer arrives. It refuses presses and clicks on catalogue
// products that can no longer be bought and greys those owned already or not usable; what a press
// means is the owner's decision, told by bubbling ShopItemEvent and InventoryItemEvent.
//
// Without an item (productItem) the tile shows buying information (catalogue mode), with one
// ownership information (item mode). Every change goes through dirty flags into the update
// passes, so a tile reused for other data shows it completely.
class ProductItemRenderer : public platform::UIComponent, public platform::IListItemRenderer {
public:
    static constexpr double WIDTH = 74;
    static constexpr double HEIGHT = 94;
    static constexpr int MAX_AGGREGATION_COUNT = 99;
    static constexpr int64_t BUBBLE_DELAY_MS = 300;
    static constexpr double STAR_WIDTH = 23;
    static constexpr double BONUS_FP_SIZE = 15;
    static constexpr double PROMOTION_SIZE = 75;
    static constexpr double ANCHOR_SIZE = 16;
    static constexpr double DEFAULT_IMAGE_WIDTH = 40;
    static constexpr double DEFAULT_IMAGE_HEIGHT = 50;
    // The grouping of the small overlay pictures in the shared content cache: each loads once.
    static constexpr const char* PROMOTION_CACHE_GROUP = "promotion";
    static constexpr const char* HOVER_STYLE = "shopItemRendererGradientBackground";
    static constexpr const char* SELECTED_STYLE = "shopItemRendererGradientSelectedBackground";
    static constexpr const char* DATA_CHANGED = "dataChanged";
    static constexpr const char* LIST_DATA_CHANGED = "listDataChanged";

    // What shop lists make their tiles with.
    static ItemRendererFactoryPtr factory();

    // A tile asks its host for the user, the queue of bought items and the bubbles; without one it
    // takes the runtime's (ShopItemRenderers::tileHost()). A null host answers nothing.
    ProductItemRenderer();
    explicit ProductItemRenderer(std::shared_ptr<IProductTileHost> host);
    ~ProductItemRenderer() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // An owned item goes to productItem; a product goes to product and ends item mode; other values
    // change neither.
    const Value& data() const override { return data_; }
    void setData(const Value& item) override;
    const Value& listData() const { return listData_; }
    void setListData(const Value& value);
    // The list whose selection the tile reflects.
    void setOwner(std::weak_ptr<platform::ListBase> owner) { owner_ = std::move(owner); }

    const std::shared_ptr<IProduct>& product() const { return product_; }
    void setProduct(std::shared_ptr<IProduct> product);
    // A line item, an aggregated entry (ProductIdWithCount) or another item of a product.
    const std::shared_ptr<Object>& productItem() const { return productItem_; }
    virtual void setProductItem(std::shared_ptr<Object> item);

    bool isMouseOver() const { return isMouseOver_; }
    void setIsMouseOver(bool over);
    // The owning list selected the data (and the product is available), or the flag is set.
    bool isSelected() const;
    void setIsSelected(bool selected);

    // Shows the text (simple HTML) in a bubble at the tile; nothing for an empty text, for a tile
    // without product and for interactive objects, whose bubble the owner shows.
    void addBubble(const Text& text);
    // Hides the stars and the bonus-fame icon while the item waits in the queue of bought items.
    void updateHoldingState(bool held);
    void enableFilter();
    void disableFilter();

    // Read at the next update of the product.
    bool hideDeleteButton = false;
    bool suppressPromoIcon = false;

    // Catalogue mode and either a unique product already bought, or a limit reached.
    bool isUnavailable() const;
    int boughtCount() const { return boughtCount_; }
    bool isHeld() const { return held_; }
    bool isGrey() const { return filter; }
    bool takesPointer() const { return takesPointer_; }
    // The shown bubble, or null.
    const std::shared_ptr<IBubble>& bubble() const { return bubble_; }
    bool bubblePending() const { return bubbleTimer_.pending(); }
    // The bubble text of the current product (simple HTML); empty without a title.
    Text bubbleText() const;

    // The parts, for the owner's layout and for subclasses.
    const std::shared_ptr<BackgroundContainer>& backgroundPart() const { return background; }
    const std::shared_ptr<LazyQueuedImage>& productImagePart() const { return productImage; }
    const std::shared_ptr<PriceLabel>& priceLabelPart() const { return productPriceLabel; }
    const std::shared_ptr<DeleteButton>& deleteButtonPart() const { return deleteButton; }
    const std::shared_ptr<LevelStar>& levelStarPart() const { return levelStar; }
    const std::shared_ptr<GroupEloRatingStar>& groupEloRatingStarPart() const { return groupEloRatingStar; }
    const std::shared_ptr<platform::CachedImage>& bonusFpIconPart() const { return bonusFpIcon; }
    const std::shared_ptr<LazyImage>& saleIconPart() const { return saleIcon; }
    const std::vector<std::shared_ptr<LazyImage>>& productTagImagesPart() const { return productTagImages; }
    const std::vector<std::shared_ptr<platform::CachedImage>>& promotionImagesPart() const { return promotionImages; }
    const std::shared_ptr<LazyImage>& boughtCheckmarkPart() const { return boughtCheckmark; }
    const std::shared_ptr<CounterDot>& counterDotPart() const { return counterDot; }
    const std::shared_ptr<LazyImage>& dragAnchorPart() const { return dragAnchor; }
    // The tag identifiers of the marks shown, in order.
    const std::vector<Text>& markIdentifiers() const { return markIdentifiers_; }

    // kalvo_internal: the price label counts in the layout also in item mode.
    virtual bool forcePriceMeasurement() const { return false; }

protected:
    void createChildren() override;
    void commitProperties() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

    virtual double scaling() const { return 1; }
    virtual bool isDeleteButtonVisible() const;
    virtual void deleteClickHandler(platform::Event& event);

    std::shared_ptr<BackgroundContainer> background;
    std::shared_ptr<LazyQueuedImage> productImage;
    std::shared_ptr<LazyImage> saleIcon;
    std::vector<DisplayObjectPtr> filterIcons;
    bool filter = false;
    std::vector<std::shared_ptr<platform::CachedImage>> promotionImages;
    std::vector<std::shared_ptr<LazyImage>> productTagImages;
    std::shared_ptr<LevelStar> levelStar;
    std::shared_ptr<GroupEloRatingStar> groupEloRatingStar;
    std::shared_ptr<platform::CachedImage> bonusFpIcon;
    std::shared_ptr<PriceLabel> productPriceLabel;
    std::shared_ptr<LazyImage> boughtCheckmark;
    std::shared_ptr<DeleteButton> deleteButton;
    std::shared_ptr<LazyImage> dragAnchor;
    std::shared_ptr<CounterDot> counterDot;
    platform::GlowFilter glowFilter;

private:
    enum class ItemKind { None, LineItem, Aggregated, Other };

    ItemKind itemKind() const;
    bool catalogueMode() const { return !productItem_; }
    void setBoughtCount(int count);
    void boughtCountChanged();
    void updateProductParts();
    void removeProductParts();
    void updateLevelStarAndBonus();
    void updateGroupEloRatingStar();
    void updateSaleIcon();
    void updateMarks();
    void updateCheckmark();
    void updateCounterDot();
    void updatePointerInput();
    void checkLevelLock();
    void checkGroupEloLock();
    void watchBaseProfile(bool watch);
    platform::FilterList partFilters(const DisplayObject& part, bool grey) const;
    void addGreyable(const DisplayObjectPtr& part);
    void removePart(const DisplayObjectPtr& part);
    void applyFilters();
    void updatePictureGlow();
    std::shared_ptr<platform::CachedImage> overlayPicture(const Text& url, double size);

    void rollOver(platform::Event& event);
    void rollOut(platform::Event& event);
    void clicked(platform::Event& event);
    void mouseDown(platform::Event& event);
    void anchorMouseDown(platform::Event& event);
    bool stopWithoutPointer(platform::Event& event);
    void showBubbleNow(Text text);
    void removeBubble();
    bool mobileAggregated() const;
    bool privilegedEditor() const;
    void fireShopItemEvent(const char* type);
    std::shared_ptr<IUserData> ownUser() const;

    std::shared_ptr<IProductTileHost> host_;
    Value data_;
    Value listData_;
    std::weak_ptr<platform::ListBase> owner_;
    std::shared_ptr<IProduct> product_;
    std::shared_ptr<Object> productItem_;
    std::shared_ptr<IBaseProfileInfo> ownBaseProfile_;
    int boughtCount_ = -1;
    bool held_ = false;
    bool isMouseOver_ = false;
    bool selectedFlag_ = false;
    bool takesPointer_ = true;
    bool productChanged_ = false;
    bool itemChanged_ = false;
    bool boughtCountChanged_ = false;
    bool greyNoted_ = false;
    std::vector<Text> markIdentifiers_;
    std::shared_ptr<IBubble> bubble_;
    platform::PendingTimer bubbleTimer_;
    Subscription productWatch_;
    Subscription baseProfileWatch_;
    bool watchingBaseProfile_ = false;
    Subscription anchorDown_;
    Subscription deleteClick_;
    std::vector<Subscription> ownEvents_;
};

using ProductItemRendererPtr = std::shared_ptr<ProductItemRenderer>;

}  // namespace kalvo
