/*
 * Gives a tab one title for both its label and its tooltip, and builds the default page, a label
 * with that title, on the first getViewComponent() call, returning the same object afterwards.
 */
#include "module/profile2/ProfileModuleMediator.h"

#include "platform/ui/controls/Label.h"

namespace kalvo {

ProfileModuleMediator::ProfileModuleMediator(std::string_view name, std::string_view title)
    : name_(name), tabConfig_(std::make_shared<TabConfig>(Text(title))) {
    tabConfig_->toolTip = Text(title);
}

ProfileModuleMediator::~ProfileModuleMediator() = default;

std::shared_ptr<platform::UIComponent> ProfileModuleMediator::getViewComponent() {
    if (!page_) {
        auto label = std::make_shared<platform::Label>();
        label->setText(tabConfig_->label);
        label->setName(Text(name_));
        page_ = label;
    }
    return page_;
}

}  // namespace kalvo
