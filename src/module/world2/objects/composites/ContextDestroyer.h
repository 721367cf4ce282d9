#pragma once

#include <string_view>

#include "callproxy/interfaces/core/Core.gen.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

// Lets the object's scripts delete the object's context (and so every member of it).
class ContextDestroyer : public ControllerMediator, public IContextDestroyer {
public:
    static constexpr std::string_view NAME = "ContextDestroyer";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IContextDestroyer::desc}; }
    void initialize() override;
    void dispose() override;
    Value deleteContext() override;
};

}  // namespace kalvo
