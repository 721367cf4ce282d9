/*
 * Writes counts of seconds and amounts in cents as display texts. The duration methods share
 * split, which breaks a count into units, and add fixed letters or unit texts from the bundle.
 * getFormatedPrice takes its amount from getPrice and puts it into the currency's pattern. The
 * constructor makes sure there is a bundle source, so text() uses it without a check.
 */
#include "core/utils/ConverterUtil.h"

#include <cmath>
#include <string>

#include "core/adapter/ILocaleBundles.h"
#include "core/adapter/ResourceManagerBundles.h"
#include "platform/value/Object.h"

namespace kalvo {

namespace {

struct Parts {
    int64_t days = 0, hours = 0, minutes = 0, seconds = 0;
};

// Negative seconds count as 0: a countdown past its end shows nothing left.
Parts split(int32_t total, bool withDays) {
    int64_t s = total < 0 ? 0 : total;
    Parts p;
    // Without days the hours take up the whole count: 90061 s give 25 h 1 min 1 s, and with days 1
    // d 1 h 1 min 1 s.
    if (withDays) {
        p.days = s / (3600 * 24);
        s -= p.days * 3600 * 24;
    }
    p.hours = s / 3600;
    p.minutes = (s % 3600) / 60;
    p.seconds = s - 3600 * p.hours - 60 * p.minutes;
    return p;
}

// Cuts blanks (U+0020) at both ends; a null or all-blank text gives an empty string.
std::string trimmed(const Text& t) {
    std::string s = t.isNull() ? std::string() : t.str();
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string str(const Text& t) {
    return t.isNull() ? std::string() : t.str();
}

}  // namespace

ConverterUtil::ConverterUtil(std::shared_ptr<ILocaleBundles> bundles) : bundles_(std::move(bundles)) {
    if (!bundles_) bundles_ = ResourceManagerBundles::create();
}

Text ConverterUtil::text(const std::string& key, const Value& parameters) const {
    return bundles_->getString(Text(BUNDLE), Text(key), parameters, Value());
}

Text ConverterUtil::convertSecondsToHoursAndMinutes(int32_t seconds) {
    const Parts p = split(seconds, false);
    std::string out = std::to_string(p.hours) + ":" + (p.minutes < 10 ? "0" : "") + std::to_string(p.minutes) + " h";
    return Text(out);
}

Text ConverterUtil::convertSecondsTo_h_min_sec(int32_t seconds) {
    const Parts p = split(seconds, false);
    return Text(std::to_string(p.hours) + "h " + std::to_string(p.minutes) + "min " + std::to_string(p.seconds) +
                "sec");
}

Text ConverterUtil::convertSecondsTo_d_h_min_sec_HigherThanZero(int32_t seconds, bool omitSeconds, bool skipZeroUnits) {
    const Parts p = split(seconds, true);
    // Also serves as the sign that a larger unit was written: 3605 s give 1 hour, 0 minutes, 5
    // seconds, and with skipZeroUnits 1 hour, 5 seconds.
    std::string out;
    auto write = [&](int64_t n, const char* unit) { out += std::to_string(n) + str(text(unit)) + " "; };
    if (p.days > 0) write(p.days, "timeDay");
    if (p.hours > 0 || (!out.empty() && !skipZeroUnits)) write(p.hours, "timeHour");
    if (p.minutes > 0 || (!out.empty() && !skipZeroUnits)) write(p.minutes, "timeMinute");
    // With nothing written so far the seconds come out even under omitSeconds, so 45 s still show.
    // This keeps the text from being empty, which pop_back needs when it removes the last blank.
    if (out.empty() || !(omitSeconds || (skipZeroUnits && p.seconds == 0))) write(p.seconds, "timeSecond");
    out.pop_back();
    return Text(out);
}

std::shared_ptr<Array> ConverterUtil::getPrice(double priceInCents, Text currencyCode, Text decimalSeparator) {
    // Halves round upward; the amount is written from whole cents, so no binary fraction shows.
    const double rounded = std::floor(priceInCents + 0.5);
    std::string amount;
    // NaN, infinite and huge prices leave the amount empty; below this limit a double holds whole
    // cents exactly and the cast cannot overflow.
    if (std::isfinite(rounded) && std::fabs(rounded) < 9e15) {
        const auto cents = static_cast<int64_t>(rounded);
        const int64_t magnitude = cents < 0 ? -cents : cents;
        const int64_t rest = magnitude % 100;
        // The minus is written separately because whole units may be 0: -5 cents with "." give
        // "-0.05".
        amount = std::string(cents < 0 ? "-" : "") + std::to_string(magnitude / 100) + trimmed(decimalSeparator) +
                 (rest < 10 ? "0" : "") + std::to_string(rest);
    }
    return makeArray({Value(Text(amount)), Value(text("billing_currencySign" + str(currencyCode)))});
}

Text ConverterUtil::getFormatedPrice(Text decimalSeparator, Text currencyCode, int32_t priceInCents,
                                     bool dropZeroCents) {
    if (decimalSeparator.isNull() || decimalSeparator.empty() || priceInCents == 0) return Text("");
    auto price = getPrice(priceInCents, currencyCode, decimalSeparator);
    std::string amount = str(price->items().at(0).asText());
    // The length includes separator and cents: "12,00" has 5 characters and keeps its zeros,
    // "120,00" has 6 and becomes "120".
    const bool cut = dropZeroCents || Text(amount).utf16Length() > 5;
    // Zero cents are found only after a comma or a point; with another separator they stay.
    for (const char* zeroCents : {",00", ".00"}) {
        const auto at = amount.find(zeroCents);
        if (at == std::string::npos) continue;
        if (cut) amount.resize(at);
        break;
    }
    return text("billing_currencySignWithPrice" + str(currencyCode), Value(makeArray({Value(Text(amount))})));
}

}  // namespace kalvo
