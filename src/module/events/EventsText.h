#pragma once

#include <cstdint>
#include <memory>

#include "platform/value/Value.h"

namespace kalvo {

class IUserData;

// The texts of the bundle "events" and the signed-on user, as the event views read them.
namespace eventsui {

Text text(const char* key);
std::shared_ptr<IUserData> user();
int32_t ownProfileId();
// Asked at the moment of use: a right may have been taken away.
bool holds(const char* privilege);

}  // namespace eventsui
}  // namespace kalvo
