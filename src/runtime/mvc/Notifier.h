#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/util/WeakSelf.h"
#include "platform/value/Object.h"
#include "platform/value/Responder.h"
#include "runtime/mvc/INotifier.h"
#include "runtime/mvc/RemoteService.h"

namespace kalvo {

class CallProxy;
namespace platform {
class EventLoop;
class Logger;
class Runtime;
}  // namespace platform

namespace member_detail {
template <class Method>
struct Owner;
template <class R, class C>
struct Owner<R C::*> {
    using type = C;
};
}  // namespace member_detail

// The base of every member (mediators, controllers, data members): it holds the facade of the
// member's context (set just before initialize, cleared on removal) and is the one face through
// which a member reaches its surroundings: the loop, its log, other contexts, remote services,
// and callbacks bound to it weakly.
//
// Once a member has left its context (it was removed, or its context was deleted), it reaches
// nothing: available<>() and remote<>() are empty, context<>() throws, and weakly bound callbacks
// do nothing. The first such use logs one line, so a stray timer or a late answer shows in the
// log without flooding it. A member that never joined a context (made on its own, as helpers and
// tests do) reaches contexts as any other code does.
class Notifier : public Object, public virtual INotifier {
public:
    std::shared_ptr<IContextFacade> facade() const final { return facade_; }
    void setFacade(std::shared_ptr<IContextFacade> facade) final;

    // Joined a context and not yet removed from it.
    bool inContext() const { return facade_ != nullptr; }
    bool leftContext() const { return left_; }

protected:
    static platform::EventLoop& loop();
    // The runtime the member lives in, for what it keeps per runtime (instances, lazy state).
    static platform::Runtime& runtime();
    // The member's logger: its class name with "::" read as "." ("com.kalvo.chat.ChatMediator").
    platform::Logger& log() const;

    // The call proxy of an initialized context, or null.
    std::shared_ptr<CallProxy> available(std::string_view name) const;
    // The typed stub of an initialized context; empty when it is not there.
    template <class I>
    std::optional<typename I::Stub> available(std::string_view name) const {
        auto proxy = available(name);
        if (!proxy) return std::nullopt;
        return typename I::Stub(std::move(proxy));
    }
    // The typed stub of a context the member cannot do without; throws Error naming the context
    // when it does not exist (or the member has left its own).
    template <class I>
    typename I::Stub context(std::string_view name) const {
        return typename I::Stub(requireContext(name));
    }

    // A remote service stub by name (the service's own name unless given: "RoomService(<room id>)"
    // for a room-bound one); empty, with one log line, as remoteService() says.
    template <class Service>
    std::shared_ptr<Service> remote(std::string_view name = Service::NAME) const {
        if (!reachable(name)) return nullptr;
        return remoteService<Service>(name, &log());
    }

    // A callable that calls the method on this member with `bound...` and then the call's own
    // arguments (none if the method takes none of them), and does nothing once the member is gone
    // or has left its context. It holds the member weakly: store it anywhere.
    template <class Method, class... Bound>
    auto weakly(Method method, Bound&&... bound) const {
        using T = typename member_detail::Owner<Method>::type;
        static_assert(std::is_base_of_v<Notifier, T>, "weakly binds a method of the member itself");
        return platform::weaklyGuarded(
            weakSelf<T>(), [](T& member) { return static_cast<const Notifier&>(member).reachable("a callback"); },
            method, std::forward<Bound>(bound)...);
    }

    // A responder whose result and fault go to the two methods as weakly() binds them; a null
    // fault handler ignores faults.
    template <class OnResult, class OnFault, class... Bound>
    std::shared_ptr<IResponder> responder(OnResult onResult, OnFault onFault, const Bound&... bound) const {
        Responder::Fn fault;
        if constexpr (!std::is_null_pointer_v<OnFault>) fault = weakly(onFault, bound...);
        return makeResponder(weakly(onResult, bound...), std::move(fault));
    }

    // The member as a weak pointer of its own type; throws when no shared_ptr holds it yet.
    template <class T>
    std::weak_ptr<T> weakSelf() const {
        auto* self = dynamic_cast<T*>(const_cast<Notifier*>(this));
        auto weak = self ? platform::weakOf(self) : std::weak_ptr<T>();
        if (weak.expired()) throwNotShared();
        return weak;
    }

private:
    // False, logging the first time only, once the member has left its context.
    bool reachable(std::string_view what) const;
    std::shared_ptr<CallProxy> requireContext(std::string_view name) const;
    std::string memberName() const;
    [[noreturn]] void throwNotShared() const;

    std::shared_ptr<IContextFacade> facade_;
    bool left_ = false;
    mutable bool leftLogged_ = false;
    mutable std::shared_ptr<platform::Logger> log_;
};

}  // namespace kalvo
