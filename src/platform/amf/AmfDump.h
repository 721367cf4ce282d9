#pragma once

#include <string>

#include "platform/value/Object.h"

namespace kalvo::platform {

// A readable form of a decoded value, for developers and for tests. Objects reached more than
// once are labelled "&n" where first seen and written "*n" afterwards, so identities and cycles
// show. Integers print bare, doubles with a trailing "d" (3.5d), texts quoted.
//   compact:   [&1 {a: 1}, *1]
//   otherwise: one value per line, indented by two spaces per level.
std::string dumpAmfValue(const Value& v, bool compact = true);

}  // namespace kalvo::platform

namespace kalvo {
using platform::dumpAmfValue;
}  // namespace kalvo
