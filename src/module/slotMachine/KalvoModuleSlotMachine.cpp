/*
 * Returns the class info of SlotMachineMediator as the module's single class entry.
 */
#include "module/slotMachine/KalvoModuleSlotMachine.h"

#include "module/slotMachine/SlotMachineMediator.h"

namespace kalvo {

std::vector<const ClassInfo*> KalvoModuleSlotMachine::getClassList() const {
    return {&SlotMachineMediator::classInfoStatic()};
}

}  // namespace kalvo
