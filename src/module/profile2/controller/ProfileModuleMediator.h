#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/resources/TextRef.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"
#include "uikit/model/TabConfig.h"

namespace kalvo {

namespace platform {
class UIComponent;
}

// One tab of a profile window: registered in the window context under its tab name, it offers
// the tab bar's item (the same object on every call, so a removed tab is found again by identity)
// and the tab's view. A tab without contents of its own shows its title and the buttons of its
// actions, each raising its request on the window.
class ProfileModuleMediator : public ControllerMediator {
public:
    // The title, looked up in the locale that runs when the tab is made, names the tab and its tool tip.
    ProfileModuleMediator(std::string_view name, const texts::TextRef<0>& title);
    ~ProfileModuleMediator() override;

    Text getMediatorName() const override { return Text(std::string(name_)); }
    void initialize() override {}
    void dispose() override {}

    const TabConfigPtr& getTabConfig() const { return tabConfig_; }
    virtual std::shared_ptr<platform::UIComponent> getViewComponent();

protected:
    // A button on the page whose click raises the made event; it bubbles up to the window.
    using MakeRequest = std::function<std::shared_ptr<Event>()>;
    void addPageAction(std::string_view label, MakeRequest request);
    // The same for a plain request of that type.
    void addPageAction(std::string_view label, const char* eventType);

private:
    struct PageAction {
        std::string label;
        MakeRequest request;
    };
    std::string name_;
    TabConfigPtr tabConfig_;
    std::vector<PageAction> actions_;
    std::shared_ptr<platform::UIComponent> page_;
    std::vector<Subscription> clicks_;
};

}  // namespace kalvo
