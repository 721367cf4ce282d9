/*
 * Keeps an avatar's action queue and computes facings. A received list goes through take, which
 * merges or replaces the queue, and then play, which hands over actions until one has to last. The
 * caller must call play again to go on after such an action.
 */
#include "domain/room/ActionQueue.h"

#include <cmath>
#include <numbers>

#include "domain/room/AvatarInterfaces.h"
#include "domain/room/Avatars.gen.h"

namespace kalvo {

namespace {

bool isCancelAt(const IAvatarAction& action) {
    const auto& type = action.type();
    return type && type->val() == AvatarActionType::CANCELAT_VALUE;
}

}  // namespace

std::shared_ptr<ArrayCollection> ActionQueue::take(const std::shared_ptr<ArrayCollection>& queue,
                                                   const std::shared_ptr<ArrayCollection>& received) {
    if (!received) return nullptr;
    if (received->length() > 0) {
        auto* cancel = received->getItemAt(0).asPtr<IAvatarCancelAtAction>();
        if (cancel && isCancelAt(*cancel)) {
            // Read unsigned: a negative id lies above every sequence id and cuts nothing.
            const int64_t from = static_cast<uint32_t>(cancel->cancelId());
            received->removeItemAt(0);
            auto next = std::make_shared<ArrayCollection>();
            if (queue) {
                // With cancelId 12 and queued ids 10 to 13, 10 and 11 stay. Entries that are not
                // actions stay as well. Widening both sides to 64 bits keeps the comparison
                // signed, so a negative sequence id counts as below the cut.
                for (const Value& queued : queue->items()) {
                    const auto* action = queued.asPtr<IAvatarAction>();
                    if (!action || int64_t{action->sequenceId()} < from) next->addItem(queued);
                }
            }
            for (const Value& action : received->items()) next->addItem(action);
            return next;
        }
    }
    // A copy, because play removes entries from the queue and would otherwise empty the received
    // list.
    return std::make_shared<ArrayCollection>(ValueList(received->items()));
}

void ActionQueue::receive(WorldBaseAvatar& avatar, const std::shared_ptr<ArrayCollection>& received, bool hasContext) {
    avatar.setActionQueue(take(avatar.actionQueue(), received));
    play(avatar, hasContext);
}

void ActionQueue::play(WorldBaseAvatar& avatar, bool hasContext) {
    for (;;) {
        // Cleared before each action, so that a lock found after setCurrentAction was set during
        // that action and not left over from an earlier one.
        avatar.setClientDurableActionLock(false);
        // Read again on every turn: a view answering "actionChange" may replace the queue.
        const auto queue = avatar.actionQueue();
        if (!queue || queue->length() == 0 || !hasContext) return;
        // Taken out before it becomes current, so a nested call to play from a view does not meet
        // the same action again.
        Value next = queue->removeItemAt(0);
        auto action = std::dynamic_pointer_cast<IAvatarAction>(next.isObject() ? next.asObject() : nullptr);
        if (!action) continue;  // not an action: nothing to play
        avatar.setCurrentAction(action);
        if (dynamic_cast<const IAvatarDurableAction*>(action.get()) || avatar.clientDurableActionLock()) return;
    }
}

// Follows 7 with 8; with no current action numbering starts at 0.
int32_t ActionQueue::followUpSequenceId(const IAvatarAction* current) {
    return current ? current->sequenceId() + 1 : 0;
}

double ActionQueue::rollForViewpoint(int32_t viewpoint) {
    constexpr double pi = std::numbers::pi;
    switch (viewpoint) {
        case 0:
            return -3 * pi / 4;
        case 1:
            return -pi / 2;
        case 2:
            return -pi / 4;
        case 3:
            return 0;
        case 4:
            return pi / 4;
        case 5:
            return pi / 2;
        case 6:
            return 3 * pi / 4;
        case 7:
            return pi;
        default:
            return 0;
    }
}

double ActionQueue::turn(double roll, bool clockwise) {
    constexpr double pi = std::numbers::pi;
    double r = roll + (clockwise ? pi / 4 : -pi / 4);
    // One correction is enough for a roll already within [-pi, pi]: turning clockwise from pi
    // gives 5pi/4, which becomes -3pi/4.
    if (r > pi) r -= 2 * pi;
    if (r < -pi) r += 2 * pi;
    return r;
}

}  // namespace kalvo
