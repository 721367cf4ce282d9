#pragma once

#include "core/scripting/ScriptHost.h"

namespace kalvo {

// "enterDestination"(): in the context of a door, asks the world bus for a room change to the
// door's destination (`destroom`, a room id or a property placeholder, which the bus resolves
// as for every room change). A door without destination, and a context whose model is no door,
// ask for nothing. Its value is null. The declarations run it when the own avatar walks into
// the door's area.
class EnterDestination : public ICommandHost {
public:
    static constexpr std::string_view NAME = "enterDestination";
    Value exec(const std::shared_ptr<IContextFacade>& facade, Args args) override;
};

}  // namespace kalvo
