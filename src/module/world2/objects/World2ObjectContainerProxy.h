/*
 * Exposes a room object container as a context member registered under the name "Model". The
 * container is stored as the proxy's generic data, and container() casts it back on each call;
 * initialize and dispose do nothing.
 */
#pragma once

#include <memory>

#include "module/world2/objects/IWorld2ObjectContainerProxy.h"
#include "module/world2/objects/World2ObjectContainerImpl.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

// The member "Model" of a container-editing context, whose data is the container.
class World2ObjectContainerProxy : public Proxy, public IWorld2ObjectContainerProxy {
public:
    explicit World2ObjectContainerProxy(std::shared_ptr<World2ObjectContainer> container)
        : Proxy(Value(std::static_pointer_cast<Object>(std::move(container)))) {}
    Text getProxyName() const override { return Text("Model"); }
    void initialize() override {}
    void dispose() override {}
    std::shared_ptr<World2ObjectContainer> container() const override { return getData().as<World2ObjectContainer>(); }
};

}  // namespace kalvo
