#pragma once

#include <memory>

#include "callproxy/CallProxy.h"

namespace kalvo {

// The typed stub class: every call interface is reached through CallProxy::as<I>().
class GeneratedCallProxy : public CallProxy {
public:
    using CallProxy::CallProxy;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    static std::shared_ptr<CallProxy> make(std::shared_ptr<IContextFacade> facade) {
        return std::make_shared<GeneratedCallProxy>(std::move(facade));
    }
};

}  // namespace kalvo
