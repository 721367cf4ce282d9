#pragma once

#include <memory>

#include "platform/amf/Amf3Traits.h"
#include "platform/value/Object.h"

namespace kalvo::platform {

// An object read under an alias that no class is bound to (or an anonymous object with sealed
// members). It keeps the alias and the traits, and every member in received order among its
// members, so it goes out again unchanged.
class UnknownAliasObject : public Object {
public:
    explicit UnknownAliasObject(std::shared_ptr<const Amf3Traits> traits) : traits_(std::move(traits)) {}
    // An object to be written under alias with the given sealed member names.
    UnknownAliasObject(Text alias, std::vector<Text> sealed, bool dynamic);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& alias() const { return traits_->alias; }
    const std::vector<Text>& sealedNames() const { return traits_->sealed; }
    bool isDynamic() const { return traits_->dynamic; }
    const std::shared_ptr<const Amf3Traits>& traits() const { return traits_; }
    Text toString() const override { return Text("[object Object]"); }

private:
    std::shared_ptr<const Amf3Traits> traits_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::UnknownAliasObject;
}  // namespace kalvo
