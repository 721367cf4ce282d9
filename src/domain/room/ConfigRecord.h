#pragma once

#include "domain/support/BaseInterfaces.h"
#include "domain/support/Checksumable.h"

namespace kalvo {

// What every configuration record of the room tree is: a record (ICfgClass) that feeds its own
// fields into a checksum, in declaration order, as its generated class's buildChecksum does.
class ConfigRecord : public ICfgClass, public Checksumable {
public:
    void addChecksum(ChecksumBuilder& builder) const override;
};

}  // namespace kalvo
