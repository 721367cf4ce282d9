#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "platform/ui/containers/Canvas.h"
#include "platform/util/Subscription.h"
#include "platform/value/ByteArray.h"

namespace kalvo {

class IMyStyleEntryHost;
class IUserData;

class AvatarDescription;
class AvatarDescriptionLoader;
class AvatarStyle;
class ExtendedAvatarContestInfo;
class IBaseProfileInfo;
namespace platform {
class URLLoader;
class ComboBox;
class Image;
class Label;
}  // namespace platform
namespace uikit {
class Button;
class LinkLabel;
class NumericStepper;
}  // namespace uikit

// The contest window's "myEntryState" panel: enters one of the user's saved styles in the
// upcoming contest, withdraws that entry while entries are taken, or shows the own entry's
// statistics in the running contest. It calls no contest service: its requests bubble up to the
// contest mediator.
class MyStyleEntryComponent : public platform::Canvas {
public:
    static constexpr const char* ENTER_STYLE_STATE = "enterStyleState";
    static constexpr const char* DELETE_STYLE_STATE = "deleteStyleState";
    static constexpr const char* STYLE_STATISTICS_STATE = "styleStatisticsState";
    static constexpr const char* AVATAR_CONTEST_INFO_CHANGED = "avatarContestInfoChanged";
    static constexpr const char* REMOVE_STYLE = "removeStyle";
    static constexpr const char* DEFAULT_PICTURE = "ContestAvatarDefault";
    static constexpr const char* PREVIEW_SUFFIX = "/thumb/preview_300.png";
    static constexpr int REQUIRED_LEVEL = 10;

    MyStyleEntryComponent();
    ~MyStyleEntryComponent() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // --- inputs the window sets
    const std::shared_ptr<ExtendedAvatarContestInfo>& avatarContestInfo() const { return avatarContestInfo_; }
    void setAvatarContestInfo(std::shared_ptr<ExtendedAvatarContestInfo> info);
    // Who tells the own user and counts the voting hook's views (the contest's mediator, through
    // the panel).
    void setHost(std::weak_ptr<IMyStyleEntryHost> host) { host_ = std::move(host); }
    bool forceShowingStyleStatistics() const { return forceShowingStyleStatistics_; }
    void setForceShowingStyleStatistics(bool v);
    bool hasSubmissionPhaseEnded() const { return hasSubmissionPhaseEnded_; }
    void setHasSubmissionPhaseEnded(bool v);
    // The stepper of additional test entries: only administrators are offered it (in
    // "enterStyleState"); for all others the number is 0 whatever the stepper holds.
    int additionalStylesToAdd() const;
    void setAdditionalStylesToAdd(int v);

    // --- own state
    const std::shared_ptr<AvatarDescription>& avatarDescription() const { return avatarDescription_; }
    void setAvatarDescription(std::shared_ptr<AvatarDescription> description);
    // The styles the chooser offers.
    const std::vector<std::shared_ptr<AvatarStyle>>& avatarStyles() const { return avatarStyles_; }
    const std::shared_ptr<AvatarStyle>& selectedStyle() const { return selectedStyle_; }
    const std::shared_ptr<ByteArray>& previewBytes() const { return previewBytes_; }
    bool myStyleEntryConfirmationButtonEnabled() const { return buttonEnabled_; }
    const Text& myStyleEntryConfirmationButtonLabel() const { return buttonLabel_; }
    const Text& myStyleHeaderText() const { return headerText_; }
    double changedPosition() const { return changedPosition_; }
    const Text& changedPositionText() const { return changedPositionText_; }
    const Text& yellowColor() const { return yellowColor_; }
    const Text& rewardText() const { return rewardText_; }
    // The class name of the reward's icon; null for none.
    const Text& rewardIcon() const { return rewardIcon_; }
    // What the style picture shows: a public address, DEFAULT_PICTURE or the loaded bytes.
    const Value& styleImageSource() const { return styleImageSource_; }
    const Text& styleNameStatsText() const { return styleNameStatsText_; }
    const Text& currentRankText() const { return currentRankText_; }
    const Text& totalEntriesText() const { return totalEntriesText_; }
    // The level hint, shown only in "enterStyleState" below the required level.

    // The chooser's change: the style at index of avatarStyles(), -1 for none.
    void chooseStyle(int index);
    // The big button's click.
    void confirm();
    // The guidelines link's click.
    void showTermsAndConditions();

    // --- parts
    const std::shared_ptr<platform::ComboBox>& styleChooser() const { return styleChooser_; }
    const std::shared_ptr<platform::URLLoader>& previewLoader() const { return previewLoader_; }

protected:
    void createChildren() override;
    void commitProperties() override;
    void updateDisplayList(double w, double h) override;

    // Where the own data comes from; tests stand in for the profile cache and the repository.
    virtual std::shared_ptr<IBaseProfileInfo> ownBaseProfile() const;
    // Whether the signed-on user holds the administrator's privilege.
    virtual bool ownUserIsAdmin() const;
    // The own description, or throws the pending-data error while it loads.
    virtual std::shared_ptr<AvatarDescription> loadAvatarDescription() const;
    virtual std::shared_ptr<platform::URLLoader> createPreviewLoader() const;

private:
    std::shared_ptr<IUserData> ownUser() const;
    void addedToStage();
    void removedFromStage();
    void creationDone();
    void invalidateViewState();
    void chooseViewState();
    void applyViewState(const Text& state);
    void applyButtonsAndTexts();
    void setButtonEnabled(bool on);
    void showLevelHint(bool on);
    int ownLevel();
    void listenToOwnProfile();
    void readAvatarDescription();
    void preselect();
    void startPreviewLoad(const std::shared_ptr<AvatarStyle>& style);
    void stopPreviewLoad();
    void previewArrived();
    void computeStatistics();
    void computeReward();
    void localeChanged();
    void reportViralHookView();
    void showPicture(Value source);

    std::shared_ptr<ExtendedAvatarContestInfo> avatarContestInfo_;
    std::weak_ptr<IMyStyleEntryHost> host_;
    bool forceShowingStyleStatistics_ = false;
    bool hasSubmissionPhaseEnded_ = false;
    std::shared_ptr<AvatarDescription> avatarDescription_;
    std::vector<std::shared_ptr<AvatarStyle>> avatarStyles_;
    std::shared_ptr<AvatarStyle> selectedStyle_;
    std::shared_ptr<ByteArray> previewBytes_;
    bool buttonEnabled_ = false;
    Text buttonLabel_;
    Text headerText_;
    double changedPosition_ = NAN;
    Text changedPositionText_;
    Text yellowColor_;
    Text rewardText_;
    Text rewardIcon_;
    Value styleImageSource_;
    Text styleNameStatsText_;
    Text currentRankText_;
    Text totalEntriesText_;
    bool viewStateInvalid_ = false;
    Text stateChosenDuringCreation_;
    bool userTaken_ = false;
    std::shared_ptr<IBaseProfileInfo> ownProfile_;
    bool admin_ = false;
    uint64_t descriptionRound_ = 0;
    // Lives as long as the panel: its fetch answers only while it lives, and an untrusted stored
    // description is always fetched.
    mutable std::shared_ptr<AvatarDescriptionLoader> descriptionLoader_;

    std::shared_ptr<platform::Label> header_;
    std::shared_ptr<platform::Label> description_;
    std::shared_ptr<platform::Label> rewardLabel_;
    std::shared_ptr<platform::Image> coinsImage_;
    std::shared_ptr<platform::Image> avatarStyleImage_;
    std::shared_ptr<platform::Label> selectCaption_;
    std::shared_ptr<platform::ComboBox> styleChooser_;
    std::shared_ptr<uikit::NumericStepper> stepper_;
    std::shared_ptr<platform::Label> enteredStyleLabel_;
    std::shared_ptr<platform::Label> statsLabel_;
    std::shared_ptr<uikit::LinkLabel> termsLink_;
    std::shared_ptr<uikit::Button> button_;
    std::shared_ptr<platform::Label> levelHint_;
    std::shared_ptr<platform::URLLoader> previewLoader_;

    std::vector<Subscription> infoListeners_;
    Subscription avatarDirListener_;
    std::vector<Subscription> previewListeners_;
    std::vector<Subscription> listeners_;
};

}  // namespace kalvo
