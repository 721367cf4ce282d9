/*
 * Expands one 64-bit seed into four state words, advances them on every draw, and builds the
 * floating-point and integer ranges on that raw output. The seed therefore fixes the whole
 * sequence, including the extra draws a rejected integer consumes.
 */
#include "platform/loop/Random.h"

#include <random>

namespace kalvo::platform {

namespace {

uint64_t splitmix64(uint64_t& x) noexcept {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr uint64_t rotl(uint64_t x, int k) noexcept {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

Random::Random() {
    reseed(entropySeed());
}

uint64_t Random::entropySeed() {
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}

void Random::reseed(uint64_t seed) {
    seed_ = seed;
    uint64_t x = seed;
    for (auto& word : s_) word = splitmix64(x);
}

uint64_t Random::nextU64() noexcept {
    const uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

double Random::next() noexcept {
    // Dropping 11 bits leaves 53, which a double holds exactly, so the largest result is 1 -
    // 2^-53.
    return static_cast<double>(nextU64() >> 11) * 0x1.0p-53;
}

double Random::range(double lo, double hi) noexcept {
    if (!(hi > lo)) return lo;
    const double r = lo + (hi - lo) * next();
    // Rounding can land on hi for wide ranges; keep the interval half-open.
    return r < hi ? r : lo;
}

int64_t Random::intRange(int64_t lo, int64_t hi) noexcept {
    if (hi <= lo) return lo;
    const uint64_t span = static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo);  // count - 1
    // For the full range, count would wrap to 0 and the modulo would divide by zero.
    if (span == UINT64_MAX) return static_cast<int64_t>(nextU64());
    // For lo = -2 and hi = 3, count is 6 and the top 4 values are redrawn.
    const uint64_t count = span + 1;
    // Reject the top partial block so every value is equally likely.
    const uint64_t limit = UINT64_MAX - (UINT64_MAX % count + 1) % count;
    uint64_t v;
    do {
        v = nextU64();
    } while (v > limit);
    return static_cast<int64_t>(static_cast<uint64_t>(lo) + v % count);
}

}  // namespace kalvo::platform
