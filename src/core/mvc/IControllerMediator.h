#pragma once

#include <vector>

#include "callproxy/InterfaceDesc.h"
#include "core/mvc/INotifier.h"
#include "platform/value/Text.h"

namespace kalvo {

// A member that answers calls: the call interfaces it lists are registered on the call proxy.
class IControllerMediator : public virtual INotifier {
public:
    virtual Text getMediatorName() const = 0;
    // A null entry is not a call interface (a factoring error).
    virtual std::vector<const InterfaceDesc*> listNotificationInterests() const = 0;
    virtual void initialize() = 0;
    virtual void dispose() = 0;
};

// A controller that also owns a view component.
class IMediator : public virtual IControllerMediator {
public:
    virtual Value getViewComponent() const = 0;
};

// A data member: holds data of its context and never answers calls.
class IProxy : public virtual INotifier {
public:
    virtual Text getProxyName() const = 0;
    virtual void initialize() = 0;
    virtual void dispose() = 0;
};

// Made anew for every call of the operation name its factory is registered under.
class ICommand : public virtual INotifier {
public:
    virtual Value execute(Args args) = 0;
};

class ITerminateable {
public:
    virtual ~ITerminateable() = default;
    virtual void terminate() = 0;
};

}  // namespace kalvo
