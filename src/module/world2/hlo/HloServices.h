#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/value/Value.h"

namespace kalvo {

class CallProxy;
class ShopService;

namespace hlo {

// Calls fn with the context's proxy: at once when it is ready, else once it has loaded (a declared
// context is loaded for it); never for a context that is not declared or fails.
void onContext(std::string_view name, std::function<void(const std::shared_ptr<CallProxy>&)> fn);
// A fault event with the code and the text, as waiting readers receive it.
Value faultEvent(Text code, Text text);
// The fault event a reader gets for a failed call: the call's own, or one made of what came.
Value asFaultEvent(const Value& fault);

}  // namespace hlo
}  // namespace kalvo
