#pragma once

#include <memory>

#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class ShopController;
class ShopProxy;

// The base of shop members that are no subview (the undress panel): they know the controller
// and the model, and show one view.
class BaseShopMediator : public Mediator {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void initialize() override {}
    void dispose() override {}

    const std::shared_ptr<ShopController>& shopController() const { return shopController_; }
    void setShopController(std::shared_ptr<ShopController> c) { shopController_ = std::move(c); }
    const std::shared_ptr<ShopProxy>& shopProxy() const { return shopProxy_; }
    void setShopProxy(std::shared_ptr<ShopProxy> p) { shopProxy_ = std::move(p); }

protected:
    std::shared_ptr<ShopController> shopController_;
    std::shared_ptr<ShopProxy> shopProxy_;
};

}  // namespace kalvo
