#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/value/Object.h"
#include "platform/value/Value.h"

namespace kalvo {

// Counters of FameDetails and SocialDetails addressed by the names pushed messages give them.
class CounterNames {
public:
    // Drops each underscore, upper-cases the letter after it and lower-cases the others:
    // "GAMES_WON" -> "gamesWon", "BONUS_FP" -> "bonusFp".
    static std::string fieldName(std::string_view counterName);
    // Whether the record declares a readable and writable field of that name.
    static bool has(const Object& record, std::string_view field);
    // The field's value; none for a name that is no field of the record.
    static std::optional<Value> read(const Object& record, std::string_view field);
    // Writes through the field's setter (so it notifies); false, and nothing written, for a name
    // that is no field of the record.
    static bool write(Object& record, std::string_view field, const Value& value);
};

}  // namespace kalvo
