#pragma once

#include <string_view>

#include "platform/value/Value.h"
#include "texts/Texts.gen.h"

namespace kalvo {

// What wraps the digits of an amount text: "+" and "!" make "+1500! Coins".
struct AmountTextParam {
    Text prefix;
    Text postscript;
};

// The display texts of amounts: the whole amount's digits (no grouping, the sign kept), a
// blank and the unit, the "toolbar" text "amountText_" followed by the kind, in its "_one"
// form for exactly 1.
class AmountText {
public:
    static constexpr std::string_view BUNDLE = texts::toolbar::BUNDLE;
    static constexpr std::string_view KEY_PREFIX = "amountText_";
    static constexpr std::string_view ONE_SUFFIX = "_one";

    static Text coins(double amount, const AmountTextParam& param = {});
    static Text dimes(double amount, const AmountTextParam& param = {});
    static Text famepoints(double amount, const AmountTextParam& param = {});
    static Text socialpoints(double amount, const AmountTextParam& param = {});
    static Text helps(double amount, const AmountTextParam& param = {});
    // Ranks moved: "2 places", "1 place".
    static Text places(double amount, const AmountTextParam& param = {});
    // The text for a kind ("coins", "dimes", "famepoints", "socialpoints", "helps", "places").
    static Text amount(std::string_view kind, double amount, const AmountTextParam& param = {});
};

}  // namespace kalvo
