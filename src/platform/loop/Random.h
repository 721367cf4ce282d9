#pragma once

#include <array>
#include <cstdint>

namespace kalvo::platform {

// A seedable generator (xoshiro256**, seeded through splitmix64) whose sequence is the same
// on every machine, so random delays and ids replay exactly in tests. The standard library's
// distributions are not used because their results differ between implementations.
class Random {
public:
    // Seeded from the operating system's entropy.
    Random();
    explicit Random(uint64_t seed) { reseed(seed); }

    void reseed(uint64_t seed);
    uint64_t seed() const noexcept { return seed_; }

    uint64_t nextU64() noexcept;
    // Uniform in [0, 1), with 53 random bits.
    double next() noexcept;
    // Uniform in [lo, hi); lo when hi <= lo.
    double range(double lo, double hi) noexcept;
    // Uniform over the integers lo..hi, both included, without modulo bias; lo when hi < lo.
    int64_t intRange(int64_t lo, int64_t hi) noexcept;

    static uint64_t entropySeed();

private:
    uint64_t seed_ = 0;
    std::array<uint64_t, 4> s_{};
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::Random;
}  // namespace kalvo
