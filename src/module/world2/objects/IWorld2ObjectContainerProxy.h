#pragma once

#include <memory>

#include "platform/value/Value.h"
#include "runtime/mvc/IProxy.h"

namespace kalvo {

class World2ObjectContainer;

// How a container-editing context holds its container: the member "Model", whose data is the
// container.
class IWorld2ObjectContainerProxy {
public:
    virtual ~IWorld2ObjectContainerProxy() = default;
    virtual std::shared_ptr<World2ObjectContainer> container() const = 0;
};

// The member "Model" of a new container-editing context, holding container.
std::shared_ptr<IProxy> makeObjectContainerProxy(std::shared_ptr<World2ObjectContainer> container);

}  // namespace kalvo
