#pragma once

#include <memory>

namespace kalvo {

class VipStatus;

// What a VIP status means wherever the client checks for a membership (VIP-only products, VIP
// discounts, the marks shown). Tested by text: decoded values are fresh instances.
class VipMembership {
public:
    // VIP, GOLD_VIP, HIDDEN or HIDDEN_GOLD; a null, unset or unknown status is no membership.
    static bool isVip(const std::shared_ptr<VipStatus>& status);
    // GOLD_VIP or HIDDEN_GOLD.
    static bool isGoldVip(const std::shared_ptr<VipStatus>& status);
    // HIDDEN or HIDDEN_GOLD: the neutral hidden-VIP mark is shown instead of the VIP mark.
    static bool isHidden(const std::shared_ptr<VipStatus>& status);
};

}  // namespace kalvo
