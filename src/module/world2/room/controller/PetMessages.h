#pragma once

#include <cstdint>
#include <memory>

#include "platform/value/Object.h"
#include "platform/value/Text.h"

namespace kalvo {

// The pet records of the room channel as the controller reads and writes them.
struct PetMessages {
    enum class Command { None, Trick, Feed, Stroke };
    static Command kindOf(const std::shared_ptr<Object>& command);
    static bool isSoundMessage(const std::shared_ptr<Object>& body);
    // The body of a stroke message or of a state broadcast.
    static std::shared_ptr<Object> updateBroadcast(const Text& petId, int32_t senderId, Value update);
};

}  // namespace kalvo
