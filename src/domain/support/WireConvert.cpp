/*
 * Builds the error texts for failed wire conversions and unsupplied operations; both functions
 * throw, so callers need no return path after them.
 */
#include "domain/support/WireConvert.h"

#include <string>

#include "platform/value/Error.h"

namespace kalvo {

void throwCoercion(const Value& v, std::string_view typeName) {
    throw Error("Type Coercion failed: cannot convert " + toDisplayText(v) + " to " + std::string(typeName));
}

void throwAbstractMethod(std::string_view operation) {
    throw Error(Text("accessing abstract method " + std::string(operation)));
}

}  // namespace kalvo
