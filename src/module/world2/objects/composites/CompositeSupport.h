#pragma once

#include <memory>
#include <string_view>

#include "callproxy/Contexts.gen.h"
#include "module/world2/objects/composites/CompositeInterfaces.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo::composites {

inline constexpr std::string_view WORLD_BUS = contexts::WorldBus;

// Raises an event meant for the context's event scripts and adopted clips: the event itself on
// the handle (where clips listen), then the relay that runs the declaration's script for it.
void raiseForScripts(const std::shared_ptr<IContextFacade>& context, std::string_view type);

}  // namespace kalvo::composites
