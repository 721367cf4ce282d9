#pragma once

#include <string_view>

#include "platform/value/Value.h"

namespace kalvo {

// A text of the stream views and the activity controller from its locale bundle ("alert" unless
// named; keys from texts::alert::keys), "{0}" ... filled from params, with an English stand-in
// while the bundle lacks the key.
Text activityText(std::string_view key, Args params = {});
Text activityText(std::string_view bundle, std::string_view key, Args params = {});

}  // namespace kalvo
