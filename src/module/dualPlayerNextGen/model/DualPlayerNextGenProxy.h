/*
 * Holds the state of one game session as public fields, which other code fills and dispose clears.
 * The product and the game reference each come as a pair: the object itself and the optional
 * pending item that has to go back to the pool.
 */
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/value/ItemPendingError.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {
class ClientDualPlayerGameProduct;
class GameWatcher;
class IBaseProfileInfo;
class ResourceRef;
}  // namespace kalvo

namespace kalvo::dualPlayerNextGen {

class AbstractDualPlayerGameController;

// The data of one loadable game session: what its start fetched and the host that runs the game.
class DualPlayerNextGenProxy : public Proxy {
public:
    static constexpr std::string_view NAME = "DualPlayerNextGenProxy";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getProxyName() const override { return Text(NAME); }
    void initialize() override {}
    void dispose() override;

    std::shared_ptr<IBaseProfileInfo> enemyBaseProfileInfo;
    std::shared_ptr<ClientDualPlayerGameProduct> dualPlayerGameProduct;
    // Has a value only while an item is owed to the pool.
    std::optional<ItemPendingError> dualPlayerGameProductIpe;
    std::shared_ptr<ResourceRef> gameRef;
    std::optional<ItemPendingError> gameRefIpe;
    // Held by its base type, so that a MasterController or a SlaveController fits.
    std::shared_ptr<AbstractDualPlayerGameController> slaveOrMasterController;
    std::shared_ptr<GameWatcher> gameWatcher;
};

}  // namespace kalvo::dualPlayerNextGen
