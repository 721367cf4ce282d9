/*
 * Sorts decoded pet commands by their runtime class and builds the broadcast body for a pet's
 * state change, filling in its members by name.
 */
#include "module/world2/room/controller/PetMessages.h"

#include "domain/Shared.gen.h"

namespace kalvo {

// The first cast that fits decides; null and objects of other classes give None, so callers need
// no null check.
PetMessages::Command PetMessages::kindOf(const std::shared_ptr<Object>& command) {
    if (std::dynamic_pointer_cast<PetTrickCommand>(command)) return Command::Trick;
    if (std::dynamic_pointer_cast<PetFeedCommand>(command)) return Command::Feed;
    if (std::dynamic_pointer_cast<PetStrokeCommand>(command)) return Command::Stroke;
    return Command::None;
}

bool PetMessages::isSoundMessage(const std::shared_ptr<Object>& body) {
    return std::dynamic_pointer_cast<PetSoundMessage>(body) != nullptr;
}

std::shared_ptr<Object> PetMessages::updateBroadcast(const Text& petId, int32_t senderId, Value update) {
    auto body = std::make_shared<PetUpdateBroadcastMessage>();
    body->set(Text("petId"), Value(petId));
    body->set(Text("senderId"), Value(senderId));
    body->set(Text("update"), std::move(update));
    return body;
}

}  // namespace kalvo
