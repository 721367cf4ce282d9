#pragma once

#include <map>
#include <memory>

#include "module/shopFurniture/queue/ShopItemQueueMediator.h"
#include "platform/value/Object.h"

namespace kalvo {

class IWorld2RoomFurnishing;

// The queue of bought furniture, "FurnitureShopItemQueue" of the world shop factory while the own
// room is edited: a press on a queued tile puts the item into the room on the cursor, with the
// home-value reward and the objects' transient data it had when it was queued.
class ShopFurnitureItemQueueMediator : public ShopItemQueueMediator {
public:
    static constexpr const char* NAME = "FurnitureShopItemQueue";

    explicit ShopFurnitureItemQueueMediator(std::shared_ptr<IWorld2RoomFurnishing> room);
    ~ShopFurnitureItemQueueMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    void initialize() override;
    void dispose() override;

    void addItemToQueue(std::shared_ptr<ILineItem> item, bool flag = false) override;
    void removeItemFromQueue(std::shared_ptr<ILineItem> item) override;

    // What was stored for a queued item (none: nothing stored).
    const std::shared_ptr<Array>* transientsOf(const ILineItem& item) const;

protected:
    void itemClicked(const std::shared_ptr<ILineItem>& item) override;

private:
    std::shared_ptr<Array> transientsOfProduct(const ILineItem& item) const;

    std::weak_ptr<IWorld2RoomFurnishing> room_;
    // By line item identity.
    std::map<const ILineItem*, std::pair<std::shared_ptr<ILineItem>, bool>> throwHomeValues_;
    std::map<const ILineItem*, std::shared_ptr<Array>> transientsArrayByLineItem_;
};

}  // namespace kalvo
