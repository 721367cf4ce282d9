#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/mvc/ControllerMediator.h"
#include "uikit/TabConfig.h"

namespace kalvo {

namespace platform {
class UIComponent;
}

// One tab of a profile window: registered in the window context under its tab name, it offers
// the tab bar's item (the same object on every call, so a removed tab is found again by identity)
// and the tab's view. A tab without contents of its own shows its title.
class ProfileModuleMediator : public ControllerMediator {
public:
    ProfileModuleMediator(std::string_view name, std::string_view title);
    ~ProfileModuleMediator() override;

    Text getMediatorName() const override { return Text(std::string(name_)); }
    void initialize() override {}
    void dispose() override {}

    const TabConfigPtr& getTabConfig() const { return tabConfig_; }
    virtual std::shared_ptr<platform::UIComponent> getViewComponent();

private:
    std::string name_;
    TabConfigPtr tabConfig_;
    std::shared_ptr<platform::UIComponent> page_;
};

}  // namespace kalvo
