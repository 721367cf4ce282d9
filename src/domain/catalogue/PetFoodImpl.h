#pragma once

#include "domain/World.gen.h"

namespace kalvo {

// The client class of pet food.
class PetFoodImpl : public PetFood {
public:
    PetFoodImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo
