#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class AvatarConfigLoader;
class AvatarStyle;
class IUserData;
class MinimizedItem;
class ObjectRefImpl;
class P2D;
namespace platform {
class BitmapData;
}
using platform::BitmapData;
class ProfileMenuMediator;
class UserReportData;
class ProfileModuleMediator;
class ProfileProxy2;
class ProfileWindowView;
class UserProfileData;
class ViewPort;

// The member "ProfileMediator" of a profile window context: builds the window once the profile is
// there, with the tabs that fit the viewer, places it near the avatar, selects tabs, minimises it
// to the minimise bar and back, keeps one modal dialog at a time, and signals private lines.
class Profile2Mediator : public ControllerMediator, public IProfile2, public IRoomChangeListener {
public:
    static constexpr std::string_view NAME = "ProfileMediator";
    static constexpr double ONLINE_REFRESH_MS = 30000;

    Profile2Mediator();
    ~Profile2Mediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IProfile2::desc, &IRoomChangeListener::desc};
    }
    void initialize() override;
    void dispose() override;

    // IProfile2
    void maximizeWindow(Text openingOption, Value optionData) override;
    void privateChatMessageReceived(Args args) override;
    void closeProfile() override;
    void addModalProfileDialog(std::shared_ptr<platform::UIComponent> dialog, Text style) override;
    void removeModalProfileDialog(std::shared_ptr<platform::UIComponent> dialog) override;
    // IRoomChangeListener
    void enterRoom(Text) override {}
    void changeRoom(Text currentRoomId, Text nextRoomId) override;
    void currentRoomInfo(Text) override {}
    void leaveRoom(Text) override {}
    void leaveBlacklisted() override {}
    void roomChangeCanceled(Text) override {}

    // The window's place beside an avatar at `avatar` (room coordinates) seen through `viewPort`:
    // kept above the bottom edge and inside the screen, never left of x 5.
    struct Placement {
        double x;
        double y;
    };
    static Placement fitPerfect2Screen(const P2D& avatar, const ViewPort& viewPort, double stageHeight,
                                       double windowHeight, double screenWidth);

    // Toggles the window: shown → minimised; else restored or shown again.
    void openComponents();
    void minimizeComponents();
    void restoreComponents();
    void closeMinimize();

    const std::shared_ptr<ProfileWindowView>& view() const { return view_; }
    const std::shared_ptr<MinimizedItem>& minimizedItem() const { return minimizedItem_; }
    const std::vector<std::string>& tabMediators() const { return tabMediators_; }
    const std::shared_ptr<ProfileMenuMediator>& menu() const { return menu_; }
    const std::shared_ptr<platform::UIComponent>& currentModalDialog() const { return currentModalDialog_; }

    // The report mail of the shown user by the viewer: its subject and message.
    struct ReportMail {
        std::string subject;
        std::string message;
    };
    struct ReportParty {
        Text name;
        int64_t profileId;
        int32_t level;
        uint32_t age;
    };
    static ReportMail reportMail(const ReportParty& reported, const ReportParty& reporter, bool reporterIsVip,
                                 const UserReportData& report, const std::shared_ptr<ArrayCollection>& privateLines,
                                 const std::shared_ptr<ArrayCollection>& publicLines);
    // The profile ids whose age warning was accepted or is not needed, for the whole run.
    static std::set<int32_t>& noCheckUsers();

    // The VIP background: at most 380 x 350, JPEG quality 75.
    static constexpr double BACKGROUND_WIDTH = 380;
    static constexpr double BACKGROUND_HEIGHT = 350;
    static constexpr int BACKGROUND_QUALITY = 75;
    static std::shared_ptr<BitmapData> fitBackground(const BitmapData& picture);
    static std::vector<uint8_t> backgroundJpeg(std::span<const uint8_t> bytes);
    void uploadBackground(std::span<const uint8_t> bytes);
    void uploadBackground(const BitmapData& picture);
    void changeToRoom();
    // The view's picture and shortcut requests.
    void onVipPictureUpload();
    void deleteVipBackground();
    void chooseNewImageHandler();
    void deleteProfileImage();
    void handleDeleteImage();
    void onDirectPurchaseClick(const std::shared_ptr<AvatarStyle>& avatarStyle);
    void showPremiumMembership();
    // The name of the crop-and-upload tool's context under this window.
    Text imageUploadAndCropName() const;

    void handleChangeBlacklistStatus(bool showReportConfirmation = false);
    void displayReportModalDialog();
    void sendReport(const std::shared_ptr<UserReportData>& report);
    bool isShown() const;
    bool isMinimized() const;

