#pragma once

namespace kalvo {

class ChecksumBuilder;

// A server-validated form: feeds its data properties into a checksum builder, by name.
class IForm {
public:
    virtual ChecksumBuilder& buildChecksum(ChecksumBuilder& builder) const = 0;

protected:
    ~IForm() = default;
};

}  // namespace kalvo
