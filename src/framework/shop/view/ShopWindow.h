#pragma once

#include <memory>

#include "framework/shop/model/IShopClients.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/Button.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

// The shop window: the menu on the left, the browse view in the middle, the preview with the
// purchase button on the right, and a layer above all for overlays. It dispatches
// PURCHASE_PRESSED for the purchase button and "close" for its close button.
class ShopWindow : public KalvoWindow {
public:
    static constexpr const char* PURCHASE_PRESSED = "shopPurchasePressed";
    static constexpr double WINDOW_WIDTH = 760;
    static constexpr double WINDOW_HEIGHT = 560;

    ShopWindow();
    ~ShopWindow() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The containers the subviews' panels go into.
    const std::shared_ptr<platform::Canvas>& menuArea() const { return menuArea_; }
    const std::shared_ptr<platform::Canvas>& browseArea() const { return browseArea_; }
    const std::shared_ptr<platform::Canvas>& previewArea() const { return previewArea_; }
    const std::shared_ptr<platform::Canvas>& valueArea() const { return valueArea_; }
    const std::shared_ptr<platform::Canvas>& overlayArea() const { return overlayArea_; }
    const platform::ButtonPtr& purchaseButton() const { return purchaseButton_; }
    // The owner of window-local modal dialogs: the window itself.
    ILocalModalDialogContainer* shopContainer() { return this; }

    void setPurchaseEnabled(bool enabled);
    void setPurchaseLabel(const Text& label);
    void setMenuVisible(bool visible);

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    std::shared_ptr<platform::HBox> columns_;
    std::shared_ptr<platform::VBox> side_;
    std::shared_ptr<platform::Canvas> menuArea_, browseArea_, previewArea_, valueArea_, overlayArea_;
    platform::ButtonPtr purchaseButton_;
    std::vector<Subscription> clicks_;
};

using ShopWindowPtr = std::shared_ptr<ShopWindow>;

}  // namespace kalvo
