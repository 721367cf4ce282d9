/*
 * Builds the column of a profile window once and fills it from componentData, which others set.
 * Writing to componentData shows nothing by itself: showModule brings the tabs and the view up to
 * date, handleNameChanged the title. A tab click leaves as a bubbling SELECT_ITEM event, and the
 * module view changes only when showModule is called afterwards.
 */
#include "module/profile2/view/ProfileWindowView.h"

#include "core/profile/UserProfileData.h"
#include "domain/profile/ProfileInfo.gen.h"
#include "module/profile2/view/ProfileModuleTabsComponent.h"
#include "platform/ui/containers/Box.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Pending.h"
#include "runtime/events/KalvoVMEvent.h"

namespace kalvo {

ProfileWindowView::ProfileWindowView() {
    setAutomationName(Text("profileWindow"));
    setShowCloseButton(true);
    // Several profile windows stay open at once: a window opening over this one minimises it to
    // the minimise bar instead of closing it.
    setShowMinimizeButton(true);
    setWidth(WIDTH);
    setHeight(HEIGHT);
}

ProfileWindowView::~ProfileWindowView() = default;

void ProfileWindowView::createChildren() {
    KalvoWindow::createChildren();
    auto column = std::make_shared<platform::VBox>();
    column->setPercentWidth(100);
    column->setPercentHeight(100);
    menu_ = std::make_shared<platform::HBox>();
    menu_->setName(Text("menuContainer"));
    chrome_ = std::make_shared<platform::HBox>();
    chrome_->setName(Text("additionalChromeContainer"));
    tabs_ = std::make_shared<ProfileModuleTabsComponent>();
    tabs_->setName(Text("profileTabComponent"));
    module_ = std::make_shared<platform::VBox>();
    module_->setName(Text("moduleContainer"));
    module_->setPercentWidth(100);
    module_->setPercentHeight(100);
    column->addChild(menu_);
    column->addChild(chrome_);
    column->addChild(tabs_);
    column->addChild(module_);
    addChild(column);
    // A click on a tab asks the window's mediator to select it, as every other selection does.
    tabChange_ = tabs_->addEventListener(Text(IconToggleButtonBar::ITEM_CLICK), [this](Event& event) {
        auto* item = dynamic_cast<TabBarItemEvent*>(&event);
        if (!item) return;
        dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(SELECT_ITEM), Value(item->index), true));
    });
    // Component data set before the children existed is shown now, as showModule returned early
    // then.
    showModule();
}

void ProfileWindowView::showModule() {
    if (!tabs_) return;
    // Compared by pointer: only another collection is handed to the bar, and before the index,
    // which counts within it.
    if (tabs_->tabConfigs() != componentData.moduleCollection) tabs_->setTabConfigs(componentData.moduleCollection);
    // The initial -1 means that no tab is chosen and leaves the bar's selection alone.
    if (componentData.selectedModuleIndex >= 0) tabs_->setSelectedIndex(componentData.selectedModuleIndex);
    const auto& view = componentData.moduleViewComponent;
    // The view already shown stays attached instead of being removed and added again. A null view
    // does not match, so the container is emptied.
    if (module_->numChildren() == 1 && module_->getChildAt(0) == view) return;
    module_->removeAllChildren();
    if (view) module_->addChild(view);
}

void ProfileWindowView::handleNameChanged() {
    auto bundle = componentData.userProfileData;
    if (!bundle) return;
    // While the profile is still loading, the title stays as it is.
    platform::readIfLoaded([&] {
        if (auto profile = bundle->profileInfo()) setTitle(profile->name());
    });
}

void ProfileWindowView::reset() {
    // A fresh struct drops the references to the profile and its view and puts the selected index
    // back to -1.
    componentData = ProfileComponentData{};
    setTitle(Text(""));
    if (tabs_) {
        tabs_->setTabConfigs(nullptr);
        tabs_->chatIconType = Text(ProfileModuleTabsComponent::CHAT_ICON_NORMAL);
    }
    if (menu_) menu_->removeAllChildren();
    if (chrome_) chrome_->removeAllChildren();
    if (module_) module_->removeAllChildren();
}

}  // namespace kalvo
