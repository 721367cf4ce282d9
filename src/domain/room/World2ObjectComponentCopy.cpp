/*
 * Hands a component's attitude map to its deep copy by way of copyValue; without a map, or with a
 * copy of another class, nothing changes.
 */
#include "domain/room/World2ObjectComponentCopy.h"

namespace kalvo {

void World2ObjectComponentCopy::completeCopy(Object& copy, const std::function<Value(const Value&)>& copyValue) const {
    const auto& map = attitudeImplementations();
    auto* target = dynamic_cast<World2ObjectComponentCopy*>(&copy);
    if (!map || !target) return;
    Value copied = copyValue(Value(map));
    target->setAttitudeImplementations(copied.isObject() ? copied.asObject() : nullptr);
}

}  // namespace kalvo
