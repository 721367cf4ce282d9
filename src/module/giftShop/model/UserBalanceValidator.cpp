/*
 * Turns the value into text, parses it digit by digit and compares the amount with the user's
 * balance, returning one error or an empty list.
 */
#include "module/giftShop/model/UserBalanceValidator.h"

#include <cstdint>
#include <string>

#include "callproxy/interfaces/core/Core.gen.h"
#include "module/giftShop/GiftShop.texts.h"
#include "platform/value/Coerce.h"

namespace kalvo::giftShop {

namespace {

ValidationResult error(const Text& text, const char* code) {
    return ValidationResult{true, Text(), Text(code), text};
}

}  // namespace

std::vector<ValidationResult> UserBalanceValidator::doValidation(const Value& value) const {
    const Text text = value.isNull() || value.isUndefined() ? Text("") : platform::coerceText(value);
    if (text.isNull() || text.empty()) return {error(texts::validators::requiredFieldError(), "requiredField")};
    // Five digits at most reach here; anything that is not a whole number counts as none.
    int64_t amount = 0;
    for (char c : text.view()) {
        // The limit is tested before multiplying, so amount never exceeds 999999999 and a tenth
        // significant digit is refused as too much.
        if (c < '0' || c > '9' || amount > 99999999)
            return {error(texts::shop::giftGrantNotEnoughCoins(), "notEnough")};
        amount = amount * 10 + (c - '0');
    }
    // Without a user the balance is 0, so every amount fails.
    const int64_t balance = authUser_ ? authUser_->balance() : 0;
    if (amount == 0 || amount > balance) return {error(texts::shop::giftGrantNotEnoughCoins(), "notEnough")};
    return {};
}

}  // namespace kalvo::giftShop
