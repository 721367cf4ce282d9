#pragma once

#include <memory>

#include "framework/shop/controller/ShopSubviewMediator.h"

namespace kalvo {

// The value panel of the world shops: the home value with the home-value happy hour running
// when the shop opened. It is hidden while pets are browsed.
class ShopHomeValueMediator : public ShopKalvoValueMediator {
public:
    static constexpr std::string_view PETS_TAG = "type:pets";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void initialize() override;
    void dispose() override;
    UIFactory UIClass() const override;
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {}; }
    bool isKalvoValueDisplayed(const std::shared_ptr<ArrayCollection>& tags) const override;
};

}  // namespace kalvo
