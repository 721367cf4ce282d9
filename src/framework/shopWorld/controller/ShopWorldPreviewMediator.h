#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "callproxy/interfaces/shop/Shop.gen.h"
#include "framework/shop/controller/ShopSubviewMediator.h"
#include "framework/shopWorld/view/IShopPreviewHost.h"
#include "platform/events/EventDispatcher.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class HLOBubbleManager;
class WorldPreviewCanvas;
class WorldShopPreviewComponent;

// The preview of the furniture and room-template shops: the first selected product, packaged
// as a line item, or the owned item chosen, shown by the preview component of its type, with the
// title above. The shop's purchase button is on only while that component allows a purchase.
// It answers what the preview components ask of the client.
class ShopWorldPreviewMediator : public ShopPreviewMediator, public IShopPreviewHost {
public:
    ShopWorldPreviewMediator();
    ~ShopWorldPreviewMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    UIFactory UIClass() const override;
    std::shared_ptr<WorldPreviewCanvas> preview() const;
    void setPanel(std::shared_ptr<platform::UIComponent> panel) override;
    void initialize() override;
    void dispose() override;
    void resetLineItem(std::shared_ptr<ILineItem> lineItem = nullptr) override;
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {}; }

    std::shared_ptr<IUserData> ownUser() const override;
    std::optional<IProfileHost::Stub> profiles() const override;
    std::optional<IBubbleManager::Stub> bubbleManager() const override;
    std::optional<IHLOUtil::Stub> hloUtil() const override;
    std::optional<IHLONeedsPool::Stub> hloNeedsPool() const override;
    std::optional<IRoomObjectPreviewer::Stub> roomObjectPreviewer() const override;

    // "propertyChange" for currentProductName, currentLineItem and selectedProducts.
    const std::shared_ptr<platform::EventDispatcher>& dispatcher() const { return events_; }
    bool isLoadingStageView() const { return isLoadingStageView_; }
    void setIsLoadingStageView(bool loading);
    const Text& currentProductName() const { return currentProductName_; }
    void setCurrentProductName(Text name);
    const std::shared_ptr<ILineItem>& currentLineItem() const { return currentLineItem_; }
    void setCurrentLineItem(std::shared_ptr<ILineItem> lineItem);
    const std::shared_ptr<ArrayCollection>& selectedProducts() const { return selectedProducts_; }
    void setSelectedProducts(std::shared_ptr<ArrayCollection> products);
    const std::shared_ptr<WorldShopPreviewComponent>& currentPreview() const { return currentPreview_; }
    const std::shared_ptr<HLOBubbleManager>& hloBubbleManager() const { return hloBubbleManager_; }

private:
    void previewCreated();
    void selectedProductsChanged();
    void selectionRule();
    void releasePreview();
    void showPreview();
    // The object preview's server call for an owned item's stored property states.
    bool loadPropertyStates(int32_t lineItemId, std::shared_ptr<IResponder> answer);
    void purchaseStateChanged();
    void updateLabel();
    void changed(std::string_view property);

    std::shared_ptr<platform::EventDispatcher> events_;
    std::optional<IInventory::Stub> inventory_;
    std::shared_ptr<HLOBubbleManager> hloBubbleManager_;
    Text currentProductName_{""};
    std::shared_ptr<ILineItem> currentLineItem_;
    std::shared_ptr<WorldShopPreviewComponent> currentPreview_;
    bool isLoadingStageView_ = false;
    std::shared_ptr<ArrayCollection> selectedProducts_;
    Subscription selectionChanges_;
    Subscription creationComplete_;
    std::vector<Subscription> previewEvents_;
};

}  // namespace kalvo
