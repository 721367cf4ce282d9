#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "module/events/Events.texts.h"
#include "platform/util/Subscription.h"
#include "platform/value/Value.h"

namespace kalvo {

class IUserData;

// The signed-on user and the moments the texts change, as the event views read them.
namespace eventsui {

// A text of the bundle "events", read when a view (re)labels itself.
using Caption = texts::TextRef<0>;

std::shared_ptr<IUserData> user();
int32_t ownProfileId();
// Asked at the moment of use: a right may have been taken away.
bool holds(const char* privilege);
// Runs fn whenever the texts may have changed (a bundle loaded after a view was made).
[[nodiscard]] Subscription whenTextsChange(std::function<void()> fn);

}  // namespace eventsui
}  // namespace kalvo
