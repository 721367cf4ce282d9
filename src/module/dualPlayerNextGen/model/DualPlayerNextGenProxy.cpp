/*
 * Lets go of what a game session holds: shared objects are dropped, and each pending item is
 * handed back to the ObjectPoolManager.
 */
#include "module/dualPlayerNextGen/model/DualPlayerNextGenProxy.h"

#include "domain/catalogue/Catalogue.gen.h"
#include "domain/content/References.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "framework/games/model/GameWatcher.h"
#include "module/dualPlayerNextGen/controller/AbstractDualPlayerGameController.h"
#include "runtime/proxy/ObjectPoolManager.h"

namespace kalvo::dualPlayerNextGen {

void DualPlayerNextGenProxy::dispose() {
    enemyBaseProfileInfo.reset();
    dualPlayerGameProduct.reset();
    // std::exchange empties the optional before the release runs, so a second dispose finds
    // nothing to give back twice.
    if (dualPlayerGameProductIpe)
        ObjectPoolManager::releaseItemPendingError(*std::exchange(dualPlayerGameProductIpe, std::nullopt));
    gameRef.reset();
    if (gameRefIpe) ObjectPoolManager::releaseItemPendingError(*std::exchange(gameRefIpe, std::nullopt));
    slaveOrMasterController.reset();
    gameWatcher.reset();
}

}  // namespace kalvo::dualPlayerNextGen
