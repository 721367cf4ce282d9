#pragma once

#include <memory>

#include "domain/profile/Friends.gen.h"
#include "platform/value/Object.h"
#include "platform/value/Value.h"

namespace kalvo {

// The entry a cool-down's countdown belongs to, carried as the countdown's data so that an
// expiring countdown names its own entry.
class CooldownIdForTick : public Object {
public:
    CooldownIdForTick(std::shared_ptr<CooldownType> type, Text userId)
        : cooldownType_(std::move(type)), userId_(std::move(userId)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<CooldownType>& cooldownType() const { return cooldownType_; }
    const Text& userId() const { return userId_; }

private:
    std::shared_ptr<CooldownType> cooldownType_;
    Text userId_;
};

}  // namespace kalvo
