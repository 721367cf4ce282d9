#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/windows/KalvoWindowFullScreen.h"

namespace kalvo::snapshot {

class AddFriendComponent;
class IPicturePanel;
class SnapshotAvatar;
class SnapshotAvatarControlls;

// The photo booth window: the picture area `picContent` (a background fill with background
// pictures, the avatars, the foreground pictures), the avatars' controls over it but outside it,
// and a bar that opens the friend picker, the curtain chooser and the picture panel, each shown
// over the window in its view state.
class SnapshotWindow : public KalvoWindowFullScreen {
public:
    static constexpr const char* ADD_FRIEND = "addFriend";
    static constexpr const char* CHANGE_BKG = "changeBkg";
    static constexpr const char* TAKE_PICTURE = "takePicture";
    static constexpr const char* BACK = "back";
    static constexpr const char* COLOR_SELECTED = "colorSelected";
    static constexpr const char* BKG = "bkg";
    static constexpr const char* FRG = "frg";
    static constexpr double BAR_HEIGHT = 40;
    static constexpr double BAR_BUTTON_WIDTH = 150;
    // Its content below the title bar fits the desktop stage of 1000 x 700.
    static constexpr double DEFAULT_WIDTH = 960, DEFAULT_HEIGHT = 600;

    SnapshotWindow();
    ~SnapshotWindow() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Written by the controller.
    bool isOwn = false;
    bool canAdd = true;

    uint32_t bkgColor() const { return bkgColor_; }
    void setBkgColor(uint32_t rgb);
    // The own friend list, read when the friend picker is first shown (the mediator's).
    using FriendsSource = std::function<ValueList()>;
    void setOwnFriends(FriendsSource source) { ownFriends_ = std::move(source); }
    // Curtain entries {type, img} in front of the two add entries {add: AddInfo, type}.
    const std::shared_ptr<ArrayCollection>& backgrounds() const { return backgrounds_; }
    const std::shared_ptr<ArrayCollection>& foregrounds() const { return foregrounds_; }

    // Takes an avatar's view and controls for placing in the next layout pass.
    void addAvatar(std::shared_ptr<SnapshotAvatar> avatar, std::shared_ptr<SnapshotAvatarControlls> controls);
    // Takes them out again (a pair still waiting is dropped from the queue).
    void removeAvatar(const std::shared_ptr<SnapshotAvatar>& avatar,
                      const std::shared_ptr<SnapshotAvatarControlls>& controls);
    // The picture area shows something else: the picture panel drops its last picture.
    void commitChanged();

    // The parts.
    const std::shared_ptr<platform::UIComponent>& picContent() const { return picContent_; }
    const std::shared_ptr<platform::UIComponent>& bkg() const { return bkg_; }
    const std::shared_ptr<platform::UIComponent>& avatars() const { return avatars_; }
    const std::shared_ptr<platform::UIComponent>& frg() const { return frg_; }
    const std::shared_ptr<platform::UIComponent>& avatarControls() const { return avatarControls_; }
    const std::shared_ptr<platform::UIComponent>& bar() const { return bar_; }
    const std::shared_ptr<uikit::ResourceBoundedButton>& addFriendButton() const { return addFriendButton_; }
    const std::shared_ptr<uikit::ResourceBoundedButton>& changeCurtainsButton() const { return changeCurtainsButton_; }
    const std::shared_ptr<uikit::ResourceBoundedButton>& takePictureButton() const { return takePictureButton_; }
    const std::shared_ptr<AddFriendComponent>& addFriendComponent() const { return addFriend_; }
    const std::shared_ptr<platform::UIComponent>& curtainChooser() const { return curtainChooser_; }
    // The picture panel (`smile`), once its state was first entered.
    const std::shared_ptr<platform::UIComponent>& smile() const { return smile_; }

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    struct Waiting {
        std::shared_ptr<SnapshotAvatar> avatar;
        std::shared_ptr<SnapshotAvatarControlls> controls;
    };
    void placeWaitingAvatars(double w, double h);
    void fitAvatars(double w, double h);
    void drawBackground(double w, double h);
    void stateChanged();
    void showPanel(const std::shared_ptr<platform::UIComponent>& panel);
    void onAddCurtain(platform::Event& e, bool background);
    void onRemoveCurtain(platform::Event& e, bool background);
    void onColorSelected(platform::Event& e);
    void toBaseState();

    uint32_t bkgColor_ = 0;
    std::shared_ptr<ArrayCollection> backgrounds_, foregrounds_;
    std::vector<Waiting> waiting_;
    bool avatarsWaiting_ = false;
    double areaWidth_ = -1, areaHeight_ = -1;

    std::shared_ptr<platform::UIComponent> picContent_, bkg_, avatars_, frg_, avatarControls_, bar_;
    std::shared_ptr<uikit::ResourceBoundedButton> addFriendButton_, changeCurtainsButton_, takePictureButton_;
    std::shared_ptr<AddFriendComponent> addFriend_;
    FriendsSource ownFriends_;
    std::shared_ptr<platform::UIComponent> curtainChooser_, smile_;
    std::shared_ptr<platform::UIComponent> shownPanel_;
    std::vector<Subscription> listening_;
};

using SnapshotWindowPtr = std::shared_ptr<SnapshotWindow>;

}  // namespace kalvo::snapshot
