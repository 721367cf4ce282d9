/*
 * Builds the module's class list from the member classes that MemoryClientClasses supplies.
 */
#include "module/memory/KalvoModuleMemory.h"

#include "module/memory/MemoryClientClasses.gen.h"

namespace kalvo::memory {

std::vector<const ClassInfo*> KalvoModuleMemory::getClassList() const {
    return memberClassList(MemoryClientClasses::memberClasses());
}

}  // namespace kalvo::memory
