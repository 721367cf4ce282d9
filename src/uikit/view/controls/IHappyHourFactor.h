#pragma once

namespace kalvo {

// What the kit's views read of a running happy hour: how many times its reward counts.
class IHappyHourFactor {
public:
    virtual ~IHappyHourFactor() = default;
    virtual double factor() const = 0;
};

}  // namespace kalvo
