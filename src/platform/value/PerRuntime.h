#pragma once

#include <memory>

#include "platform/value/Runtime.h"

namespace kalvo::platform {

// The current runtime's one T, default-made on first use and ended with the runtime: the home of
// state a file keeps, so that two runtimes in one process never share it.
template <class T>
T& perRuntime() {
    return Runtime::current().lazy<T>([] { return std::make_shared<T>(); });
}

}  // namespace kalvo::platform
