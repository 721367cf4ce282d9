#pragma once

#include <cstdint>
#include <vector>

#include "platform/value/Object.h"

namespace kalvo::platform {

// A typed list of double. A fixed list keeps its length.
class VectorDouble : public Object {
public:
    VectorDouble() = default;
    explicit VectorDouble(std::vector<double> items, bool fixed = false) : items_(std::move(items)), fixed_(fixed) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::vector<double>& items() { return items_; }
    const std::vector<double>& items() const { return items_; }
    std::size_t length() const { return items_.size(); }
    bool fixed() const { return fixed_; }
    void setFixed(bool f) { fixed_ = f; }

private:
    std::vector<double> items_;
    bool fixed_ = false;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::VectorDouble;
}  // namespace kalvo
