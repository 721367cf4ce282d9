#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "module/events/Events.texts.h"
#include "platform/util/Subscription.h"
#include "platform/value/Value.h"

namespace kalvo {

class IUserData;

// The signed-on user (as the views' host gives it) and the moments the texts change, as the event
// views read them.
namespace eventsui {

// A text of the bundle "events", read when a view (re)labels itself.
using Caption = texts::TextRef<0>;

// The user's profile id, 0 without a user.
int32_t profileIdOf(const std::shared_ptr<IUserData>& user);
// Asked at the moment of use: a right may have been taken away.
bool holds(const std::shared_ptr<IUserData>& user, const char* privilege);
// Runs fn whenever the texts may have changed (a bundle loaded after a view was made).
[[nodiscard]] Subscription whenTextsChange(std::function<void()> fn);

}  // namespace eventsui
}  // namespace kalvo
