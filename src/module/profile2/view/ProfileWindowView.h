#pragma once

#include <memory>

#include "platform/value/ArrayCollection.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

class IUserData;
class ProfileModuleTabsComponent;
class UserProfileData;

namespace platform {
class Container;
class DisplayObject;
}  // namespace platform

// What the mediator sets on a profile window and what the window's parts read.
struct ProfileComponentData {
    bool isOwnProfile = false;
    std::shared_ptr<UserProfileData> userProfileData;
    std::shared_ptr<IUserData> userData;
    Value friendshipStatus;
    bool isBlacklisted = false;
    std::shared_ptr<ArrayCollection> moduleCollection;
    int32_t selectedModuleIndex = -1;
    std::shared_ptr<platform::DisplayObject> moduleViewComponent;
    bool isDeletingImage = false;
    bool isUploadingBG = false;
};

// The window of one profile: the menu on top, the tab bar, then the selected tab's view.
class ProfileWindowView : public KalvoWindow {
public:
    // Selects a tab: the data is its index or its tab name; the event bubbles.
    static constexpr const char* SELECT_ITEM = "selectItem";
    static constexpr double WIDTH = 560;
    static constexpr double HEIGHT = 480;

    ProfileWindowView();
    ~ProfileWindowView() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    ProfileComponentData componentData;

    // Shows the tab view and the tab bar of the component data.
    void showModule();
    void handleNameChanged();
    // Back to a fresh window, for the pool.
    void reset();

    const std::shared_ptr<ProfileModuleTabsComponent>& profileTabComponent() const { return tabs_; }
    const std::shared_ptr<platform::Container>& menuContainer() const { return menu_; }
    const std::shared_ptr<platform::Container>& additionalChromeContainer() const { return chrome_; }
    const std::shared_ptr<platform::Container>& moduleContainer() const { return module_; }

protected:
    void createChildren() override;

private:
    std::shared_ptr<ProfileModuleTabsComponent> tabs_;
    std::shared_ptr<platform::Container> menu_;
    std::shared_ptr<platform::Container> chrome_;
    std::shared_ptr<platform::Container> module_;
    Subscription tabChange_;
};

}  // namespace kalvo
