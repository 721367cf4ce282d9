/*
 * Sets the pet food type on new objects and validates by the type's value, so a separate
 * ProductType2 object with the same value passes.
 */
#include "domain/catalogue/PetFoodImpl.h"

#include "domain/catalogue/Catalogue.gen.h"

namespace kalvo {

void PetFoodImpl::initDefaults() {
    setType(std::make_shared<ProductType2>(Text(ProductType2::PETFOOD_VALUE)));
}

std::shared_ptr<Array> PetFoodImpl::validate() {
    auto problems = makeArray();
    if (!type() || type()->val() != ProductType2::PETFOOD_VALUE)
        problems->push(Value(Text("Must be of type petfood!")));
    return problems;
}

}  // namespace kalvo
