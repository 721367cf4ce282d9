#pragma once

#include <memory>
#include <string_view>

#include "platform/value/Value.h"

namespace kalvo {

class World2PetAvatar;

// Raises an event on a pet's context, for its members (a plain event, or a KalvoVMDataEvent with
// the data when there is any) and for its declared event handlers. A pet without a context gets
// nothing; the answer says whether there was one.
bool raisePetEvent(const std::shared_ptr<World2PetAvatar>& pet, std::string_view type, const Value& data = Value());

}  // namespace kalvo
