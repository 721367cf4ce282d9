#pragma once

#include <string_view>

namespace kalvo::platform {

// The text of the client's built-in style sheet (kalvo.css, built in).
std::string_view builtinStyleSheet();

}  // namespace kalvo::platform
