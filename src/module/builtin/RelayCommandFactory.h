#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "callproxy/CallProxy.h"
#include "platform/value/Value.h"

namespace kalvo {

// The relay of one notification name on a bus: the contexts registered for it, and a command
// per call that calls the operation of that name, with the call's arguments, on each of them.
class RelayCommandFactory : public ICommandFactory {
public:
    explicit RelayCommandFactory(Text notificationName) : name_(std::move(notificationName)) {}

    const Text& notificationName() const { return name_; }
    // A context registered twice is called once; each registration needs its own removal.
    void registerTarget(Text contextName, Value extra = Value::null());
    // Removes one registration of the context with that extra value; none is ignored.
    void unregisterTarget(const Text& contextName, const Value& extra = Value::null());
    std::size_t length() const { return targets_.size(); }

    std::shared_ptr<ICommand> create() override;

private:
    struct Target {
        Text context;
        Value extra;
    };
    Text name_;
    std::vector<Target> targets_;
};

}  // namespace kalvo
