#pragma once

#include <string_view>

#include "platform/value/Object.h"
#include "uikit/view/controls/IHappyHourFactor.h"

namespace kalvo {

// One running happy hour of one kind of reward: from start to end (server time in ms) the
// reward counts `factor` times.
class HappyHourImpl : public Object, public IHappyHourFactor {
public:
    static constexpr std::string_view KIND_FAMEPOINTS = "fp";
    static constexpr std::string_view KIND_SOCIALPOINTS = "sp";
    static constexpr std::string_view KIND_BOOSTS = "boosts";
    static constexpr std::string_view KIND_HOMEVALUE = "homevalue";
    static constexpr std::string_view KIND_DIMES = "dimes";
    // Followed by the sku or fixed name of one functional item ("fi:helps").
    static constexpr std::string_view KIND_FI = "fi:";

    HappyHourImpl(double start, double end, double factor) : start_(start), end_(end), factor_(factor) {}

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    double start() const { return start_; }
    double end() const { return end_; }
    double factor() const override { return factor_; }

private:
    double start_;
    double end_;
    double factor_;
};

}  // namespace kalvo