private:
    void doInitialization();
    void watchForFailure(bool full);
    void dataFailed();
    void build();
    void setMinimizedIcon();
    void initModuleMediator();
    void addTab(std::shared_ptr<ProfileModuleMediator> tab);
    bool adminRuleHolds() const;
    void reevaluateAdminModule();
    void onModuleSelected(Event& event);
    void selectTab(std::string_view name);
    void selectTab(int index);
    void handOverPhoto();
    void applyOrientation();
    void orientationChanged();
    void applyStartRequest();
    void applyOption(std::string_view option, const Value& data);
    void place();
    void pollProfileInfoQuestion(bool force);
    void closeComponents();
    void removeModals();
    bool isBlacklisted() const;
    void updateBlacklist();
    void getGroupMemberInfo();
    void listenToPictureRequests();
    void retrieveFileLocally();
    void sendBackground(std::vector<uint8_t> jpeg);
    void backgroundStored(const Value& event);
    void backgroundDeleted();
    void imageDeleted(bool byAdministrator);
    void baseProfilePropertyChanged();
    void readDirectPurchaseConfig(const std::shared_ptr<ObjectRefImpl>& ref);
    void openShopForLook(const Value& config);
    void directPurchaseFailed();
    void illegalUserWarning();
    void isBlockingMeWarning();
    // The build's two warnings, at the view's next update.
    void showBuildWarnings();
    void initializeAgeWarning();
    void addClosable(const std::shared_ptr<platform::UIComponent>& dialog);
    void removeModal(const std::shared_ptr<platform::UIComponent>& dialog);
    void profileEvent(Event& event);
    void blacklistFailed(bool adding, const Value& fault);
    void ownGroupArrived(const Value& event);
    void otherGroupArrived(const Value& event);
    void groupFailed();
    int indexOf(std::string_view name) const;
    std::shared_ptr<ProfileModuleMediator> tabAt(int index) const;
    bool chatTabSelected() const;
    int32_t ownProfileId() const;
    bool isOwnProfile() const;
    bool hasPrivilege(const char* privilege) const;
    void setChatIcon(std::string_view icon);

    std::shared_ptr<ProfileProxy2> model_;
    std::shared_ptr<UserProfileData> bundle_;
    std::shared_ptr<IUserData> authUser_;
    std::shared_ptr<ProfileWindowView> view_;
    std::shared_ptr<MinimizedItem> minimizedItem_;
    std::shared_ptr<ArrayCollection> moduleCollection_;
    std::vector<std::string> tabMediators_;
    std::vector<std::shared_ptr<ProfileModuleMediator>> tabs_;
    std::shared_ptr<ProfileModuleMediator> adminPanelMediator_;
    std::shared_ptr<ProfileMenuMediator> menu_;
    Value myGroupMemberInfo_;
    std::shared_ptr<platform::UIComponent> currentModalDialog_;
    double lastOnlineStateUpdate_ = 0;
    bool receivedMessage_ = false;
    bool busRegistered_ = false;
    bool disposed_ = false;
    Subscription waitForData_;
    Subscription iconWait_;
    std::shared_ptr<platform::UIComponent> illeagalProfileCanvas_;
    bool illegalDialogHasChoices_ = false;
    std::shared_ptr<platform::UIComponent> userBlocksMeDialog_;
    std::vector<Subscription> dialogListeners_;
    std::vector<Subscription> listeners_;
    // A look purchase being prepared: further requests wait until it opened the shop or failed.
    bool directPurchaseIsOpening_ = false;
    Text directPurchaseName_;
    std::shared_ptr<ObjectRefImpl> directPurchaseRef_;
    std::shared_ptr<AvatarConfigLoader> directPurchaseLoader_;
};

}  // namespace kalvo
