/*
 * Exposes the embedded sheet as a view with its explicit size, without copying it or searching for
 * a terminator.
 */
#include "platform/ui/style/BuiltinStyleSheet.h"

namespace kalvo::embedded {
extern const char kalvoStyleSheet[];
extern const unsigned long kalvoStyleSheetSize;
}  // namespace kalvo::embedded

namespace kalvo::platform {

std::string_view builtinStyleSheet() {
    return {embedded::kalvoStyleSheet, embedded::kalvoStyleSheetSize};
}

}  // namespace kalvo::platform
