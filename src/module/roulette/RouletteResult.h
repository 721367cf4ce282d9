#pragma once

#include <cstdint>

#include "module/roulette/IRouletteResult.h"

namespace kalvo {

// An immutable round result: the winning number and the own win (0 for none).
class RouletteResult : public IRouletteResult {
public:
    RouletteResult(uint32_t field, uint32_t amount) : field_(field), amount_(amount) {}
    uint32_t field() const override { return field_; }
    uint32_t amount() const override { return amount_; }

private:
    uint32_t field_;
    uint32_t amount_;
};

}  // namespace kalvo
