// Call dispatch: a typed call through a context's proxy against a direct virtual call, and the
// cost of creating and deleting a context with three members (rooms make hundreds).
#include <benchmark/benchmark.h>

#include <memory>

#include "callproxy/CallProxy.h"
#include "callproxy/ProxyRepository.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/ControllerMediator.h"
#include "runtime/mvc/KalvoFacade.h"

namespace kalvo {
namespace {

// Times one small call, createInstance, through the stub a context gives out and straight through
// an interface pointer, and also the making and removal of a context. The target does little more
// than return the length of a name, so the difference between the two calls is mainly dispatch.
// members() fills a context through a Client, which has to outlive the stubs taken from it.
class Answer : public ControllerMediator, public IGenericFactory {
public:
    explicit Answer(Text name) : name_(std::move(name)) {}
    Text getMediatorName() const override { return name_; }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IGenericFactory::desc}; }
    void initialize() override {}
    void dispose() override {}
    void registerPrototype(std::shared_ptr<ClassObject>) override {}
    Value createInstance(Text name, std::shared_ptr<Array>) override {
        return Value(static_cast<int32_t>(name.size()));
    }

private:
    Text name_;
};

// The order matters: the runtime is made first and destroyed last, around the repository and the
// facade.
struct Client {
    Runtime runtime;
    ProxyRepository repository{&GeneratedCallProxy::make};
    KalvoFacade facade{nullptr, Value(), 0};
};

// Names the members M0, M1 and so on; each one implements IGenericFactory.
void members(Client& c, const char* context, int count) {
    std::vector<std::shared_ptr<IControllerMediator>> list;
    for (int i = 0; i < count; ++i) list.push_back(std::make_shared<Answer>(Text("M" + std::to_string(i))));
    c.facade.createContext(Text(context), Text(), {}, list);
}

void typedCall(benchmark::State& state) {
    Client c;
    members(c, "b::A", static_cast<int>(state.range(0)));
    // Looked up once, before the loop, so the timing covers the call but not the search for the
    // context.
    auto stub = Contexts::get("b::A")->as<IGenericFactory>();
    const Text name("Object");
    auto args = makeArray();
    for (auto _ : state) benchmark::DoNotOptimize(stub.createInstance(name, args));
}
BENCHMARK(typedCall)->Arg(1)->Arg(4);

void directVirtualCall(benchmark::State& state) {
    Runtime rt;
    std::shared_ptr<IGenericFactory> target = std::make_shared<Answer>(Text("M"));
    const Text name("Object");
    auto args = makeArray();
    for (auto _ : state) benchmark::DoNotOptimize(target->createInstance(name, args));
}
BENCHMARK(directVirtualCall);

void createAndDeleteContext(benchmark::State& state) {
    Client c;
    const Text name("b::Object_1");
    for (auto _ : state) {
        // The name is reused, so each iteration must delete its context before the next creates
        // it. Making the three members is timed too.
        members(c, "b::Object_1", 3);
        c.facade.deleteContext(name);
    }
}
BENCHMARK(createAndDeleteContext);

}  // namespace
}  // namespace kalvo
