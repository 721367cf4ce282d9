#pragma once

#include "domain/catalogue/Appearance.gen.h"
#include "domain/support/BaseInterfaces.h"

namespace kalvo {

// The client class of pet food: new objects are of type PETFOOD, and validate says when one is
// of another type.
class PetFoodImpl : public PetFood, public IValidateable {
public:
    PetFoodImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void initDefaults() override;
    // "Must be of type petfood!" when the type is missing or not PETFOOD; else nothing.
    std::shared_ptr<Array> validate() override;
};

}  // namespace kalvo
