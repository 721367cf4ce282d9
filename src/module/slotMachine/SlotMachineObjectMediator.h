#pragma once

#include <string_view>
#include <vector>

#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

// The member "SlotMachineObjectMediator" of a slot machine standing in a room: a click on the
// object (relayed to its context by the object's mouse relay) opens the slot machine.
class SlotMachineObjectMediator : public ControllerMediator {
public:
    static constexpr std::string_view NAME = "SlotMachineObjectMediator";
    static constexpr const char* SLOT_MACHINE_CONTEXT = "com.kalvo.games::SlotMachine";
    static constexpr const char* COLOUR = "Red";

    SlotMachineObjectMediator();
    ~SlotMachineObjectMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {}; }
    void initialize() override;
    void dispose() override;

private:
    Subscription click_;
};

}  // namespace kalvo
