/*
 * Keeps one table per runtime from interface names to factories and the objects they made. The
 * table is filled with two replaceable entries on first use; put changes entries, and instance
 * runs a factory on the first request, then returns the stored pointer. Objects pass through as
 * void pointers, so the recorded type_index is what makes the cast in getInstance valid.
 */
#include "platform/ui/managers/Singleton.h"

#include "platform/loop/EventLoop.h"
#include "platform/ui/ToolTipManager.h"
#include "platform/ui/managers/PopUpManager.h"
#include "platform/value/Error.h"

namespace kalvo::platform {

namespace {

// The runtime owns objects of a known type; an instance is kept through this.
struct Held {
    // A shared_ptr<void> keeps the deleter of the real type, so the object is destroyed correctly
    // although its type is unknown here.
    std::shared_ptr<void> object;
};

}  // namespace

class Singleton::Registry {
public:
    std::unordered_map<Text, Entry> entries;
};

Singleton::Registry& Singleton::registry(Runtime& runtime) {
    return runtime.lazy<Registry>([&runtime] {
        auto r = std::make_shared<Registry>();
        // The built-in managers run on the runtime's loop; it is found (or made) when they are.
        r->entries[Text(TOOL_TIP_MANAGER)] = Entry{
            std::type_index(typeid(ToolTipManager)),
            [&runtime]() -> std::shared_ptr<void> { return std::make_shared<ToolTipManager>(EventLoop::of(runtime)); },
            nullptr, true};
        r->entries[Text(POP_UP_MANAGER)] =
            Entry{std::type_index(typeid(PopUpManagerImpl)),
                  [&runtime]() -> std::shared_ptr<void> { return std::make_shared<PopUpManagerImpl>(runtime); },
                  nullptr, true};
        return r;
    });
}

void Singleton::put(Runtime& runtime, const Text& name, std::type_index type, Make make, bool builtIn) {
    Registry& r = registry(runtime);
    auto it = r.entries.find(name);
    if (it != r.entries.end()) {
        if (it->second.instance)
            throw Error(Text("the implementation of " + name.str() + " is in use already and cannot be replaced"));
        // A built-in entry passes once: registerClass stores its replacement with builtIn false,
        // so the next registration of that name ends here.
        if (!it->second.builtIn) throw Error(Text("an implementation of " + name.str() + " is registered already"));
    }
    r.entries[name] = Entry{type, std::move(make), nullptr, builtIn};
}

void* Singleton::instance(Runtime& runtime, const Text& name, std::type_index type) {
    Registry& r = registry(runtime);
    auto it = r.entries.find(name);
    if (it == r.entries.end()) throw Error(Text("no implementation is registered for " + name.str()));
    Entry& e = it->second;
    // The match is exact, not by inheritance: a class derived from PopUpManagerImpl must be
    // registered with PopUpManagerImpl as T for getInstance<PopUpManagerImpl> to accept it.
    if (e.type != type) throw Error(Text("the implementation of " + name.str() + " is asked for as another type"));
    if (!e.instance) {
        // Runs a copy, since a factory that registers this name again would replace the stored
        // function during its own call.
        Make make = e.make;
        std::shared_ptr<void> made = make();
        if (!made) throw Error(Text("the factory of " + name.str() + " made no instance"));
        // The factory may have registered or made other singletons: look the entry up again.
        Entry& now = r.entries[name];
        // The raw pointer is read before made is moved into Held below.
        now.instance = made.get();
        now.make = nullptr;
        runtime.own(std::make_shared<Held>(Held{std::move(made)}));
        return now.instance;
    }
    return e.instance;
}

bool Singleton::hasInstance(Runtime& runtime, const Text& name) {
    Registry& r = registry(runtime);
    auto it = r.entries.find(name);
    return it != r.entries.end() && it->second.instance;
}

void Singleton::rejectEmptyFactory(const Text& name) {
    throw Error(Text("registerClass(" + name.str() + ") needs a factory"));
}

}  // namespace kalvo::platform
