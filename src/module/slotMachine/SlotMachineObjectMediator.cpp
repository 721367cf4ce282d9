/*
 * Listens for clicks on its own context and answers each by resolving the slot machine's context
 * and calling openSlotMachine there.
 */
#include "module/slotMachine/SlotMachineObjectMediator.h"

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "platform/display/MouseEvent.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

SlotMachineObjectMediator::SlotMachineObjectMediator() = default;
SlotMachineObjectMediator::~SlotMachineObjectMediator() = default;

void SlotMachineObjectMediator::initialize() {
    auto context = facade();
    if (!context) return;
    // The handlers capture nothing, so a resolve that completes after dispose touches no member of
    // this object.
    click_ = context->addEventListener(Text(platform::MouseEvent::CLICK), [](platform::Event&) {
        Contexts::resolve({Text(SLOT_MACHINE_CONTEXT)}, [](const std::vector<Value>& proxies) {
            // An empty list or a first value that is no CallProxy leaves the click without effect.
            if (auto machine = proxies.empty() ? nullptr : proxies.front().as<CallProxy>())
                machine->as<ISlotMachine>().openSlotMachine(Text(COLOUR));
        });
    });
}

void SlotMachineObjectMediator::dispose() {
    click_.reset();
}

}  // namespace kalvo
