#pragma once

#include <memory>

#include "core/shop/ShopItemQueueMediatorEvent.h"
#include "platform/events/Event.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo {

// What the trash window answers: the owner confirmed the trash list (carried along) or denied it.
class RoomItemTrashEvent : public platform::Event {
public:
    static constexpr const char* ROOM_ITEM_TRASH_CONFIRMED = "roomItemTrashConfirmed";
    static constexpr const char* ROOM_ITEM_TRASH_DENIED = "roomItemTrashDenied";

    explicit RoomItemTrashEvent(Text type, std::shared_ptr<ArrayCollection> inventoryInfos = nullptr)
        : Event(std::move(type)), inventoryInfos_(std::move(inventoryInfos)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The trash list itself on a confirmation; null unless given.
    const std::shared_ptr<ArrayCollection>& inventoryInfos() const { return inventoryInfos_; }
    std::shared_ptr<platform::Event> clone() const override;

private:
    std::shared_ptr<ArrayCollection> inventoryInfos_;
};

}  // namespace kalvo
