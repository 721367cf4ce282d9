/*
 * Builds the traits for an unknown-alias object that is created from names instead of being read.
 */
#include "platform/amf/UnknownAliasObject.h"

namespace kalvo::platform {

namespace {
std::shared_ptr<const Amf3Traits> makeTraits(Text alias, std::vector<Text> sealed, bool dynamic) {
    auto t = std::make_shared<Amf3Traits>();
    t->alias = std::move(alias);
    t->sealed = std::move(sealed);
    t->dynamic = dynamic;
    // Sized from t->sealed because the parameter has been moved from; each sealed name gets a null
    // setter.
    t->setters.assign(t->sealed.size(), nullptr);
    return t;
}
}  // namespace

UnknownAliasObject::UnknownAliasObject(Text alias, std::vector<Text> sealed, bool dynamic)
    : traits_(makeTraits(std::move(alias), std::move(sealed), dynamic)) {}

}  // namespace kalvo::platform
