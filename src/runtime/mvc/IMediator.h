#pragma once

#include "platform/value/Value.h"
#include "runtime/mvc/IControllerMediator.h"

namespace kalvo {

// A controller that also owns a view component.
class IMediator : public virtual IControllerMediator {
public:
    virtual Value getViewComponent() const = 0;
};

}  // namespace kalvo
