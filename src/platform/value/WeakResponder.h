#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "platform/util/WeakSelf.h"
#include "platform/value/Responder.h"

namespace kalvo::platform {

// A responder whose result and fault go to two methods of the object as weakly() binds them: with
// `bound...` first, and nothing once the object is gone. A null fault method ignores faults. The
// object is a weak pointer, a WeakSelf, or `this` of an object a shared_ptr holds (views too):
// responder(this, &T::loaded, &T::failed).
template <class T, class OnResult, class OnFault, class... Bound>
std::shared_ptr<IResponder> responder(std::weak_ptr<T> weak, OnResult onResult, OnFault onFault,
                                      const Bound&... bound) {
    Responder::Fn fault;
    if constexpr (!std::is_null_pointer_v<OnFault>) fault = weakly(weak, onFault, bound...);
    return makeResponder(weakly(std::move(weak), onResult, bound...), std::move(fault));
}

template <class T, class OnResult, class OnFault, class... Bound>
std::shared_ptr<IResponder> responder(T* self, OnResult onResult, OnFault onFault, const Bound&... bound) {
    return responder(weakOf(self), onResult, onFault, bound...);
}

template <class T, class OnResult, class OnFault, class... Bound>
std::shared_ptr<IResponder> responder(const WeakSelf<T>& self, OnResult onResult, OnFault onFault,
                                      const Bound&... bound) {
    return responder(self.get(), onResult, onFault, bound...);
}

}  // namespace kalvo::platform

namespace kalvo {
using platform::responder;
}  // namespace kalvo
