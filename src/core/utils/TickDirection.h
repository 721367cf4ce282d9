#pragma once

#include <memory>
#include <string_view>

#include "platform/value/Object.h"

namespace kalvo {

// Whether a tick state counts up or down. Two values, compared by identity or by `val`.
class TickDirection : public Object {
public:
    static constexpr std::string_view UP_VALUE = "up";
    static constexpr std::string_view DOWN_VALUE = "down";
    static const std::shared_ptr<TickDirection>& UP();
    static const std::shared_ptr<TickDirection>& DOWN();

    explicit TickDirection(Text val) : val_(std::move(val)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& val() const { return val_; }
    bool equals(const std::shared_ptr<TickDirection>& other) const { return other && other->val_ == val_; }
    Text toString() const override { return val_; }

private:
    Text val_;
};

}  // namespace kalvo
