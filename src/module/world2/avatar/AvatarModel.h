#pragma once

#include <cstdint>
#include <memory>

#include "domain/room/ActionQueue.h"
#include "domain/room/RoomMessages.h"
#include "module/world2/WorldModelMember.h"
#include "module/world2/objects/IActionQueueExecutor.h"

namespace kalvo {

// What avatar and pet models share over their wire class: the queue rules, and sending the lists
// this client makes through the room context. The queue runs only while the model is a member of
// its context.
template <class Wire>
class AvatarModel : public Wire, public WorldModelMember, public IActionQueueExecutor {
public:
    void doActionQueue() override { ActionQueue::play(*this, facade() != nullptr); }
    void applyActionQueue(const std::shared_ptr<ArrayCollection>& actions) override {
        ActionQueue::receive(*this, actions, facade() != nullptr);
    }

protected:
    void sendOwnActionQueue(const std::shared_ptr<ArrayCollection>& actions, int32_t senderId) {
        RoomMessages::sendOwnActions(
            *this, actions, senderId, facade() != nullptr,
            [this](const std::shared_ptr<KalvoVMDataEvent>& event) { RoomMessages::dispatchToRoom(*this, event); });
    }
    // Disposal: nothing pending, no current action (announced once more), no facing.
    void clearActions() {
        this->setDisposing(true);
        if (const auto& queue = this->actionQueue()) queue->removeAll();
        this->setCurrentAction(nullptr);
        this->setAttitude(nullptr);
    }
};

}  // namespace kalvo
