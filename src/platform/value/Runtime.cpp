#include "platform/value/Runtime.h"

#include "platform/value/BuiltinClasses.h"
#include "platform/value/Error.h"
#include "platform/value/Object.h"

namespace kalvo::platform {

namespace {
thread_local Runtime* currentRuntime = nullptr;
}

Runtime::Runtime() : previous_(currentRuntime) {
    currentRuntime = this;
    classes_.registerClass(Object::classInfoStatic());
    classes_.registerClass(Array::classInfoStatic());
    registerBuiltinClasses(classes_);
}

Runtime::~Runtime() {
    while (!owned_.empty()) owned_.pop_back();
    if (currentRuntime == this) currentRuntime = previous_;
}

Runtime& Runtime::current() {
    if (!currentRuntime) throw Error(Text("no runtime is current on this thread"));
    return *currentRuntime;
}

Runtime* Runtime::currentOrNull() noexcept { return currentRuntime; }

Runtime::Scope::Scope(Runtime& rt) : previous_(currentRuntime) { currentRuntime = &rt; }
Runtime::Scope::~Scope() { currentRuntime = previous_; }

void Runtime::claimSlot(std::type_index type, void* self, std::string_view message) {
    auto [it, inserted] = instances_.try_emplace(type, self);
    if (!inserted && it->second != self) throw Error(Text(message));
}

void Runtime::releaseSlot(std::type_index type, void* self) noexcept {
    auto it = instances_.find(type);
    if (it != instances_.end() && it->second == self) instances_.erase(it);
}

}  // namespace kalvo::platform
