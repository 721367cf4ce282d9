/*
 * Wraps a container in its proxy and returns it as a plain IProxy.
 */
#include "module/world2/objects/World2ObjectContainerProxy.h"

namespace kalvo {

std::shared_ptr<IProxy> makeObjectContainerProxy(std::shared_ptr<World2ObjectContainer> container) {
    return std::make_shared<World2ObjectContainerProxy>(std::move(container));
}

}  // namespace kalvo
