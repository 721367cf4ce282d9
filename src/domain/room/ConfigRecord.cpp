/*
 * Feeds a record's fields into a checksum through its IDomainObject side; a record without that
 * side adds nothing.
 */
#include "domain/room/ConfigRecord.h"

#include "domain/support/IDomainObject.h"

namespace kalvo {

void ConfigRecord::addChecksum(ChecksumBuilder& builder) const {
    if (const auto* fields = dynamic_cast<const IDomainObject*>(this)) fields->buildChecksum(builder);
}

}  // namespace kalvo
