#pragma once

#include <memory>

#include "core/hlo/IFunctionItemAmountChangeListener.h"
#include "framework/shop/controller/ShopSubviewMediator.h"
#include "module/shopFurniture/functional/IFunctionalItemTileHost.h"

namespace kalvo {

class ArrayCollectionPageableData;
class DictionaryCollection;
class ShopProductInfoOpener;
namespace platform {
class ListCollectionView;
}

// The furniture shop's list of the functional items the user owns: every sku held at least
// once, the largest amounts first (equal amounts by sku, letter case ignored), 25 a page. It
// follows every amount the functional item inventory reports while it is shown, and serves the
// administrators' requests of its tiles. It answers its browser's and tiles' questions for the
// product cache and the bubbles.
class ShopFurnitureFunctionalItemsBrowseMediator : public ShopSubviewMediator,
                                                   public IFunctionItemAmountChangeListener,
                                                   public IFunctionalItemTileHost {
public:
    static constexpr int32_t ITEMS_PER_PAGE = 25;

    ShopFurnitureFunctionalItemsBrowseMediator();
    ~ShopFurnitureFunctionalItemsBrowseMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    UIFactory UIClass() const override;
    void setPanel(std::shared_ptr<platform::UIComponent> panel) override;
    void initialize() override;
    void dispose() override;
    void functionalItemAmountChanged(Text sku, int32_t amount) override;
    std::optional<IProductCacheController::Stub> products() const override;
    std::optional<IBubbleManager::Stub> bubbleManager() const override;

    // The sorted entries (FunctionalItemData) and their pages; none before the first load.
    const std::shared_ptr<platform::ListCollectionView>& list() const { return view_; }
    const std::shared_ptr<ArrayCollectionPageableData>& pagedList() const { return paged_; }
    const std::shared_ptr<ShopProductInfoOpener>& productInfoOpener() const { return opener_; }

private:
    void load();
    void attachOpener();
    void refresh();
    std::shared_ptr<IFunctionItemAmountChangeListener> asListener() const;

    std::shared_ptr<DictionaryCollection> entries_;
    std::shared_ptr<platform::ListCollectionView> view_;
    std::shared_ptr<ArrayCollectionPageableData> paged_;
    std::shared_ptr<ShopProductInfoOpener> opener_;
    bool listening_ = false;
};

}  // namespace kalvo
