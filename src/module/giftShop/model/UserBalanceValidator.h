#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Validator.h"

namespace kalvo {
class IUserData;
}

namespace kalvo::giftShop {

// Checks a coin amount against the user's balance at the moment of the check: an empty value
// fails as a required one; 0 and any amount above the balance fail with "giftGrantNotEnoughCoins".
class UserBalanceValidator : public platform::Validator {
public:
    UserBalanceValidator() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<IUserData>& authUser() const { return authUser_; }
    void setAuthUser(std::shared_ptr<IUserData> user) { authUser_ = std::move(user); }

    // The same check on a value, without marking the source.
    std::vector<ValidationResult> check(const Value& value) const { return doValidation(value); }

protected:
    std::vector<ValidationResult> doValidation(const Value& value) const override;

private:
    std::shared_ptr<IUserData> authUser_;
};

}  // namespace kalvo::giftShop
