#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/util/Subscription.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

class AvatarContestProxy;
class BurstAnimatonContainer;
class CountdownLabel;
class ExtendedAvatarContestInfo;
class FadeableButtonImage;
class IMyStyleEntryHost;
class LazyImage;
class MyStyleEntryComponent;
class PastContestsDisplay;
class PreloaderBlend;
class SmallProfilePreview;
class StylesPanel;
class TopTwelveDisplay;
namespace platform {
class Canvas;
class Event;
class Label;
class Loader;
}  // namespace platform
namespace uikit {
class Button;
class LinkLabel;
}  // namespace uikit

// The style contest's window. Its view state is always the model's currentState; each control
// shows a field of the model or raises an event that the contest mediator turns into a call of
// the controller. It holds no contest logic of its own.
class AvatarContestPanel : public KalvoWindow {
public:
    static constexpr double WIDTH = 760;
    static constexpr double HEIGHT = 490;
    static constexpr double BAR_HEIGHT = 50;
    static constexpr const char* BACKGROUND_RESOURCE = "avatarContest/contestBackground.swf";
    static constexpr const char* UPCOMING_CONTEST_INFO_CHANGED = "upcomingContestInfoChanged";
    static constexpr const char* STANDARD_BACK = "standardBackFromModalEvent";
    static constexpr const char* DELETE_CONFIRMED = "deleteStyleConfirmed";
    static constexpr const char* DELETE_CANCELED = "deleteStyleCanceled";
    static constexpr const char* OPEN_TOP_TWELVE_OF_CURRENT_CONTEST = "openTopTwelveOfCurrentContest";
    static constexpr const char* OPEN_PROFILE = "openProfile";

    AvatarContestPanel();
    ~AvatarContestPanel() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<AvatarContestProxy>& proxy() const { return proxy_; }
    void setProxy(std::shared_ptr<AvatarContestProxy> proxy);
    // Handed on to the entry view (the contest's mediator).
    void setHost(std::weak_ptr<IMyStyleEntryHost> host);
    bool isLoadingData() const { return isLoadingData_; }
    // Takes effect at the next property pass.
    void setIsLoadingData(bool on);
    const Text& termsAndConditionsText() const { return termsAndConditionsText_; }

    // --- the window's rules, as they stand for the model now
    // The logo address contestTheme shows; null for no picture.
    Text logoUrl() const;
    // The small countdown's caption.
    Text countdownCaption() const;
    // The reward line of the upcoming contest: its text and the icon's class (null: none).
    const Text& rewardText() const { return rewardText_; }
    const Text& rewardIcon() const { return rewardIcon_; }
    // The big countdown's text for the model's time left, in the given format.
    static Text countdownText(const std::vector<Text>& timeLeft, std::string_view format);
    // A point in time (ms since 1970) as the date rule writes it, in the local calendar.
    static Text dateText(double ms);

    // The vote buttons' clicks: act only while the model allows a vote and no movement runs.
    void voteClicked(bool yes);
    // The vote buttons take the pointer only while a vote can be cast.
    void showVoteButtons();
    void carouselChanged(platform::Event& e);
    // The withdrawal confirmation's buttons.
    void deleteConfirmClicked(bool yes);

    // --- parts
    const std::shared_ptr<StylesPanel>& stylePanel() const { return stylePanel_; }
    const std::shared_ptr<uikit::Button>& myRankButton() const { return myRankButton_; }
    const std::shared_ptr<CountdownLabel>& countdownLabel() const { return countdownLabel_; }
    const std::shared_ptr<LazyImage>& contestTheme() const { return contestTheme_; }
    const std::vector<std::shared_ptr<SmallProfilePreview>>& pastWinnerPreviews() const { return pastWinners_; }
    const std::shared_ptr<platform::Canvas>& upcomingContestCanvas() const { return upcomingContestCanvas_; }
    const std::shared_ptr<uikit::Button>& editOrDeleteEntryButton() const { return editOrDeleteEntryButton_; }
    const std::shared_ptr<platform::Label>& submitStyleConfirmationDescription() const { return submitDescription_; }
    const std::shared_ptr<platform::Label>& contestPeriodLabel() const { return contestPeriodLabel_; }
    const std::shared_ptr<LazyImage>& background() const { return background_; }
    // The loader of the background movie; null on an iPhone, where the picture is left out.
    const std::shared_ptr<platform::Loader>& backgroundLoader() const { return backgroundLoader_; }
    // Whether the background shows the loaded movie rather than the drawn picture.
    bool backgroundLoaded() const { return backgroundLoaded_; }
    // Whether a part is on screen now: a child of the window in the current view state.
    bool shows(const platform::DisplayObjectPtr& part) const;

protected:
    void createChildren() override;
    void commitProperties() override;
    void updateDisplayList(double w, double h) override;

private:
    void modelChanged(platform::Event& e);
    void applyViewState(const Text& state);
    void enterState(const std::string& state);
    void leaveState(const std::string& state);
    void showModel();
    void showTimeLeft();
    void showPastWinners();
    void showWinner();
    void showTopStyles();
    void showPeriod();
    void showSubmission();
    void computeReward();
    void buildTermsAndConditions();
    void localeChanged();
    void openWinnerProfile();
    // Starts loading the background movie; the drawn picture shows until it has arrived.
    void loadBackground();
    void backgroundArrived();
    void backgroundFailed(platform::Event& e);
    void raise(const char* type);
    void listenTo(const platform::DisplayObjectPtr& part, void (AvatarContestPanel::*handler)());
    template <class T>
    std::shared_ptr<T> part(const char* name);

