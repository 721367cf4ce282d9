#pragma once

#include <map>
#include <memory>
#include <string>

#include "callproxy/interfaces/core/Core.gen.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class RelayCommandFactory;

// The member "Bus" of the relay contexts "com.kalvo.bus::World" and "com.kalvo.bus::User". A
// context registers its name for a notification name; a call of that name on the bus then
// reaches every registered context. Each name has one relay, registered on the bus context as
// the command of that call name while it has targets.
class BusMediator : public Mediator, public IBus {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text("Bus"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IBus::desc}; }
    void initialize() override {}
    void dispose() override;

    void registerInterest(Text operationName, Text contextName, Value target = Value::null()) override;
    void unregisterInterest(Text operationName, Text contextName, Value target = Value::null()) override;

    // The number of contexts registered for a name (0 without a relay).
    std::size_t targetCount(const std::string& operationName) const;

private:
    std::map<std::string, std::shared_ptr<RelayCommandFactory>> relays_;
};

}  // namespace kalvo
