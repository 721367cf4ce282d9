/*
 * Builds an amount's display text from its digits, the caller's wrapping and a localized unit. The
 * functions named after a kind only pass that kind to amount, which does the work.
 */
#include "uikit/view/controls/AmountText.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "texts/Texts.gen.h"
#include "uikit/view/controls/LocaleText.h"

namespace kalvo {

namespace {

// The whole part of the amount as plain digits; what is no number counts as 0.
std::string wholeDigits(double amount) {
    if (!std::isfinite(amount)) return "0";
    const double whole = std::trunc(amount);
    // Catches fractions on both sides of zero: -0.4 truncates to negative zero, which "%.0f" would
    // print as "-0".
    if (whole == 0) return "0";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", whole);
    return buf;
}

}  // namespace

// Worked example: coins of 1.9 with "+" and "!" truncates to "1", looks up "amountText_coins_one"
// and gives "+1!", a blank and that unit.
Text AmountText::amount(std::string_view kind, double value, const AmountTextParam& param) {
    const std::string digits = wholeDigits(value);
    std::string key = std::string(KEY_PREFIX) + std::string(kind);
    // Compares the digits, not the value, so 1.9 takes the "_one" form as its text shows 1, while
    // -1 does not.
    if (digits == "1") key += ONE_SUFFIX;
    const Text unit = localeText(texts::toolbar::BUNDLE, key);
    std::string out = param.prefix.str() + digits + param.postscript.str();
    out += ' ';
    out += unit.str();
    return Text(out);
}

Text AmountText::coins(double value, const AmountTextParam& param) {
    return amount("coins", value, param);
}

Text AmountText::dimes(double value, const AmountTextParam& param) {
    return amount("dimes", value, param);
}

Text AmountText::famepoints(double value, const AmountTextParam& param) {
    return amount("famepoints", value, param);
}

Text AmountText::socialpoints(double value, const AmountTextParam& param) {
    return amount("socialpoints", value, param);
}

Text AmountText::helps(double value, const AmountTextParam& param) {
    return amount("helps", value, param);
}

Text AmountText::places(double value, const AmountTextParam& param) {
    return amount("places", value, param);
}

}  // namespace kalvo
