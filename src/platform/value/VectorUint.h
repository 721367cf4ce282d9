#pragma once

#include <cstdint>
#include <vector>

#include "platform/value/Object.h"

namespace kalvo::platform {

// A typed list of uint32_t. A fixed list keeps its length.
class VectorUint : public Object {
public:
    VectorUint() = default;
    explicit VectorUint(std::vector<uint32_t> items, bool fixed = false) : items_(std::move(items)), fixed_(fixed) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::vector<uint32_t>& items() { return items_; }
    const std::vector<uint32_t>& items() const { return items_; }
    std::size_t length() const { return items_.size(); }
    bool fixed() const { return fixed_; }
    void setFixed(bool f) { fixed_ = f; }

private:
    std::vector<uint32_t> items_;
    bool fixed_ = false;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::VectorUint;
}  // namespace kalvo
