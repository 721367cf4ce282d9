/*
 * Sorts a VIP status into membership, gold and hidden by comparing its text. The groups overlap: a
 * hidden gold status answers yes to all three questions.
 */
#include "domain/profile/VipMembership.h"

#include "domain/profile/BaseProfile.gen.h"

namespace kalvo {

namespace {

// The null test comes first, so the public tests accept a missing status and answer false.
bool is(const std::shared_ptr<VipStatus>& status, std::string_view text) {
    return status && status->val().view() == text;
}

}  // namespace

bool VipMembership::isVip(const std::shared_ptr<VipStatus>& status) {
    return is(status, VipStatus::VIP_VALUE) || isGoldVip(status) || is(status, VipStatus::HIDDEN_VALUE);
}

bool VipMembership::isGoldVip(const std::shared_ptr<VipStatus>& status) {
    return is(status, VipStatus::GOLD_VIP_VALUE) || is(status, VipStatus::HIDDEN_GOLD_VALUE);
}

bool VipMembership::isHidden(const std::shared_ptr<VipStatus>& status) {
    return is(status, VipStatus::HIDDEN_VALUE) || is(status, VipStatus::HIDDEN_GOLD_VALUE);
}

}  // namespace kalvo
