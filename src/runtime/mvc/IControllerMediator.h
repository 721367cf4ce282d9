#pragma once

#include <vector>

#include "callproxy/InterfaceDesc.h"
#include "platform/value/Text.h"
#include "runtime/mvc/INotifier.h"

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

}  // namespace kalvo

// These types were declared here, and includers still rely on that. Included last, because
// IMediator.h includes this header.
#include "runtime/mvc/ICommand.h"
#include "runtime/mvc/IMediator.h"
#include "runtime/mvc/IProxy.h"
#include "runtime/mvc/ITerminateable.h"
