#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/ui/UIComponent.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class AbstractPageableData;
class CallProxy;
class IPetCardHost;
class IProduct;
class IShopProductsTile;
class PageableDataPager;
class IShopConfigurationLoader;
namespace platform {
class Label;
}
namespace uikit {
class Button;
class Canvas;
}  // namespace uikit

// The pet food shop of the pet window: the pet-food products of the catalogue, 8 a page, of which
// the user picks one (kept while paging) and feeds it with "feed now". The pet-food menu is read
// from the shop configuration once per client run and kept for every later food shop. It starts
// in the loading state "init" and enters the base state once the product list is in place.
class PetFoodShopUI : public platform::UIComponent {
public:
    static constexpr const char* FEED_PET = "feedPet";
    static constexpr const char* INIT_STATE = "init";
    static constexpr int32_t PRODUCTS_PER_PAGE = 8;
    static constexpr double LIST_WIDTH = 325;
    static constexpr double LIST_HEIGHT = 200;

    PetFoodShopUI();
    ~PetFoodShopUI() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The pet-food menu's tag nodes of this client run; null until the configuration was read.
    static std::shared_ptr<std::vector<std::shared_ptr<Object>>>& productTagNodes();

    const Text& petName() const { return petName_; }
    void setPetName(Text name);
    // Where the shop gets its shop factory; held weakly (the host owns the window).
    // A shop made before its host (a pooled window) starts once the host is there.
    void setHost(std::weak_ptr<IPetCardHost> host);
    const std::shared_ptr<IProduct>& selectedProduct() const { return selectedProduct_; }
    const std::shared_ptr<AbstractPageableData>& pageableProductData() const { return pageableProductData_; }
    const std::shared_ptr<IShopProductsTile>& shopTile() const { return shopTile_; }

    // A product chosen in the tile list: its tile is marked, every other one unmarked.
    void chooseProduct(const std::shared_ptr<IProduct>& product);
    // The feed button: "feedPet" with the chosen product, nothing without one.
    void feedNow();

    const std::shared_ptr<uikit::Button>& feedNowButton() const { return feedNow_; }
    const std::shared_ptr<uikit::Button>& backButton() const { return backButton_; }
    const std::shared_ptr<PageableDataPager>& pager() const { return pager_; }

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    void start();
    void readConfiguration();
    void showProducts();
    void pageChanged();
    void markSelection();

    Text petName_ = Text("JOHN DOE");
    std::shared_ptr<CallProxy> shopFactory_;
    std::weak_ptr<IPetCardHost> host_;
    bool startWanted_ = false;
    std::shared_ptr<IShopConfigurationLoader> loader_;
    std::shared_ptr<IShopProductsTile> shopTile_;
    std::shared_ptr<AbstractPageableData> pageableProductData_;
    std::shared_ptr<IProduct> selectedProduct_;
    std::shared_ptr<platform::Label> title_;
    std::shared_ptr<uikit::Canvas> tileListBackground_;
    std::shared_ptr<PageableDataPager> pager_;
    std::shared_ptr<uikit::Button> feedNow_;
    std::shared_ptr<uikit::Button> backButton_;
    std::vector<Subscription> listening_;
    Subscription tileChoice_;
    Subscription tileChanges_;
};

}  // namespace kalvo
