/*
 * Turns the exception being handled into text, and resolves a category name to the current
 * runtime's logger before handing over to the header's template overload.
 */
#include "platform/log/Swallow.h"

#include <exception>

#include "platform/value/Error.h"
#include "platform/value/Runtime.h"

namespace kalvo::platform {

Text currentErrorText() {
    const std::exception_ptr e = std::current_exception();
    if (!e) return Text("");
    return Text(errorStackTrace(e));
}

void swallow(std::string_view category, std::string_view why, LogEventLevel level) {
    if (!Runtime::currentOrNull()) return;
    swallow(*Log::instance().getLogger(category), why, level);
}

}  // namespace kalvo::platform
