#pragma once

#include "runtime/factory/GenericFactory.h"

// The runtime's module members, registered with the core's: the runtime library keeps no module
// registry of its own.
namespace kalvo::runtimemembers {

using GenericFactory = ::kalvo::GenericFactory;

}  // namespace kalvo::runtimemembers
