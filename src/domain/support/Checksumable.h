#pragma once

namespace kalvo {

class ChecksumBuilder;

// A configuration record: feeds each of its properties into the builder.
class Checksumable {
public:
    virtual void addChecksum(ChecksumBuilder& builder) const = 0;

protected:
    ~Checksumable() = default;
};

}  // namespace kalvo
