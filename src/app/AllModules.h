#pragma once

#include "platform/value/Runtime.h"

namespace kalvo {

// Registers every library's type bridges, module members and start-up hooks with the runtime, in
// the order the build declares the libraries. Called once per runtime, before anything crosses a
// call interface.
void registerAllModules(Runtime& runtime);

}  // namespace kalvo
