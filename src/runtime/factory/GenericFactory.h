#pragma once

#include <string>
#include <unordered_map>

#include "callproxy/interfaces/core/Core.gen.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

// The one member of "com.kalvo::GenericFactory": creates instances of registered classes by
// their qualified name, for code that knows a class only by name (declaration scripts).
class GenericFactory : public Mediator, public IGenericFactory {
public:
    static constexpr std::size_t kMaxArguments = 12;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text("GenericFactory"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IGenericFactory::desc}; }
    void initialize() override;
    void dispose() override {}

    void registerPrototype(std::shared_ptr<ClassObject> cls) override;
    Value createInstance(Text name, std::shared_ptr<Array> args) override;

    // Registers a class directly, under its qualified name.
    void registerClass(const ClassInfo& cls);

private:
    std::unordered_map<std::string, const ClassInfo*> registry_;
};

}  // namespace kalvo
