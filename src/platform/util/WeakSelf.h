#pragma once

#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

namespace kalvo::platform {

// The one way a callback that someone else stores reaches its owner: through a weak pointer,
// never `this` or a strong pointer. The callback does nothing once the owner is gone; locking
// keeps the owner alive only for the one call.

namespace weak_detail {

template <class R>
R nothing() {
    if constexpr (!std::is_void_v<R>) return R{};
}

// Calls the method with the bound arguments followed by the call's own; a method that takes
// none of the call's arguments (a listener that only needs to hear that something happened) is
// called with the bound ones alone.
template <class Method, class T, class Bound, class... Call>
decltype(auto) invokeBound(Method method, T* self, Bound& bound, Call&&... call) {
    return std::apply(
        [&](auto&... b) -> decltype(auto) {
            if constexpr (std::is_invocable_v<Method, T*, decltype(b)..., Call...>)
                return std::invoke(method, self, b..., std::forward<Call>(call)...);
            else
                return std::invoke(method, self, b...);
        },
        bound);
}

}  // namespace weak_detail

// A weak pointer to an object that a shared_ptr owns (through enable_shared_from_this of the
// object or of a base); empty when no shared_ptr owns it yet, as in its constructor.
template <class T>
std::weak_ptr<T> weakOf(T* self) {
    auto owner = self->weak_from_this().lock();
    if (!owner) return {};
    return std::shared_ptr<T>(std::move(owner), self);
}

// A callable that calls `method` on the object with `bound...` and then its own arguments, and
// does nothing once the object is gone or `guard(object)` says no. What it returns when it does
// nothing is the result type's default.
template <class T, class Guard, class Method, class... Bound>
auto weaklyGuarded(std::weak_ptr<T> weak, Guard guard, Method method, Bound&&... bound) {
    return [weak = std::move(weak), guard = std::move(guard), method,
            bound = std::make_tuple(std::forward<Bound>(bound)...)](auto&&... call) mutable {
        using Result = std::remove_cvref_t<decltype(weak_detail::invokeBound(method, static_cast<T*>(nullptr), bound,
                                                                             std::forward<decltype(call)>(call)...))>;
        auto self = weak.lock();
        if (!self || !guard(*self)) return weak_detail::nothing<Result>();
        return static_cast<Result>(
            weak_detail::invokeBound(method, self.get(), bound, std::forward<decltype(call)>(call)...));
    };
}

template <class T, class Method, class... Bound>
auto weakly(std::weak_ptr<T> weak, Method method, Bound&&... bound) {
    return weaklyGuarded(
        std::move(weak), [](T&) { return true; }, method, std::forward<Bound>(bound)...);
}

// For an object held by shared_ptr, from inside one of its methods: weakly(this, &T::f, ...).
template <class T, class Method, class... Bound>
auto weakly(T* self, Method method, Bound&&... bound) {
    return weakly(weakOf(self), method, std::forward<Bound>(bound)...);
}

// Weak pointers to an owner that no shared_ptr holds (a unique_ptr member, a runtime slot, a
// local): a callback that the owner hands to someone else captures get() instead of `this`, and
// does nothing once the owner, and this member with it, is gone. Locking never extends the
// owner's life; it only tells whether the owner is still there.
template <class T>
class WeakSelf {
public:
    explicit WeakSelf(T& owner) : anchor_(&owner, [](T*) {}) {}
    WeakSelf(const WeakSelf&) = delete;
    WeakSelf& operator=(const WeakSelf&) = delete;

    std::weak_ptr<T> get() const { return anchor_; }

    // A callable bound to the owner as weakly() binds it.
    template <class Method, class... Bound>
    auto weakly(Method method, Bound&&... bound) const {
        return platform::weakly(get(), method, std::forward<Bound>(bound)...);
    }

private:
    std::shared_ptr<T> anchor_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::weakly;
using platform::weakOf;
using platform::WeakSelf;
}  // namespace kalvo
