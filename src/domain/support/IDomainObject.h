#pragma once

namespace kalvo {

class ChecksumBuilder;

// Every wire value class: feeds its content into a checksum builder and returns that builder,
// so calls chain.
class IDomainObject {
public:
    virtual ChecksumBuilder& buildChecksum(ChecksumBuilder& builder) const = 0;

protected:
    ~IDomainObject() = default;
};

}  // namespace kalvo
