#include "module/snapshot/KalvoModuleSnapshot.h"

#include "module/snapshot/SnapshotMediator.h"

namespace kalvo::snapshot {

std::vector<const ClassInfo*> KalvoModuleSnapshot::getClassList() const {
    return {&SnapshotMediator::classInfoStatic()};
}

}  // namespace kalvo::snapshot
