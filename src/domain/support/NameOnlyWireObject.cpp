/*
 * Feeds the member values alone, unsorted and without their names, unlike ChecksumBuilder::addMap.
 */
#include "domain/support/NameOnlyWireObject.h"

namespace kalvo {

ChecksumBuilder& NameOnlyWireObject::buildChecksum(ChecksumBuilder& builder) const {
    for (const auto& [name, value] : members().entries()) builder.addUnknown(value);
    return builder;
}

}  // namespace kalvo
