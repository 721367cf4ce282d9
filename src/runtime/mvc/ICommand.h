#pragma once

#include "platform/value/Value.h"
#include "runtime/mvc/INotifier.h"

namespace kalvo {

// Made anew for every call of the operation name its factory is registered under.
class ICommand : public virtual INotifier {
public:
    virtual Value execute(Args args) = 0;
};

}  // namespace kalvo
