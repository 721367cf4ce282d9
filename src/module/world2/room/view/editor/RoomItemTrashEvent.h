#pragma once

#include <memory>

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

// Raised by the furniture shop's factory whenever its queue of bought items gains an item it did
// not hold (true) or loses its last one (false).
class ShopItemQueueMediatorEvent : public platform::Event {
public:
    static constexpr const char* ITEMS_CHANGED = "ShopItemQueueMediatorEvent.ITEMS_CHANGED";

    explicit ShopItemQueueMediatorEvent(Text type, bool hasItems, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), hasItems_(hasItems) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    bool hasItems() const { return hasItems_; }
    std::shared_ptr<platform::Event> clone() const override;

private:
    bool hasItems_;
};

}  // namespace kalvo
