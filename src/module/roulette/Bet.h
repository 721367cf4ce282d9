#pragma once

#include <cstdint>
#include <vector>

#include "module/roulette/IBet.h"

// In a namespace of its own: the football tip of the wire model is kalvo::Bet.
namespace kalvo::roulette {

// An immutable bet or removal: id, stake and the field numbers it covers.
class Bet : public IBet {
public:
    Bet(uint32_t id, uint32_t amount, std::vector<int32_t> fields)
        : id_(id), amount_(amount), fields_(std::move(fields)) {}
    uint32_t id() const override { return id_; }
    uint32_t amount() const override { return amount_; }
    const std::vector<int32_t>& fields() const override { return fields_; }

private:
    uint32_t id_;
    uint32_t amount_;
    std::vector<int32_t> fields_;
};

}  // namespace kalvo::roulette
