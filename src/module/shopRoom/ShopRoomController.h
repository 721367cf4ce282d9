#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "framework/shop/controller/ShopController.h"
#include "texts/Texts.gen.h"

namespace kalvo {

class ConfirmInfoLayer;
class KalvoVMDataEvent;
namespace platform {
class IFlexDisplayObject;
}

// The controller of the room-template shop. A bought room waits in the user's stage view, which
// opens for it; with every room slot in use the room-limit layer shows over the shop instead and
// the room stays among the owned rooms.
class ShopRoomController : public ShopController {
public:
    static constexpr std::string_view RESOURCE_BUNDLE = texts::shopRoom::BUNDLE;
    static constexpr std::string_view ROOM_LIMIT_KEY = "roomlimitReached";
    static constexpr std::string_view OKAY_KEY = "generalOkayButtonLabel";
    static constexpr std::string_view OKAY_BUNDLE = texts::toolbar::BUNDLE;
    static constexpr std::string_view STAGE_VIEW_ERROR = " error while open stageview";

    ShopRoomController();
    ~ShopRoomController() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void initialize() override;
    void dispose() override;
    void productSelected(std::shared_ptr<IProduct> product,
                         std::shared_ptr<platform::UIComponent> renderer = nullptr) override;
    // lineItem is the bought room (without one the shop's current line item); lineItems its interior.
    void startPostPurchaseAction(std::shared_ptr<IResponder> responder, bool flag = false,
                                 std::shared_ptr<ArrayCollection> lineItems = nullptr,
                                 std::shared_ptr<ILineItem> lineItem = nullptr) override;

    bool isResolvingStageView() const { return isResolvingStageView_; }
    // The room-limit layer while it shows.
    const std::shared_ptr<ConfirmInfoLayer>& roomLimitLayer() const { return roomLimitLayer_; }

private:
    void stageViewFailed(const std::shared_ptr<IResponder>& responder);
    void stageViewResolved(const std::shared_ptr<IResponder>& responder, const std::shared_ptr<ILineItem>& room,
                           const std::shared_ptr<ArrayCollection>& interior, const std::vector<Value>& proxies);
    void showRoomLimit(const std::shared_ptr<IResponder>& responder);
    void closeRoomLimit(const std::shared_ptr<IResponder>& responder);
    std::shared_ptr<platform::IFlexDisplayObject> shopWindow() const;

    bool isResolvingStageView_ = false;
    std::shared_ptr<CallProxy> guiManager_;
    std::shared_ptr<ConfirmInfoLayer> roomLimitLayer_;
};

}  // namespace kalvo
