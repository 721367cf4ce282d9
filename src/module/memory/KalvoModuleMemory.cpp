#include "module/memory/KalvoModuleMemory.h"

#include "module/memory/MemoryMediator.h"
#include "module/memory/MemoryProxy.h"

namespace kalvo::memory {

std::vector<const ClassInfo*> KalvoModuleMemory::getClassList() const {
    return {&MemoryProxy::classInfoStatic(), &MemoryMediator::classInfoStatic()};
}

}  // namespace kalvo::memory
