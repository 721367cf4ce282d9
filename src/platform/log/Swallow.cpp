#include "platform/log/Swallow.h"

#include <exception>

#include "platform/value/Error.h"

namespace kalvo::platform {

Text currentErrorText() {
    const std::exception_ptr e = std::current_exception();
    if (!e) return Text("");
    return Text(errorStackTrace(e));
}

}  // namespace kalvo::platform
