/*
 * Keeps one set of booth panels per runtime in a slot that stays null until install fills it; a
 * later install replaces the set.
 */
#include "module/snapshot/SnapshotPanels.h"

#include "platform/value/PerRuntime.h"

namespace kalvo::snapshot {

namespace {

struct InstalledPanels {
    std::shared_ptr<ISnapshotPanels> panels;
};

}  // namespace

const std::shared_ptr<ISnapshotPanels>& ISnapshotPanels::installed() {
    return platform::perRuntime<InstalledPanels>().panels;
}

void ISnapshotPanels::install(std::shared_ptr<ISnapshotPanels> panels) {
    platform::perRuntime<InstalledPanels>().panels = std::move(panels);
}

}  // namespace kalvo::snapshot
