#pragma once

#include <memory>
#include <vector>

#include "framework/shop/view/ProductItemRenderer.h"
#include "module/world2/room/ProductsBySku.h"
#include "platform/events/EventDispatcher.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/Subscription.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

class LineItem;
class LineItemMoveInfo;
class StageViewDescription;

// One row of the moved-items window: the report, a line item made for it and, once the owner's
// stage view has arrived, the name of the room the item went to.
class LineItemMoveInfoWithLineItem : public platform::EventDispatcher {
public:
    static constexpr const char* ROOM_NAME_CHANGED = "roomNameChanged";
    LineItemMoveInfoWithLineItem(std::shared_ptr<LineItemMoveInfo> info, std::shared_ptr<LineItem> lineItem)
        : lineItemMoveInfo_(std::move(info)), lineItem_(std::move(lineItem)) {}
    const std::shared_ptr<LineItemMoveInfo>& lineItemMoveInfo() const { return lineItemMoveInfo_; }
    const std::shared_ptr<LineItem>& lineItem() const { return lineItem_; }
    const Text& roomName() const { return roomName_; }
    // Announced with "roomNameChanged", so a row showing it follows.
    void setRoomName(Text name);

private:
    std::shared_ptr<LineItemMoveInfo> lineItemMoveInfo_;
    std::shared_ptr<LineItem> lineItem_;
    Text roomName_;
};

// The view of one row: the shop's tile of the item and the name of the room it went to.
class LineItemMoveInfoWithLineItemRenderer : public platform::HBox {
public:
    explicit LineItemMoveInfoWithLineItemRenderer(std::shared_ptr<LineItemMoveInfoWithLineItem> row);
    const std::shared_ptr<ProductItemRenderer>& tile() const { return tile_; }

protected:
    void createChildren() override;

private:
    std::shared_ptr<LineItemMoveInfoWithLineItem> row_;
    std::shared_ptr<ProductItemRenderer> tile_;
    std::shared_ptr<platform::Label> room_;
    Subscription nameChanged_;
};

// Tells the owner which items of a saved room the server moved elsewhere, and where to. It loads
// the products and the owner's rooms by itself each time it is added to the stage; its close and
// OK buttons only raise "close", and its caller removes it.
class LineItemMoveInfoWindow : public KalvoWindow {
public:
    static constexpr int MAX_ROWS = 4;
    static constexpr double ROW_HEIGHT = ProductItemRenderer::HEIGHT;

    LineItemMoveInfoWindow();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const ValueList& lineItemMoveInfos() const { return lineItemMoveInfos_; }
    void setLineItemMoveInfos(ValueList infos) { lineItemMoveInfos_ = std::move(infos); }
    // Null until the products have arrived.
    const std::shared_ptr<std::vector<std::shared_ptr<LineItemMoveInfoWithLineItem>>>& lineItemMoveInfosWithLineItems()
        const {
        return rows_;
    }
    const std::shared_ptr<StageViewDescription>& stageViewDescription() const { return stageViewDescription_; }

    // What the window does on being added to the stage: the stage view, then the products.
    void load();

protected:
    void createChildren() override;

private:
    void loadStageView();
    void loadProducts();
    // Answers of load number `number`.
    void stageViewArrived(int number, const Value& reply);
    void productsArrived(int number, const roommodel::ProductsBySku& bySku);
    void askToClose();
    void matchRoomNames();
    void showRows();

    ValueList lineItemMoveInfos_;
    std::shared_ptr<std::vector<std::shared_ptr<LineItemMoveInfoWithLineItem>>> rows_;
    std::shared_ptr<StageViewDescription> stageViewDescription_;
    // Answers of an earlier load are dropped.
    int loadNumber_ = 0;
    std::shared_ptr<platform::Label> message_;
    std::shared_ptr<platform::VBox> rowBox_;
    std::shared_ptr<platform::Button> okButton_;
    Subscription added_;
    Subscription ok_;
};

}  // namespace kalvo
