#pragma once

#include <list>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/utils/ITickState.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

// The member "TickProvider" of "com.kalvo::TickProvider": counts of seconds on the loop's
// clock, one tick a second.
//
// A target timer moves by its step towards its target each second (never past it), raising
// "TickEvent.TICK" after each move; on reaching the target it becomes done, raises
// "TickEvent.DONE" once and stops until restarted. An endless timer moves in its direction (up
// when none is given) for as long as it is registered. Unregistering a state stops it and
// raises "TickEvent.UNREGISTERED" on it. Registrants are told apart as values are (objects by
// identity).
class TickProvider : public ControllerMediator, public ITickProvider {
public:
    static constexpr std::string_view CONTEXT = contexts::TickProvider;
    static constexpr int64_t tickIntervalMs = 1000;

    TickProvider() = default;
    ~TickProvider() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text("TickProvider"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&ITickProvider::desc}; }
    void initialize() override {}
    // Unregisters every state.
    void dispose() override;

    std::shared_ptr<ITickState> registerEndlessTimer(Value registrant, double startSeconds = 0.0,
                                                     std::shared_ptr<TickDirection> direction = nullptr,
                                                     uint32_t step = 1u, Value data = Value::null()) override;
    std::shared_ptr<ITickState> registerTargetTimer(Value registrant, double startSeconds, double targetSeconds,
                                                    uint32_t step = 1u, Value data = Value::null()) override;
    void unregisterAllStatesByRegistee(Value registrant) override;
    void unregisterState(std::shared_ptr<ITickState> state) override;
    std::shared_ptr<Array> getStatesByRegistee(Value registrant) override;

private:
    struct Registration {
        Value registrant;
        std::shared_ptr<ITickState> state;
    };
    std::shared_ptr<ITickState> add(Value registrant, std::shared_ptr<ITickState> state);

    // In the order of registration; each state's place found by its address, so one state
    // leaves without a search.
    std::list<Registration> registrations_;
    std::unordered_map<const ITickState*, std::list<Registration>::iterator> places_;
};

}  // namespace kalvo