    std::shared_ptr<AvatarContestProxy> proxy_;
    Subscription modelListener_;
    bool isLoadingData_ = false;
    bool loadingChanged_ = false;
    Text termsAndConditionsText_;
    Text rewardText_;
    Text rewardIcon_;
    std::string shownState_;
    std::map<std::string, std::vector<platform::DisplayObjectPtr>> stateParts_;

    // The frame.
    std::shared_ptr<LazyImage> background_;
    std::shared_ptr<platform::Loader> backgroundLoader_;
    std::vector<Subscription> backgroundEvents_;
    bool backgroundLoaded_ = false;
    std::shared_ptr<platform::Canvas> bottomBar_;
    std::shared_ptr<platform::Canvas> overlayCanvas_;
    std::shared_ptr<LazyImage> contestTheme_;
    std::shared_ptr<CountdownLabel> countdownLabel_;
    std::shared_ptr<platform::Canvas> pastWinnersCanvas_;
    std::vector<std::shared_ptr<SmallProfilePreview>> pastWinners_;
    std::shared_ptr<uikit::LinkLabel> pastWinnersLink_;
    std::shared_ptr<platform::Canvas> upcomingContestCanvas_;
    std::shared_ptr<platform::Label> upcomingContestLabel_;
    std::shared_ptr<platform::Label> upcomingContestNameLabel_;
    std::shared_ptr<uikit::Button> editOrDeleteEntryButton_;
    std::shared_ptr<LazyImage> coinsImage_;
    std::shared_ptr<platform::Label> rewardLabel_;
    // Voting.
    std::shared_ptr<StylesPanel> stylePanel_;
    std::shared_ptr<FadeableButtonImage> votePositiveButton_;
    std::shared_ptr<FadeableButtonImage> voteSkipButton_;
    std::shared_ptr<BurstAnimatonContainer> positiveBurst_;
    std::shared_ptr<BurstAnimatonContainer> skipBurst_;
    std::shared_ptr<uikit::Button> myRankButton_;
    // Hints and the wait for the winner.
    std::shared_ptr<platform::Label> hintNoUserToVote_;
    std::shared_ptr<platform::Label> hintWaitForWinners_;
    std::shared_ptr<platform::Label> hintNoActualContest_;
    std::shared_ptr<platform::Label> hintGenericError_;
    std::shared_ptr<platform::Label> bigCountdownCaption_;
    std::shared_ptr<platform::Label> bigCountdownLabel_;
    // The winner.
    std::shared_ptr<LazyImage> theWinnerAvatar_;
    std::shared_ptr<LazyImage> trophy_;
    std::shared_ptr<platform::Label> bigWinnerLabel_;
    std::shared_ptr<platform::Label> winnerListingLabel_;
    std::shared_ptr<SmallProfilePreview> winnerImage_;
    std::shared_ptr<uikit::LinkLabel> winnerNameLabel_;
    std::shared_ptr<platform::Label> winnerText_;
    std::shared_ptr<uikit::Button> tryOnWinnerButton_;
    uint64_t winnerRound_ = 0;
    // The entry and its confirmations.
    std::shared_ptr<MyStyleEntryComponent> myStyleEntryComponent_;
    std::shared_ptr<uikit::Button> leaveMyEntryButton_;
    std::shared_ptr<platform::Label> deleteHeader_;
    std::shared_ptr<platform::Label> deleteDescription_;
    std::shared_ptr<uikit::Button> deleteConfirmButton_;
    std::shared_ptr<uikit::Button> deleteCancelButton_;
    std::shared_ptr<platform::Label> submitHeader_;
    std::shared_ptr<platform::Label> submitDescription_;
    std::shared_ptr<uikit::Button> submitOkButton_;
    std::shared_ptr<platform::Label> termsText_;
    std::shared_ptr<uikit::Button> leaveTermsButton_;
    std::shared_ptr<platform::Label> alreadyStartedTitle_;
    std::shared_ptr<platform::Label> alreadyStartedDescription_;
    std::shared_ptr<uikit::Button> alreadyStartedOkButton_;
    // Results.
    std::shared_ptr<platform::Label> pastWinnersLabel_;
    std::shared_ptr<PastContestsDisplay> pastContestsDisplay_;
    std::shared_ptr<uikit::Button> leavePastButton_;
    std::shared_ptr<platform::Label> past12WinnersLabel_;
    std::shared_ptr<platform::Label> contestPeriodLabel_;
    std::shared_ptr<TopTwelveDisplay> topTwelveDisplay_;
    std::shared_ptr<uikit::Button> leaveTopStylesButton_;
    std::shared_ptr<PreloaderBlend> loadingCover_;

    std::vector<Subscription> listeners_;
};

}  // namespace kalvo
