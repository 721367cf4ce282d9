/*
 * Answers the module's class list from the member classes that the generated SnapshotClientClasses
 * names.
 */
#include "module/snapshot/KalvoModuleSnapshot.h"

#include "module/snapshot/SnapshotClientClasses.gen.h"

namespace kalvo::snapshot {

std::vector<const ClassInfo*> KalvoModuleSnapshot::getClassList() const {
    return memberClassList(SnapshotClientClasses::memberClasses());
}

}  // namespace kalvo::snapshot
