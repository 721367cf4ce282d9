#include "platform/value/Runtime.h"

#include "platform/value/BuiltinClasses.h"
#include "platform/value/Error.h"
#include "platform/value/Object.h"

namespace kalvo::platform {

namespace {
thread_local Runtime* currentRuntime = nullptr;
// The live runtimes of this thread, newest first, chained through previous_: a runtime may end
// before one made after it (clients of a test closing in any order), and whatever becomes current
// then must be one that still lives.
thread_local Runtime* newestRuntime = nullptr;
}  // namespace

Runtime::Runtime() : previous_(newestRuntime) {
    newestRuntime = this;
    currentRuntime = this;
    classes_.registerClass(Object::classInfoStatic());
    classes_.registerClass(Array::classInfoStatic());
    registerBuiltinClasses(classes_);
}

Runtime::~Runtime() {
    // What the runtime owns ends inside it, so that what those objects ask for as they end is this
    // runtime's. An object ending here may still ask for one that ended before it: the instance is
    // forgotten before it ends, so the ask makes a new one (ended in turn), never reaching a dead one.
    {
        Scope ending(*this);
        while (!owned_.empty()) {
            std::shared_ptr<void> last = std::move(owned_.back());
            owned_.pop_back();
            std::erase_if(instances_, [&](const auto& entry) { return entry.second == last.get(); });
            last.reset();
        }
    }
    if (newestRuntime == this) {
        newestRuntime = previous_;
    } else {
        for (Runtime* r = newestRuntime; r; r = r->previous_)
            if (r->previous_ == this) {
                r->previous_ = previous_;
                break;
            }
    }
    if (currentRuntime == this) currentRuntime = newestRuntime;
}

Runtime& Runtime::current() {
    if (!currentRuntime) throw Error(Text("no runtime is current on this thread"));
    return *currentRuntime;
}

Runtime* Runtime::currentOrNull() noexcept {
    return currentRuntime;
}

Runtime::Scope::Scope(Runtime& rt) : previous_(currentRuntime) {
    currentRuntime = &rt;
}
Runtime::Scope::~Scope() {
    // The runtime that was current before may have ended inside the scope.
    for (Runtime* r = newestRuntime; r; r = r->previous_)
        if (r == previous_) {
            currentRuntime = previous_;
            return;
        }
    currentRuntime = previous_ ? newestRuntime : nullptr;
}

void Runtime::claimSlot(std::type_index type, void* self, std::string_view message) {
    auto [it, inserted] = instances_.try_emplace(type, self);
    if (!inserted && it->second != self) throw Error(Text(message));
}

void Runtime::releaseSlot(std::type_index type, void* self) noexcept {
    auto it = instances_.find(type);
    if (it != instances_.end() && it->second == self) instances_.erase(it);
}

}  // namespace kalvo::platform
