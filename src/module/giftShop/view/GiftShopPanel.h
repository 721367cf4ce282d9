#pragma once

#include <memory>

#include "module/giftShop/model/PageableGiftData.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo::giftShop {

class GiftShopCanvas;

// The gift shop's window: 448 x 475, fixed, sticky, on the modal layer where the feature
// "popupFocus" is on. Its title is "Your gift to {0}" with the receiver's name, worked out when
// the name is set. The receiver's and owner's names and the page data flow on to the content.
class GiftShopPanel : public KalvoWindow {
public:
    static constexpr double WIDTH = 448;
    static constexpr double HEIGHT = 475;
    static constexpr const char* AUTOMATION_NAME = "giftShopWindow";

    GiftShopPanel();
    ~GiftShopPanel() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& receiverName() const { return receiverName_; }
    void setReceiverName(const Text& name);
    const Text& ownerName() const { return ownerName_; }
    void setOwnerName(const Text& name);
    const PageableGiftDataPtr& currentPageableGiftData() const { return pageableGiftData_; }
    void setCurrentPageableGiftData(PageableGiftDataPtr data);

    const std::shared_ptr<GiftShopCanvas>& giftShopCanvas() const { return canvas_; }

    void dispose();

protected:
    void createChildren() override;

private:
    Text receiverName_;
    Text ownerName_;
    PageableGiftDataPtr pageableGiftData_;
    std::shared_ptr<GiftShopCanvas> canvas_;
};

}  // namespace kalvo::giftShop
