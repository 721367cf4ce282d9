#include "runtime/factory/GenericFactory.h"

#include "platform/log/Log.h"
#include "platform/value/ClassObject.h"
#include "platform/value/Error.h"

namespace kalvo {

void GenericFactory::initialize() {
    registerClass(Object::classInfoStatic());
}

void GenericFactory::registerPrototype(std::shared_ptr<ClassObject> cls) {
    if (!cls) throw Error("registerPrototype needs a class");
    registerClass(cls->describedClass());
}

void GenericFactory::registerClass(const ClassInfo& cls) {
    const std::string name(cls.qualifiedName());
    if (registry_.count(name)) throw Error("reregistering already registered propertyoe " + name);
    registry_.emplace(name, &cls);
}

Value GenericFactory::createInstance(Text name, std::shared_ptr<Array> args) {
    auto it = registry_.find(name.str());
    if (it == registry_.end()) throw Error("trying to create unknown type " + name);
    if (!args) return Value(it->second->create());
    if (args->length() > kMaxArguments) {
        // Nothing is made; say so, since an empty result looks like success.
        Log::instance()
            .getLogger("com.kalvo.core.factory.GenericFactory")
            ->warn("createInstance of {0} with {1} arguments: at most 12 are supported",
                   {Value(name), Value::fromUint(static_cast<uint32_t>(args->length()))});
        return Value();
    }
    return Value(it->second->create(Args(args->items())));
}

}  // namespace kalvo
