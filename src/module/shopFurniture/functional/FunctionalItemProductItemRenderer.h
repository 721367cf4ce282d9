#pragma once

#include <memory>
#include <optional>

#include "callproxy/interfaces/gui/Gui.gen.h"
#include "platform/loop/EventLoop.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ListItemRenderer.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class BackgroundContainer;
class FunctionalItemData;
class GreenChecker20x20;
class IBubble;
class IFunctionalItemTileHost;
class IProduct;
class LazyQueuedImage;

// The tile of one functional item: the product's picture, the amount owned below it and, for a
// durable item, a green check mark beside the amount. Resting the pointer on it shows the
// product's title and description; administrators open the product's information (Ctrl+Alt) or
// editor (Ctrl+Alt+Shift) from it.
class FunctionalItemProductItemRenderer : public platform::UIComponent, public platform::IListItemRenderer {
public:
    static constexpr double WIDTH = 74;
    static constexpr double HEIGHT = 94;
    static constexpr double CHECKER_SIZE = 20;
    static constexpr double DEFAULT_IMAGE_SIZE = 50;
    static constexpr int64_t BUBBLE_DELAY_MS = 300;

    FunctionalItemProductItemRenderer();
    ~FunctionalItemProductItemRenderer() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    // Tiles given the host.
    static ItemRendererFactoryPtr factory(std::weak_ptr<IFunctionalItemTileHost> host);

    // Where the tile finds its product and shows its bubble; without one it shows neither.
    void setHost(std::weak_ptr<IFunctionalItemTileHost> host) { host_ = std::move(host); }

    const Value& data() const override { return data_; }
    void setData(const Value& item) override;
    const std::shared_ptr<IProduct>& product() const { return product_; }
    void setProduct(std::shared_ptr<IProduct> product);
    const Value& listData() const { return listData_; }
    void setListData(const Value& value);

    // Shows the text over the tile, replacing a bubble shown; nothing without product or text.
    void addBubble(const Text& text);

    const std::shared_ptr<LazyQueuedImage>& productImage() const { return productImage_; }
    // Present only while shown.
    const std::shared_ptr<GreenChecker20x20>& checker() const { return checker_; }
    const std::shared_ptr<IBubble>& bubble() const { return bubble_; }

protected:
    void createChildren() override;
    void commitProperties() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    std::shared_ptr<FunctionalItemData> entry() const;
    bool productMatches() const;
    void fetchProduct(const std::shared_ptr<FunctionalItemData>& entry);
    void amountChanged();
    void updateAmount();
    void rollOver(platform::Event& event);
    void rollOut(platform::Event& event);
    void clicked(platform::Event& event);
    void removeBubble();
    std::optional<IBubbleManager::Stub> bubbleManager() const;
    double imageWidth() const;
    double imageHeight() const;

    std::weak_ptr<IFunctionalItemTileHost> host_;
    Value data_;
    Value listData_;
    std::shared_ptr<IProduct> product_;
    bool dataChanged_ = false;
    bool productChanged_ = false;
    Subscription entryListening_;
    std::shared_ptr<BackgroundContainer> background_;
    std::shared_ptr<LazyQueuedImage> productImage_;
    std::shared_ptr<platform::Label> amountLabel_;
    std::shared_ptr<GreenChecker20x20> checker_;
    std::shared_ptr<IBubble> bubble_;
    platform::PendingTimer bubbleTimer_;
    std::vector<Subscription> pointer_;
};

}  // namespace kalvo
