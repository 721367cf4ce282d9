/*
 * Looks up a key in the snapshot text bundle through the shared ResourceManager.
 */
#include "module/snapshot/curtains/CurtainTexts.h"

#include "platform/ui/resources/ResourceManager.h"

namespace kalvo::snapshot {

Text snapshotText(std::string_view key) {
    return ResourceManager::getInstance().getString(Text(SNAPSHOT_BUNDLE), Text(std::string(key)));
}

}  // namespace kalvo::snapshot
