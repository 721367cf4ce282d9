#pragma once

#include "runtime/mvc/IControllerMediator.h"
#include "runtime/mvc/IMediator.h"
#include "runtime/mvc/IProxy.h"
#include "runtime/mvc/Notifier.h"

namespace kalvo {

// Base of mediators and controllers. A concrete member overrides initialize, dispose and
// getMediatorName; the defaults fail so a forgotten override is found at once.
class ControllerMediator : public Notifier, public virtual IControllerMediator {
public:
    Text getMediatorName() const override;
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {}; }
    void initialize() override;
    void dispose() override;
};

class Mediator : public ControllerMediator, public virtual IMediator {
public:
    Mediator() = default;
    explicit Mediator(Value viewComponent) : viewComponent_(std::move(viewComponent)) {}
    Value getViewComponent() const override { return viewComponent_; }

protected:
    Value viewComponent_;
};

// Base of data members.
class Proxy : public Notifier, public virtual IProxy {
public:
    Proxy() = default;
    explicit Proxy(Value data) : data_(std::move(data)) {}
    Text getProxyName() const override;
    void initialize() override;
    void dispose() override;
    void setData(Value data) { data_ = std::move(data); }
    const Value& getData() const { return data_; }

protected:
    Value data_;
};

}  // namespace kalvo
