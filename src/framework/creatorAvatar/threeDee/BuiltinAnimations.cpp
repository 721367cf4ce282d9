/*
 * Finds the embedded ZIP archive for a sex flag and an action name by scanning a fixed table. The
 * bytes and their lengths are external symbols, the table ties each pair to its symbols, and the
 * lookup wraps the matching row in a span. Nothing is copied or unpacked here, so the caller gets
 * a view of static data that it must neither free nor write to.
 */
#include "framework/creatorAvatar/threeDee/BuiltinAnimations.h"

#include <array>

// The archives are made at build time from the skeleton description.
namespace kalvo::embedded {
// Each archive needs two symbols, because an array declared without a bound has no sizeof. The
// extern also matters: a const at namespace scope otherwise has internal linkage and could not
// refer to a definition in another translation unit.
extern const unsigned char builtinAnimation_female_still[];
extern const unsigned long builtinAnimation_female_stillSize;
extern const unsigned char builtinAnimation_female_walk[];
extern const unsigned long builtinAnimation_female_walkSize;
extern const unsigned char builtinAnimation_female_sit[];
extern const unsigned long builtinAnimation_female_sitSize;
extern const unsigned char builtinAnimation_female_lie[];
extern const unsigned long builtinAnimation_female_lieSize;
extern const unsigned char builtinAnimation_female_dance[];
extern const unsigned long builtinAnimation_female_danceSize;
extern const unsigned char builtinAnimation_female_idle1[];
extern const unsigned long builtinAnimation_female_idle1Size;
extern const unsigned char builtinAnimation_female_idle2[];
extern const unsigned long builtinAnimation_female_idle2Size;
extern const unsigned char builtinAnimation_female_wave[];
extern const unsigned long builtinAnimation_female_waveSize;
extern const unsigned char builtinAnimation_male_still[];
extern const unsigned long builtinAnimation_male_stillSize;
extern const unsigned char builtinAnimation_male_walk[];
extern const unsigned long builtinAnimation_male_walkSize;
extern const unsigned char builtinAnimation_male_sit[];
extern const unsigned long builtinAnimation_male_sitSize;
extern const unsigned char builtinAnimation_male_lie[];
extern const unsigned long builtinAnimation_male_lieSize;
extern const unsigned char builtinAnimation_male_dance[];
extern const unsigned long builtinAnimation_male_danceSize;
extern const unsigned char builtinAnimation_male_idle1[];
extern const unsigned long builtinAnimation_male_idle1Size;
extern const unsigned char builtinAnimation_male_idle2[];
extern const unsigned long builtinAnimation_male_idle2Size;
extern const unsigned char builtinAnimation_male_wave[];
extern const unsigned long builtinAnimation_male_waveSize;
}  // namespace kalvo::embedded

namespace kalvo {

namespace {

// One table row; it owns nothing. The action views a string literal and data points at a static
// array, so both stay valid for the whole run.
struct Builtin {
    bool female;
    std::string_view action;
    const unsigned char* data;
    unsigned long size;
};

// Two groups of eight actions make the 16 rows. A new action needs its symbols, a row per group
// and a larger count: too many rows fail to compile, while too few leave blank rows at the end,
// which a lookup for false and an empty name would match.
const std::array<Builtin, 16> kBuiltins{{
    {true, "still", embedded::builtinAnimation_female_still, embedded::builtinAnimation_female_stillSize},
    {true, "walk", embedded::builtinAnimation_female_walk, embedded::builtinAnimation_female_walkSize},
    {true, "sit", embedded::builtinAnimation_female_sit, embedded::builtinAnimation_female_sitSize},
    {true, "lie", embedded::builtinAnimation_female_lie, embedded::builtinAnimation_female_lieSize},
    {true, "dance", embedded::builtinAnimation_female_dance, embedded::builtinAnimation_female_danceSize},
    {true, "idle1", embedded::builtinAnimation_female_idle1, embedded::builtinAnimation_female_idle1Size},
    {true, "idle2", embedded::builtinAnimation_female_idle2, embedded::builtinAnimation_female_idle2Size},
    {true, "wave", embedded::builtinAnimation_female_wave, embedded::builtinAnimation_female_waveSize},
    {false, "still", embedded::builtinAnimation_male_still, embedded::builtinAnimation_male_stillSize},
    {false, "walk", embedded::builtinAnimation_male_walk, embedded::builtinAnimation_male_walkSize},
    {false, "sit", embedded::builtinAnimation_male_sit, embedded::builtinAnimation_male_sitSize},
    {false, "lie", embedded::builtinAnimation_male_lie, embedded::builtinAnimation_male_lieSize},
    {false, "dance", embedded::builtinAnimation_male_dance, embedded::builtinAnimation_male_danceSize},
    {false, "idle1", embedded::builtinAnimation_male_idle1, embedded::builtinAnimation_male_idle1Size},
    {false, "idle2", embedded::builtinAnimation_male_idle2, embedded::builtinAnimation_male_idle2Size},
    {false, "wave", embedded::builtinAnimation_male_wave, embedded::builtinAnimation_male_waveSize},
}};

}  // namespace

// The match is exact and case-sensitive. For false and "sit" the scan passes the eight female
// rows, then "still" and "walk", and returns the eleventh.
EmbeddedArchive builtinAnimation(bool female, std::string_view action) {
    for (const auto& b : kBuiltins)
        if (b.female == female && b.action == action) return {b.data, std::size_t(b.size)};
    return {};
}

}  // namespace kalvo
