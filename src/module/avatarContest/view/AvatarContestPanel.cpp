/*
 * Draws the contest window from the proxy's fields and turns clicks into events. The constructor
 * makes the parts once and groups them by view; createChildren adds the fixed frame and the
 * listeners; applyViewState swaps one view's parts for another's. Changes in the proxy arrive at
 * modelChanged, which redraws only what depends on the named field, while showModel redraws it all
 * for a new proxy. Clicks do not write the proxy: they are dispatched for others to act on, and
 * the result comes back as a property change.
 */
#include "module/avatarContest/view/AvatarContestPanel.h"

#include <cmath>
#include <ctime>
#include <string>
#include <utility>

#include "core/features/FeatureHost.h"
#include "core/loader/DeviceHelper.h"
#include "core/profile/ProfileHost.h"
#include "core/versioning/Versions.h"
#include "domain/Shared.gen.h"
#include "domain/content/References.gen.h"
#include "domain/profile/BaseProfile.api.h"
#include "domain/support/WireEnum.h"
#include "module/avatarContest/AvatarContest.texts.h"
#include "module/avatarContest/events/AvatarContestEvents.h"
#include "module/avatarContest/model/AvatarContestPhase.h"
#include "module/avatarContest/model/AvatarContestProxy.h"
#include "module/avatarContest/model/ExtendedAvatarContestInfo.h"
#include "module/avatarContest/view/CarouselParts.h"
#include "module/avatarContest/view/ContestArt.h"
#include "module/avatarContest/view/CountdownLabel.h"
#include "module/avatarContest/view/MyStyleEntryComponent.h"
#include "module/avatarContest/view/PastContestsDisplay.h"
#include "module/avatarContest/view/SmallProfilePreview.h"
#include "module/avatarContest/view/StylesPanel.h"
#include "module/avatarContest/view/TopTwelveDisplay.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/TextEvent.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/events/SecurityErrorEvent.h"
#include "platform/log/Log.h"
#include "platform/media/Loader.h"
#include "platform/net/URLRequest.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/ui/style/StyleManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Responder.h"
#include "runtime/events/KalvoVMEvent.h"
#include "uikit/view/controls/AmountText.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/LinkLabel.h"
#include "uikit/view/controls/LocaleText.h"
#include "uikit/view/controls/PatchedText.h"
#include "uikit/view/images/FadeableButtonImage.h"
#include "uikit/view/images/LazyImage.h"

namespace kalvo {

namespace {

using platform::DisplayObjectPtr;
using platform::Event;
using S = AvatarContestStates;

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.avatarContest.AvatarContestPanel");
}

namespace contest = texts::avatarContest;
// The month names, January first.
constexpr texts::TextRef<0> kMonths[] = {
    texts::toolbar::Month0, texts::toolbar::Month1, texts::toolbar::Month2,  texts::toolbar::Month3,
    texts::toolbar::Month4, texts::toolbar::Month5, texts::toolbar::Month6,  texts::toolbar::Month7,
    texts::toolbar::Month8, texts::toolbar::Month9, texts::toolbar::Month10, texts::toolbar::Month11,
};

// A null text matches nothing, not even an empty name.
bool is(const Text& a, std::string_view b) {
    return !a.isNull() && a.view() == b;
}

// Folds a missing reference, a null address and an empty address into one null Text, so callers
// need only test isNull before they use or replace the logo.
Text logoOf(const std::shared_ptr<ResourceRef>& logo) {
    if (!logo) return {};
    const Text url = logo->publicUrl();
    return url.isNull() || url.empty() ? Text() : url;
}

// The type may come as plain text or as a wire enum. Anything else gives null, which matches no
// row of the reward table and so leaves the reward blank.
Text rewardTypeName(const Value& type) {
    if (type.isText()) return type.asText();
    if (auto e = type.as<WireEnum>()) return e->val();
    return {};
}

// The reward kinds the window names: the amount text of the count (none: the bare count) and
// the icon.
struct RewardLook {
    std::string_view type;
    // The key of its text (a bundle without it shows the key).
    std::string_view key;
    Text (*amount)(double, const AmountTextParam&);
    const char* icon;
};
// Searched by type in computeReward. A kind without a row here shows neither text nor icon, so a
// new reward kind needs its own row.
const RewardLook kRewardLooks[] = {
    {RewardType::COINS_VALUE, texts::toolbar::keys::Reward_COINS, &AmountText::coins, "CoinsStandard"},
    {RewardType::DIMES_VALUE, texts::toolbar::keys::Reward_DIMES, &AmountText::dimes, "DimesIcon18x18"},
    {RewardType::FAME_POINTS_VALUE, texts::toolbar::keys::Reward_FAME_POINTS, &AmountText::famepoints, nullptr},
    {RewardType::FUNCTIONAL_ITEM_VALUE, texts::toolbar::keys::Reward_FUNCTIONAL_ITEM, nullptr, "EnergyIconStandard"},
    {RewardType::VIP_STATUS_VALUE, texts::toolbar::keys::Reward_VIP_STATUS, nullptr, nullptr},
};

// The energy icon is the kit's; the others are the contest's own.
Value rewardIconSource(const Text& icon) {
    // A null source empties the image, so a reward without an icon does not keep the icon of the
    // one before.
    if (icon.isNull()) return Value::null();
    if (icon.view() == "EnergyIconStandard") return Value(Text("com.kalvo.uikit.assets::EnergyIconStandard"));
    return contestArt(icon.view());
}

// Hands the same pointer back, so a part can be made, named and stored in one expression.
template <class T>
std::shared_ptr<T> named(std::shared_ptr<T> part, const char* name) {
    part->setName(Text(name));
    return part;
}

std::shared_ptr<platform::Label> label(const char* name, const char* style = nullptr) {
    auto l = named(std::make_shared<platform::Label>(), name);
    if (style) l->setStyleName(Text(style));
    return l;
}

// Text that wraps at its width.
std::shared_ptr<platform::Label> lines(const char* name, const char* style = nullptr) {
    // The wrapping control is held as a Label, so single-line and wrapping texts can share the
    // same member type and the same calls.
    std::shared_ptr<platform::Label> l = named(std::make_shared<platform::TextControl>(), name);
    if (style) l->setStyleName(Text(style));
    return l;
}

std::shared_ptr<uikit::Button> button(const char* name) {
    return named(std::make_shared<uikit::Button>(), name);
}

// The views that lay the overlay panel over the frame.
bool showsOverlay(std::string_view state) {
    // enterState, modelChanged and showModel all ask this to decide whether the frame's boxes may
    // show. A new view that covers the frame has to be listed here as well as in the parts map;
    // otherwise the boxes stay visible under it.
    return state == S::MY_ENTRY || state == S::DELETE_STYLE_CONFIRMATION || state == S::STYLE_ADDED_CONFIRMATION ||
           state == S::TERMS_AND_CONDITIONS || state == S::CONTEST_ALREADY_STARTED || state == S::PAST_CONTEST ||
           state == S::TOP_STYLES;
}

}  // namespace

// Makes the parts but adds none of them to the panel: the frame follows in createChildren, the
// parts of a view in enterState. As the parts exist from here on, setProxy and setHost can be
// called before the children are created.
AvatarContestPanel::AvatarContestPanel() {
    setAutomationName(Text("AvatarContestPanel"));
    setWidth(WIDTH);
    setHeight(HEIGHT);
    setIsSticky(true);
    setShowCloseButton(true);
    setResizable(false);
    setIsModalOnPopupFocus(true);
    setLayout(platform::PanelLayout::Absolute);
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    setTitle(contest::Title());

    background_ = named(std::make_shared<LazyImage>(), "contestBackground");
    background_->setScaleContent(false);
    bottomBar_ = named(std::make_shared<platform::Canvas>(), "bottomBar");
    overlayCanvas_ = named(std::make_shared<platform::Canvas>(), "overlayCanvas");
    // White at 92 percent opacity, so the frame still shows faintly through. It stays hidden until
    // enterState meets an overlay view.
    overlayCanvas_->setStyle(Text("backgroundColor"), Value(0xFFFFFF));
    overlayCanvas_->setStyle(Text("backgroundAlpha"), Value(0.92));
    overlayCanvas_->setVisible(false);
    contestTheme_ = named(std::make_shared<LazyImage>(), "contestTheme");
    countdownLabel_ = named(std::make_shared<CountdownLabel>(), "countdownLabel");
    pastWinnersCanvas_ = named(std::make_shared<platform::Canvas>(), "pastWinnersCanvas");
    pastWinnersCanvas_->setButtonMode(true);
    pastWinnersCanvas_->setUseHandCursor(true);
    // This loop fixes how many winners the frame shows; showPastWinners and the layout both follow
    // the size of the vector. The layout leaves room for a fourth at most: 4 + 3 * 38 + 32 is 150
    // of the 170 wide box, and a fifth would end at 188.
    for (int i = 0; i < 3; ++i) pastWinners_.push_back(std::make_shared<SmallProfilePreview>());
    pastWinnersLink_ = named(std::make_shared<uikit::LinkLabel>(), "pastWinnersLink");
    upcomingContestCanvas_ = named(std::make_shared<platform::Canvas>(), "upcomingContestCanvas");
    upcomingContestLabel_ = label("upcomingContestLabel");
    upcomingContestNameLabel_ = label("upcomingContestNameLabel");
    editOrDeleteEntryButton_ = button("editOrDeleteEntryButton");
    coinsImage_ = named(std::make_shared<LazyImage>(), "coinsImage");
    rewardLabel_ = label("rewardLabel");

    stylePanel_ = std::make_shared<StylesPanel>();
    votePositiveButton_ = named(std::make_shared<FadeableButtonImage>(), "votePositiveButton");
    voteSkipButton_ = named(std::make_shared<FadeableButtonImage>(), "voteSkipButton");
    positiveBurst_ = named(std::make_shared<BurstAnimatonContainer>(), "positiveBurst");
    skipBurst_ = named(std::make_shared<BurstAnimatonContainer>(), "skipBurst");
    myRankButton_ = button("myRankButton");

    hintNoUserToVote_ = lines("yellowHintWaitNoUserToVote", "yellowFont24Bold");
    hintWaitForWinners_ = lines("yellowHintWaitForWinners", "yellowFont24Bold");
    hintNoActualContest_ = lines("yellowHintWaitNoActualContest", "yellowFont24Bold");
    hintGenericError_ = lines("yellowHintGenericError", "yellowFont24Bold");
    bigCountdownCaption_ = label("bigCountdownCaption", "yellowFont");
    bigCountdownLabel_ = label("bigCountdownLabel", "yellowFont24Bold");

    theWinnerAvatar_ = named(std::make_shared<LazyImage>(), "theWinnerAvatar");
    theWinnerAvatar_->setButtonMode(true);
    trophy_ = named(std::make_shared<LazyImage>(), "avatarContestTrophyImage");
    bigWinnerLabel_ = label("bigWinnerLabel", "yellowFont24Bold");
    winnerListingLabel_ = label("winnerListingLabel");
    winnerImage_ = named(std::make_shared<SmallProfilePreview>(), "winnerImage");
    winnerImage_->setButtonMode(true);
    winnerNameLabel_ = named(std::make_shared<uikit::LinkLabel>(), "winnerNameLabel");
    winnerText_ = lines("winnerText");
    tryOnWinnerButton_ = button("tryOnWinnerButton");

    myStyleEntryComponent_ = std::make_shared<MyStyleEntryComponent>();
    leaveMyEntryButton_ = button("leaveMyEntryState");
    deleteHeader_ = label("deleteStyleConfirmationHeader", "blackFont16");
    deleteDescription_ = lines("deleteStyleConfirmationDescription");
    deleteConfirmButton_ = button("deleteStyleConfirmButton");
    deleteCancelButton_ = button("deleteStyleCancelButton");
    submitHeader_ = label("submitStyleConfirmationHeader", "blackFont16");
    submitDescription_ = lines("submitStyleConfirmationDescription");
    submitOkButton_ = button("submitedStyleConfirmButton");
    termsText_ = lines("termsAndConditionsTextText");
    leaveTermsButton_ = button("leaveTermsAndConditionsButton");
    alreadyStartedTitle_ = label("alreadyStartedTitle", "blackFont16");
    alreadyStartedDescription_ = lines("alreadyStartedDescription");
    alreadyStartedOkButton_ = button("alreadyStartedConfirmButton");

    pastWinnersLabel_ = label("pastWinnersLabel", "blackFont16");
    pastContestsDisplay_ = std::make_shared<PastContestsDisplay>();
    leavePastButton_ = button("leavePastContestsStateButton");
    past12WinnersLabel_ = label("past12WinnersLabel", "blackFont16");
    contestPeriodLabel_ = label("contestPeriodLabel");
    topTwelveDisplay_ = std::make_shared<TopTwelveDisplay>();
    leaveTopStylesButton_ = button("leaveContestResultStateButton");

    // Both voting views share one list of the same objects. Switching between them takes the parts
    // off and adds them again, which also puts them back on top of the frame.
    const auto voting = std::vector<DisplayObjectPtr>{stylePanel_,    votePositiveButton_, voteSkipButton_,
                                                      positiveBurst_, skipBurst_,          myRankButton_};
    // Maps a view's name to the parts it adds, in stacking order: a later part lies above an
    // earlier one. A name without an entry shows the bare frame. Parts of the frame must not be
    // listed, since leaveState would remove them along with the view.
    stateParts_ = {
        {S::VOTING, voting},
        {S::VOTING_ANIMATED, voting},
        {S::NO_USERS_TO_VOTE, {hintNoUserToVote_}},
        {S::WAIT_FOR_WINNER, {hintWaitForWinners_, bigCountdownCaption_, bigCountdownLabel_}},
        {S::WINNER_ANNOUNCED,
         {trophy_, theWinnerAvatar_, bigWinnerLabel_, winnerListingLabel_, winnerImage_, winnerNameLabel_, winnerText_,
          tryOnWinnerButton_}},
        {S::NO_ACTUAL_CONTEST, {hintNoActualContest_}},
        {S::GENERIC_ERROR, {hintGenericError_}},
        {S::MY_ENTRY, {myStyleEntryComponent_, leaveMyEntryButton_}},
        {S::DELETE_STYLE_CONFIRMATION, {deleteHeader_, deleteDescription_, deleteConfirmButton_, deleteCancelButton_}},
        {S::STYLE_ADDED_CONFIRMATION, {submitHeader_, submitDescription_, submitOkButton_}},
        {S::TERMS_AND_CONDITIONS, {termsText_, leaveTermsButton_}},
        {S::CONTEST_ALREADY_STARTED, {alreadyStartedTitle_, alreadyStartedDescription_, alreadyStartedOkButton_}},
        {S::PAST_CONTEST, {pastWinnersLabel_, pastContestsDisplay_, leavePastButton_}},
        {S::TOP_STYLES, {past12WinnersLabel_, contestPeriodLabel_, topTwelveDisplay_, leaveTopStylesButton_}},
    };
    // The states carry no changes of their own. They are declared so that setCurrentState in
    // applyViewState finds a state of that name; the children are swapped by leaveState and
    // enterState.
    for (const auto& [name, parts] : stateParts_) addState(platform::State{Text(name), Text(), {}});
    // Comes last because it writes into the labels and buttons made above. There is no proxy yet,
    // so the texts that depend on the model get their neutral form.
    localeChanged();
}

AvatarContestPanel::~AvatarContestPanel() = default;

// --- the model

void AvatarContestPanel::setHost(std::weak_ptr<IMyStyleEntryHost> host) {
    // The panel keeps no host of its own; the entry component gets the weak pointer, so the window
    // does not keep its host alive.
    myStyleEntryComponent_->setHost(std::move(host));
}

void AvatarContestPanel::setProxy(std::shared_ptr<AvatarContestProxy> proxy) {
    // Setting the same proxy again neither subscribes twice nor redraws.
    if (proxy == proxy_) return;
    // Dropped before the proxy is swapped, so the old model can no longer report changes that
    // would be read from the new one. With a null proxy no new listener follows, and the window
    // keeps showing what it last drew.
    modelListener_.reset();
    proxy_ = std::move(proxy);
    if (proxy_)
        modelListener_ = proxy_->addEventListener(Text(platform::PropertyChangeEvent::PROPERTY_CHANGE),
                                                  weakly(this, &AvatarContestPanel::modelChanged));
    dispatchPropertyChange(Text("proxy"), Value(), Value());
    showModel();
}

// Works in two steps: the chain redraws what hangs on one field alone, and the block after it
// redraws what several fields share. upcomingContestInfo and currentState take part in both.
void AvatarContestPanel::modelChanged(Event& e) {
    auto* change = dynamic_cast<platform::PropertyChangeEvent*>(&e);
    if (!change) return;
    const std::string_view property = change->property().view();
    if (property == "currentState") {
        // Has to run before the shared block below, which tests shownState_ to decide whether the
        // upcoming box is covered. With the old view still noted there, the box could be shown
        // over an overlay.
        applyViewState(proxy_->currentState());
    } else if (property == "upcomingContestInfo") {
        raise(UPCOMING_CONTEST_INFO_CHANGED);
        computeReward();
        invalidateDisplayList();
    } else if (property == "timeLeft") {
        showTimeLeft();
    } else if (property == "pastContestWinners") {
        showPastWinners();
    } else if (property == "avatarsToVote") {
        // Runs only when another collection is set, as the proxy compares pointers.
        stylePanel_->setStyles(proxy_->avatarsToVote());
    } else if (property == "actualContestWinnerEntry") {
        showWinner();
    } else if (property == "extendedPastContestResultData") {
        showTopStyles();
    } else if (property == "contestOfSubmissionData") {
        showSubmission();
    } else if (property == "isParticipatingInContest") {
        myRankButton_->setVisible(proxy_->isParticipatingInContest());
    } else if (property == "voteButtonEnabled") {
        showVoteButtons();
    }
    // These fields together decide the upcoming box, the contest logo and the countdown caption. A
    // field that gains influence on one of them, for example in logoUrl, has to join this list or
    // the frame goes stale.
    if (property == "actualContestInfo" || property == "upcomingContestVisible" || property == "upcomingContestInfo" ||
        property == "isShowingStatistics" || property == "currentState") {
        // The flag alone is not enough: an overlay view hides the box even while the proxy says it
        // is visible.
        upcomingContestCanvas_->setVisible(proxy_->upcomingContestVisible() && !showsOverlay(shownState_));
        const auto& upcoming = proxy_->upcomingContestInfo();
        upcomingContestNameLabel_->setText(upcoming ? upcoming->contestName() : Text(""));
        editOrDeleteEntryButton_->setLabel(
            (upcoming && upcoming->participating() ? contest::EditEntryButton : contest::EnterNowButton)());
        contestTheme_->setSource(logoUrl().isNull() ? Value::null() : Value(logoUrl()));
        countdownLabel_->setCountDownName(countdownCaption());
    }
}

// The carousel reports its turning as a property change. Start and end both lead here, so the
// buttons turn grey and come back without a change in the proxy.
void AvatarContestPanel::carouselChanged(Event& e) {
    auto* change = dynamic_cast<platform::PropertyChangeEvent*>(&e);
    if (change && change->property().view() == StylesPanel::VOTING_ANIMATION_RUNNING) showVoteButtons();
}

// Replays the whole model, as a proxy may hold values from before the panel listened. It runs from
// setProxy and again from createChildren; the second run adds no view parts twice, because
// applyViewState stops at an unchanged state.
void AvatarContestPanel::showModel() {
    if (!proxy_) return;
    stylePanel_->setStyles(proxy_->avatarsToVote());
    myRankButton_->setVisible(proxy_->isParticipatingInContest());
    showTimeLeft();
    showPastWinners();
    showWinner();
    showTopStyles();
    showSubmission();
    showVoteButtons();
    computeReward();
    upcomingContestCanvas_->setVisible(proxy_->upcomingContestVisible() && !showsOverlay(shownState_));
    // Runs after the parts are filled, so the view opens with current content. The line above
    // still used the old view's name; if the view changes, enterState decides the visibility of
    // the box anew.
    applyViewState(proxy_->currentState());
}

// Feeds the small label in the frame and the large one in the waiting view from the same parts. An
// empty list clears the large one.
void AvatarContestPanel::showTimeLeft() {
    const auto& left = proxy_->timeLeft();
    countdownLabel_->setCountDownValue(left);
    bigCountdownLabel_->setText(countdownText(left, CountdownLabel::STANDARD));
}

void AvatarContestPanel::showPastWinners() {
    const auto& winners = proxy_->pastContestWinners();
    // Runs over the previews and not over the winners: winners beyond the last preview are left
    // out, and previews without a winner are hidden. With the plain numbers 12 and 30, the first
    // two previews show those ids and the third gets 0 and vanishes.
    for (std::size_t i = 0; i < pastWinners_.size(); ++i) {
        int32_t id = 0;
        if (winners && i < winners->length()) {
            // An item may be a past result, an entry or a bare number, each with its own way to
            // the profile id. Any other item leaves the id at 0, which hides the preview.
            const Value item = winners->getItemAt(i);
            if (auto result = item.as<PastContestResult>())
                id = result->contestWinner();
            else if (auto entry = item.as<AvatarContestEntry>())
                id = entry->profileId();
            else if (item.isNumber())
                id = platform::toInt32(item);
        }
        pastWinners_[i]->setProfileId(id);
        pastWinners_[i]->setVisible(id > 0);
    }
}

void AvatarContestPanel::showWinner() {
    const auto& winner = proxy_->actualContestWinnerEntry();
    // Numbers this call, so that a profile answer for an earlier winner can be told from the
    // current one. A new winner raises the number, and the late answer no longer matches.
    const uint64_t round = ++winnerRound_;
    winnerImage_->setProfileId(winner ? winner->profileId() : 0);
    const Text preview = winner && winner->preview() ? winner->preview()->publicUrl() : Text();
    // Without a winner or a preview address the default figure stands in, so the picture is not
    // left blank.
    theWinnerAvatar_->setSource(preview.isNull() || preview.empty() ? contestArt(ContestAvatarDefault::NAME)
                                                                    : Value(preview));
    // Cleared before the lookup, so the former winner's name does not stand beside the new picture
    // while the profile is on its way or when it cannot be had.
    winnerNameLabel_->setText(Text(""));
    auto host = winner ? ProfileHost::getInstance() : nullptr;
    if (!host) return;
    try {
        // The profile may not be there yet. The lookup then throws a pending error, and the
        // responder added below runs this method again when the profile arrives.
        if (auto profile = host->getBaseProfileInfo(winner->profileId(), true))
            winnerNameLabel_->setText(profile->name());
    } catch (const ItemPendingError& pending) {
        auto weak = platform::weakOf(this);
        // The caught error is const, so the responder is added through a copy.
        ItemPendingError wait = pending;
        wait.addResponder(makeResponder(platform::weaklyGuarded(
                                            weak, [round](AvatarContestPanel& s) { return s.winnerRound_ == round; },
                                            [](AvatarContestPanel* self, const Value&) {
                                                {
                                                    // Cancels the increment at the start of showWinner,
                                                    // so the retry keeps its number: 5 goes to 4 here
                                                    // and back to 5 there. The failure responder beside
                                                    // this does nothing, and the name stays blank.
                                                    --self->winnerRound_;
                                                    self->showWinner();
                                                }
                                            }),
                                        [](const Value&) {}));
    }
}

// Can run twice for one record: first while its top styles are null, then again once they are
// filled in, since the proxy reports this field even for the same pointer.
void AvatarContestPanel::showTopStyles() {
    const auto& result = proxy_->extendedPastContestResultData();
    topTwelveDisplay_->setBestOfContestData(result ? result->topStyles : nullptr);
    showPeriod();
}

void AvatarContestPanel::showPeriod() {
    const auto& result = proxy_->extendedPastContestResultData();
    Text color = proxy_->greyFontColor();
    if (color.isNull() || color.empty()) color = Text("#666666");
    contestPeriodLabel_->setHtmlText(
        result ? contest::Timeframe(dateText(result->contestStart()), dateText(result->contestEnd()), color)
               : Text(""));
    // The result also decides the logo in the top styles view, so the logo is refreshed together
    // with the period.
    contestTheme_->setSource(logoUrl().isNull() ? Value::null() : Value(logoUrl()));
}

void AvatarContestPanel::showSubmission() {
    const auto& data = proxy_->contestOfSubmissionData();
    // Before a submission the list is empty, and a short list is allowed too: with one item the
    // title gets the contest name and both details become empty text instead of a read past the
    // end.
    const auto at = [&](std::size_t i) { return i < data.size() && !data[i].isNull() ? data[i] : Text(""); };
    submitHeader_->setText(contest::EnterContestConfirmationTitle(at(0)));
    submitDescription_->setText(contest::EnterContestConfirmationDetails(at(1), at(2)));
}

// --- rules

Text AvatarContestPanel::logoUrl() const {
    // Picks the contest the view is about. The own-entry view takes the running contest while
    // statistics are shown and the upcoming one otherwise, also when statistics are asked for but
    // no contest runs. The remaining views take the running contest, and null means no logo.
    if (!proxy_) return {};
    const std::string_view state = proxy_->currentState().isNull() ? "" : proxy_->currentState().view();
    const auto& running = proxy_->actualContestInfo();
    if (state == S::MY_ENTRY) {
        if (proxy_->isShowingStatistics() && running) return logoOf(running->contestLogo());
        if (const auto& upcoming = proxy_->upcomingContestInfo()) return logoOf(upcoming->contestLogo());
        return {};
    }
    // A past contest without a result or without a usable logo does not end here: it falls through
    // to the running contest's logo.
    if (state == S::TOP_STYLES) {
        const auto& result = proxy_->extendedPastContestResultData();
        if (result) {
            const Text logo = logoOf(result->contestLogo());
            if (!logo.isNull()) return logo;
        }
    }
    return running ? logoOf(running->contestLogo()) : Text();
}

// The wording depends on whether the clock runs to the end of the vote or to the next beginning.
// The own-entry view can mean either, so it asks isShowingStatistics. Views not named here show no
// caption.
Text AvatarContestPanel::countdownCaption() const {
    if (!proxy_) return Text("");
    const Text& state = proxy_->currentState();
    if (is(state, S::VOTING) || is(state, S::VOTING_ANIMATED) || is(state, S::NO_USERS_TO_VOTE))
        return contest::TimeLeftEnd();
    if (is(state, S::WINNER_ANNOUNCED)) return contest::TimeLeftBegin();
    if (is(state, S::MY_ENTRY))
        return (proxy_->isShowingStatistics() ? contest::TimeLeftEnd : contest::TimeLeftBegin)();
    return Text("");
}

// Joins the parts by format. From 01, 05 and 09 the format mm:ss gives "05 : 09", leaving out the
// hours, and any other format gives "01 : 05 : 09".
Text AvatarContestPanel::countdownText(const std::vector<Text>& timeLeft, std::string_view format) {
    const auto at = [&](std::size_t i) {
        return i < timeLeft.size() && !timeLeft[i].isNull() ? timeLeft[i].str() : "";
    };
    // An empty list means that no countdown has ticked; it gives empty text, where joining would
    // leave bare colons.
    if (timeLeft.empty()) return Text("");
    if (format == "mm:ss") return Text(at(1) + " : " + at(2));
    return Text(at(0) + " : " + at(1) + " : " + at(2));
}

Text AvatarContestPanel::dateText(double ms) {
    // Casting a value that is not finite to an integer is undefined, so such a date becomes empty
    // text.
    if (!std::isfinite(ms)) return Text("");
    // Rounds down also before 1970: -500 ms becomes second -1, the last second of 1969 in UTC,
    // where a plain cast would give 0.
    const std::time_t seconds = static_cast<std::time_t>(std::floor(ms / 1000));
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_mon counts from 0, which fits a table that starts with January, while tm_year counts from
    // 1900. In UTC, 86400000 ms reads as day 2, the first month's name and 1970.
    const Text month = kMonths[local.tm_mon]();
    return Text(std::to_string(local.tm_mday) + " " + month.str() + " " + std::to_string(local.tm_year + 1900));
}

void AvatarContestPanel::computeReward() {
    // Both results are cleared first, so a contest without a reward, or with an unknown kind, does
    // not show the previous one's.
    rewardText_ = Text("");
    rewardIcon_ = Text();
    const auto& upcoming = proxy_ ? proxy_->upcomingContestInfo() : nullptr;
    const auto base = upcoming ? upcoming->contestBaseInfo() : nullptr;
    auto reward = base ? base->contestReward().as<Object>() : nullptr;
    if (reward) {
        const Text type = rewardTypeName(reward->get("type"));
        const double count = platform::toInt32(reward->get("count"));
        // A coins reward of 250 takes the first row: AmountText::coins formats the 250, the result
        // fills the text under the coins key, and the icon name is stored. A VIP reward has no
        // formatter and no icon, so its text gets the bare number and the image stays empty.
        for (const RewardLook& look : kRewardLooks) {
            if (!is(type, look.type)) continue;
            const Value parameter = look.amount ? Value(look.amount(count, {})) : Value(count);
            rewardText_ = localeText(texts::toolbar::BUNDLE, look.key, Args(&parameter, 1));
            if (look.icon) rewardIcon_ = Text(look.icon);
        }
    }
    rewardLabel_->setText(rewardText_);
    coinsImage_->setSource(rewardIconSource(rewardIcon_));
}

void AvatarContestPanel::buildTermsAndConditions() {
    Text color;
    // The titles follow the colour of the yellowFont style where it is defined as a number;
    // without the style, or with another kind of value, the fixed colour below is used.
    if (auto style = platform::StyleManager::getInstance().getStyleDeclaration(".yellowFont"))
        if (Value c = style->getStyle("color"); c.isNumber())
            color = TextWithPseudoSelectorsInHTML::colorText(platform::toUint32(c));
    if (color.isNull()) color = Text("#FFCC00");
    constexpr std::pair<texts::TextRef<0>, texts::TextRef<0>> sections[] = {
        {contest::ThemeRulesTitle, contest::ThemeRules},
        {contest::EntryRulesTitle, contest::EntryRules},
        {contest::RewardRulesTitle, contest::RewardRules},
        {contest::CheatRulesTitle, contest::CheatRules}};
    std::string html;
    for (const auto& [title, body] : sections) {
        // The blank line goes between sections only, so the text does not begin with an empty gap.
        if (!html.empty()) html += "<br /><br />";
        html += "<font color=\"" + color.str() + "\">" + title().str() + "</font><br />" + body().str();
    }
    termsAndConditionsText_ = Text(html);
    termsText_->setHtmlText(termsAndConditionsText_);
}

// Sets the fixed texts again, from the constructor and whenever the resources change. A part with
// a fixed text must be listed here and not only where it is made, or it keeps the old language.
void AvatarContestPanel::localeChanged() {
    setTitle(contest::Title());
    upcomingContestLabel_->setText(contest::NextContestTeaser());
    myRankButton_->setLabel(contest::StatsButton());
    pastWinnersLink_->setText(contest::PastWinnersLink());
    hintNoUserToVote_->setHtmlText(contest::StylePoolEmpty());
    hintWaitForWinners_->setText(contest::VotingOver());
    hintNoActualContest_->setHtmlText(contest::NoActualContest());
    hintGenericError_->setHtmlText(contest::GenericError());
    bigCountdownCaption_->setText(contest::CountdownToWinner());
    bigWinnerLabel_->setText(contest::WinnerBig());
    winnerListingLabel_->setText(contest::WinnerListing());
    winnerText_->setHtmlText(contest::WinnerText());
    tryOnWinnerButton_->setLabel(contest::TryOnButton());
    leaveMyEntryButton_->setLabel(contest::GoBackButton());
    deleteHeader_->setText(contest::EnterContestDeleteEntryTitle());
    deleteDescription_->setText(contest::EnterContestDeleteEntryDescription());
    deleteConfirmButton_->setLabel(contest::EnterContestYesButton());
    deleteCancelButton_->setLabel(contest::EnterContestNoButton());
    submitOkButton_->setLabel(contest::EnterContestOkButton());
    leaveTermsButton_->setLabel(contest::GoBackButton());
    alreadyStartedTitle_->setText(contest::EnterContestErrorContestStartTitle());
    alreadyStartedDescription_->setText(contest::EnterContestErrorContestStartDescription());
    alreadyStartedOkButton_->setLabel(contest::EnterContestOkButton());
    pastWinnersLabel_->setText(contest::PastWinnersTitle());
    leavePastButton_->setLabel(contest::GoBackButton());
    past12WinnersLabel_->setText(contest::WinnerDetailViewTitle());
    leaveTopStylesButton_->setLabel(contest::OverlayTitlePastWinners());
    buildTermsAndConditions();
    // These texts mix wording with model values and are rebuilt from the proxy. Without one, the
    // entry button takes the wording for someone who has not entered yet.
    if (proxy_) {
        const auto& upcoming = proxy_->upcomingContestInfo();
        editOrDeleteEntryButton_->setLabel(
            (upcoming && upcoming->participating() ? contest::EditEntryButton : contest::EnterNowButton)());
        countdownLabel_->setCountDownName(countdownCaption());
        computeReward();
        showSubmission();
        showPeriod();
    } else {
        editOrDeleteEntryButton_->setLabel(contest::EnterNowButton());
    }
}

// --- view states

bool AvatarContestPanel::shows(const DisplayObjectPtr& part) const {
    // Views take their parts off the panel instead of hiding them, so a part needs a parent as
    // well as its visible flag to count as shown.
    return part && part->parent() != nullptr && part->visible();
}

// The only way from one view to another. A null state is treated as the empty name.
void AvatarContestPanel::applyViewState(const Text& state) {
    const std::string next = state.isNull() ? std::string() : state.str();
    // Entering the same view again does nothing, so values that enterState reads from the proxy
    // are not read again until the view has been left.
    if (next == shownState_) return;
    leaveState(shownState_);
    // Noted before enterState and setCurrentState run, so code that they set off and that asks for
    // the shown view finds the new name.
    shownState_ = next;
    enterState(shownState_);
    setCurrentState(Text(next));
    // The logo and the caption depend on the view and are worked out again after the switch. Both
    // read the state from the proxy and not from shownState_.
    contestTheme_->setSource(logoUrl().isNull() ? Value::null() : Value(logoUrl()));
    countdownLabel_->setCountDownName(countdownCaption());
    invalidateDisplayList();
}

void AvatarContestPanel::leaveState(const std::string& state) {
    auto it = stateParts_.find(state);
    if (it == stateParts_.end()) return;
    // A part without a parent is skipped, so it does no harm if one has already been taken off.
    for (const auto& part : it->second)
        if (part->parent()) removeChild(part);
    if (state == S::DELETE_STYLE_CONFIRMATION) {
        // deleteConfirmClicked disables both buttons after an answer; they are released here and
        // again on entry.
        deleteConfirmButton_->setEnabled(true);
        deleteCancelButton_->setEnabled(true);
    }
}

void AvatarContestPanel::enterState(const std::string& state) {
    // The overlay views cover the frame's boxes.
    const bool overlay = showsOverlay(state);
    // The frame is set even for a name without an entry in the map, so leaving an overlay for such
    // a view still uncovers the window.
    overlayCanvas_->setVisible(overlay);
    pastWinnersCanvas_->setVisible(!overlay);
    upcomingContestCanvas_->setVisible(!overlay && proxy_ && proxy_->upcomingContestVisible());
    auto it = stateParts_.find(state);
    if (it == stateParts_.end()) return;
    if (state == S::DELETE_STYLE_CONFIRMATION) {
        // Needed on entry as well: if the answer's event changes the view at once, leaveState
        // enables the buttons first and deleteConfirmClicked disables them afterwards.
        deleteConfirmButton_->setEnabled(true);
        deleteCancelButton_->setEnabled(true);
    }
    if (state == S::MY_ENTRY && proxy_) {
        // Read once, on entry, so isShowingStatistics has to be set in the proxy before the state
        // changes to the own entry. Statistics belong to the running contest, whose submission
        // phase counts as over without asking the clock; otherwise the upcoming contest's voting
        // start decides.
        const bool statistics = proxy_->isShowingStatistics();
        myStyleEntryComponent_->setHasSubmissionPhaseEnded(statistics || proxy_->hasSubmissionPhaseOfUpcomingEnded());
        myStyleEntryComponent_->setForceShowingStyleStatistics(statistics);
        myStyleEntryComponent_->setAvatarContestInfo(statistics ? proxy_->actualContestInfo()
                                                                : proxy_->upcomingContestInfo());
    }
    if (state == S::TERMS_AND_CONDITIONS && (termsAndConditionsText_.isNull() || termsAndConditionsText_.empty()))
        buildTermsAndConditions();
    for (const auto& part : it->second)
        if (!part->parent()) addChild(part);
    // The loading cover stays above every view.
    if (loadingCover_ && loadingCover_->parent()) {
        // Taking the cover off and adding it again moves it to the top of the children, above the
        // parts just added.
        removeChild(loadingCover_);
        addChild(loadingCover_);
    }
}

// --- clicks

void AvatarContestPanel::raise(const char* type) {
    dispatchEvent(std::make_shared<Event>(Text(type)));
}

// Safe to call at any time, as it works out the look from the proxy and the carousel and not from
// the last call.
void AvatarContestPanel::showVoteButtons() {
    // Grey while a vote is on its way or the carousel turns: a press then would be lost.
    const bool open = proxy_ && proxy_->voteButtonEnabled() && !stylePanel_->isVotingAnimationRunning();
    for (const auto& button : {votePositiveButton_, voteSkipButton_}) {
        // The isGrey tests start a fade only when the look has to change, so repeated calls do not
        // restart it.
        if (open && button->isGrey()) button->doFadeFromGrey();
        if (!open && !button->isGrey()) button->doFadeToGrey();
    }
}

void AvatarContestPanel::voteClicked(bool yes) {
    // Tests the same conditions as the grey look, because the click listener stays in place on a
    // grey button and a click can still arrive.
    if (!proxy_ || !proxy_->voteButtonEnabled() || stylePanel_->isVotingAnimationRunning()) return;
    auto entry = stylePanel_->getCurrentStyleToVote();
    // The queue may hold null items, so there can be no style in the middle; then neither burst
    // nor vote follows.
    if (!entry) return;
    // Skip plays the positive burst and yes the skip burst; each stands at the button that plays it.
    (yes ? skipBurst_ : positiveBurst_)->playBurst();
    dispatchEvent(std::make_shared<AvatarContestVoteEvent>(Text(AvatarContestVoteEvent::VOTE), entry, yes));
}

// Takes one answer per visit to the view: after the first, both buttons are off and further clicks
// stop at this test.
void AvatarContestPanel::deleteConfirmClicked(bool yes) {
    if (!deleteConfirmButton_->enabled() || !deleteCancelButton_->enabled()) return;
    // The event goes out before the buttons are disabled. If a listener changes the view at once,
    // the buttons end up disabled outside the view and the next entry enables them.
    raise(yes ? DELETE_CONFIRMED : DELETE_CANCELED);
    deleteConfirmButton_->setEnabled(false);
    deleteCancelButton_->setEnabled(false);
}

// Shared by the large figure, the small picture and the name. The winner is read at the time of
// the click, and without one nothing is dispatched.
void AvatarContestPanel::openWinnerProfile() {
    const auto& winner = proxy_ ? proxy_->actualContestWinnerEntry() : nullptr;
    if (!winner) return;
    dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(OPEN_PROFILE), Value(winner->profileId()), true));
}

void AvatarContestPanel::loadBackground() {
    // Held as a member so that the loader lives until its events arrive; once loaded it also
    // serves as the picture's source.
    backgroundLoader_ = std::make_shared<platform::Loader>();
    const auto& info = backgroundLoader_->contentLoaderInfo();
    const auto self = platform::weakOf(this);
    // The listeners are added before load is called, so an outcome that comes quickly is not
    // missed.
    backgroundEvents_.push_back(info->addEventListener(
        Text(Event::COMPLETE), [this](Event&) { backgroundArrived(); }, self));
    for (const char* failure : {platform::IOErrorEvent::IO_ERROR, platform::SecurityErrorEvent::SECURITY_ERROR})
        backgroundEvents_.push_back(info->addEventListener(
            Text(failure), [this](Event& e) { backgroundFailed(e); }, self));
    backgroundLoader_->load(platform::URLRequest(Versions::getVersionedResourcePath(BACKGROUND_RESOURCE)));
}

void AvatarContestPanel::backgroundArrived() {
    // Success and failure each drop all the loader's subscriptions, so only the first outcome is
    // handled.
    backgroundEvents_.clear();
    // Loading can finish without content; the drawn picture then stays, as after a failure.
    if (!backgroundLoader_->content()) return;
    backgroundLoaded_ = true;
    background_->setSource(Value(std::static_pointer_cast<Object>(backgroundLoader_)));
}

void AvatarContestPanel::backgroundFailed(Event& e) {
    backgroundEvents_.clear();
    // The drawn picture stays: the window works without the movie.
    const auto* error = dynamic_cast<const platform::ErrorEvent*>(&e);
    // An error event carries its own message; for another kind of event the log gets the event's
    // type instead.
    logger().warn("the contest background could not be loaded, the drawn one stays: {0}",
                  {Value(error ? error->text : Text(e.type()))});
}

// For click handlers that are methods of the panel without arguments. The subscription is kept in
// listeners_ and the handler is bound weakly, so it does not keep the panel alive.
void AvatarContestPanel::listenTo(const DisplayObjectPtr& part, void (AvatarContestPanel::*handler)()) {
    auto weak = platform::weakOf(this);
    listeners_.push_back(part->addEventListener(Text(platform::MouseEvent::CLICK), weakly(weak, handler)));
}

void AvatarContestPanel::createChildren() {
    KalvoWindow::createChildren();
    if (background_->parent()) return;
    // On an iPhone the picture is left out.
    if (!(features::on(features::mobile) && DeviceHelper::isIphone())) {
        // The drawn picture is set first and the loaded movie replaces it later, so the window has
        // a background from the start.
        background_->setSource(contestArt(ContestBackground::NAME));
        addChild(background_);
        loadBackground();
    }
    trophy_->setSource(contestArt("AvatarContestTrophy"));
    votePositiveButton_->setSource(contestArt("VoteYesButton"));
    voteSkipButton_->setSource(contestArt("VoteSkipButton"));
    // The order of these calls is the stacking order. The overlay lies above the bottom bar, while
    // the logo and the countdown come after it and so stay readable in the overlay views. The
    // parts of a view are added later and lie above them all.
    addChild(bottomBar_);
    addChild(overlayCanvas_);
    addChild(contestTheme_);
    addChild(countdownLabel_);
    // The previews and the link belong to this box, so they are hidden with it, and their places
    // in the layout count from its corner.
    for (const auto& preview : pastWinners_) pastWinnersCanvas_->addChild(preview);
    pastWinnersCanvas_->addChild(pastWinnersLink_);
    addChild(pastWinnersCanvas_);
    upcomingContestCanvas_->addChild(upcomingContestLabel_);
    upcomingContestCanvas_->addChild(upcomingContestNameLabel_);
    upcomingContestCanvas_->addChild(editOrDeleteEntryButton_);
    upcomingContestCanvas_->addChild(coinsImage_);
    upcomingContestCanvas_->addChild(rewardLabel_);
    addChild(upcomingContestCanvas_);

    auto weak = platform::weakOf(this);
    // For small functions instead of methods: it subscribes to a click, keeps the subscription and
    // passes the panel in, provided that it still exists.
    const auto on = [&](const DisplayObjectPtr& part, auto fn) {
        listeners_.push_back(part->addEventListener(Text(platform::MouseEvent::CLICK),
                                                    platform::weakly(weak, [fn](AvatarContestPanel* self, Event&) {
                                                        // fn is a small function of the panel, not one of its methods.
                                                        fn(*self);
                                                    })));
    };
    listeners_.push_back(stylePanel_->addEventListener(Text(platform::PropertyChangeEvent::PROPERTY_CHANGE),
                                                       weakly(this, &AvatarContestPanel::carouselChanged)));
    on(votePositiveButton_, [](AvatarContestPanel& p) { p.voteClicked(true); });
    on(voteSkipButton_, [](AvatarContestPanel& p) { p.voteClicked(false); });
    on(myRankButton_, [](AvatarContestPanel& p) {
        p.dispatchEvent(std::make_shared<AvatarContestUIEvent>(Text(AvatarContestUIEvent::SHOW_STATISTICS)));
    });
    // The listener sits on the box; the previews and the link in it get none of their own here.
    on(pastWinnersCanvas_, [](AvatarContestPanel& p) {
        p.dispatchEvent(std::make_shared<AvatarContestUIEvent>(Text(AvatarContestUIEvent::SHOW_PAST_CONTESTS)));
    });
    // Goes back to the list of past contests, one level up, and not out of the overlay as the
    // standard back event does.
    on(leaveTopStylesButton_, [](AvatarContestPanel& p) {
        p.dispatchEvent(std::make_shared<AvatarContestUIEvent>(Text(AvatarContestUIEvent::SHOW_PAST_CONTESTS)));
    });
    on(editOrDeleteEntryButton_, [](AvatarContestPanel& p) {
        p.dispatchEvent(std::make_shared<AvatarContestUIEvent>(Text(AvatarContestUIEvent::SHOW_UPCOMING_CONTEST)));
    });
    // The terms can be left towards either side of the own entry, so the proxy's statistics flag
    // picks the way back.
    on(leaveTermsButton_, [](AvatarContestPanel& p) {
        const bool statistics = p.proxy_ && p.proxy_->isShowingStatistics();
        p.dispatchEvent(std::make_shared<AvatarContestUIEvent>(
            Text(statistics ? AvatarContestUIEvent::SHOW_STATISTICS : AvatarContestUIEvent::SHOW_UPCOMING_CONTEST)));
    });
    on(leavePastButton_, [](AvatarContestPanel& p) {
        p.raise(STANDARD_BACK);
        // The next visit starts again on the first page.
        p.pastContestsDisplay_->pastStylesContestTile()->setTilePageableData(nullptr);
    });
    // Each of these buttons only closes its view; where the window goes next is decided by whoever
    // hears the event.
    for (const auto& leave : {leaveMyEntryButton_, submitOkButton_, alreadyStartedOkButton_})
        on(leave, [](AvatarContestPanel& p) { p.raise(STANDARD_BACK); });
    on(deleteConfirmButton_, [](AvatarContestPanel& p) { p.deleteConfirmClicked(true); });
    on(deleteCancelButton_, [](AvatarContestPanel& p) { p.deleteConfirmClicked(false); });
    listenTo(theWinnerAvatar_, &AvatarContestPanel::openWinnerProfile);
    listenTo(winnerImage_, &AvatarContestPanel::openWinnerProfile);
    listenTo(winnerNameLabel_, &AvatarContestPanel::openWinnerProfile);
    on(tryOnWinnerButton_, [](AvatarContestPanel& p) {
        // Looked up at the click, so the purchase concerns the winner shown then and not the one
        // known when the listener was added.
        const auto& winner = p.proxy_ ? p.proxy_->actualContestWinnerEntry() : nullptr;
        if (!winner) return;
        p.dispatchEvent(std::make_shared<AvatarContestDirectPurchaseEvent>(
            Text(AvatarContestDirectPurchaseEvent::DO_DIRECT_PURCHASE), winner->avatarConfigRef(),
            winner->profileId()));
    });
    listeners_.push_back(winnerText_->addEventListener(Text(platform::TextEvent::LINK),
                                                       [open = platform::weakly(weak, [](AvatarContestPanel* self) {
                                                            self->raise(OPEN_TOP_TWELVE_OF_CURRENT_CONTEST);
                                                        })](Event& e) mutable {
                                                           // The link stops here even once the panel is gone.
                                                           e.stopPropagation();
                                                           open();
                                                       }));
    // Fires when the texts change, and localeChanged then writes them all again.
    listeners_.push_back(texts::resources().addEventListener(Text(platform::ResourceManager::CHANGE),
                                                             weakly(weak, &AvatarContestPanel::localeChanged)));
    // A proxy set before this point drew its model while the frame and the listeners were still
    // absent, so the model is drawn once more.
    if (proxy_) showModel();
}

void AvatarContestPanel::setIsLoadingData(bool on) {
    // Only notes the change; the cover itself follows in commitProperties. Switching on and off
    // again before that leaves the flag at false with no cover added, so nothing flickers.
    if (on == isLoadingData_) return;
    isLoadingData_ = on;
    loadingChanged_ = true;
    invalidateProperties();
}

void AvatarContestPanel::commitProperties() {
    KalvoWindow::commitProperties();
    if (!loadingChanged_) return;
    loadingChanged_ = false;
    if (isLoadingData_) {
        // Made at the first loading and kept afterwards: later it is only added and removed. Code
        // that touches it has to allow for null until then.
        if (!loadingCover_) loadingCover_ = named(std::make_shared<PreloaderBlend>(), "loadingCover");
        if (!loadingCover_->parent()) addChild(loadingCover_);
    } else if (loadingCover_ && loadingCover_->parent()) {
        removeChild(loadingCover_);
    }
    // The cover gets its size in the layout, so a new pass is needed once it has been added.
    invalidateDisplayList();
}

// --- layout

void AvatarContestPanel::updateDisplayList(double w, double h) {
    // The base lays out the window's own frame first. The positions below count from the corner of
    // the content area, except for children of the two boxes, and parts that are off the panel are
    // placed as well.
    KalvoWindow::updateDisplayList(w, h);
    const auto vm = viewMetrics();
    // The content area is what the borders leave. It is held at 0 or more, so a window smaller
    // than its borders does not hand out negative sizes.
    const double cw = std::max(0.0, w - vm.left - vm.right), ch = std::max(0.0, h - vm.top - vm.bottom);
    // Explicit sizes: the containers lay their children out at them.
    const auto put = [](const auto& part, double x, double y, double pw, double ph) {
        part->move(x, y);
        // The explicit size is written only when it differs, so a pass that repeats the same
        // numbers leaves it alone.
        if (part->explicitWidth() != pw) part->setWidth(pw);
        if (part->explicitHeight() != ph) part->setHeight(ph);
        part->setActualSize(pw, ph);
    };
    // In spite of its name it does not measure the part: the plain buttons all get 170 by 30.
    const auto natural = [&put](const auto& part, double x, double y) { put(part, x, y, 170, 30); };
    put(background_, 0, 0, cw, ch);
    put(bottomBar_, 0, ch - BAR_HEIGHT, cw, BAR_HEIGHT);
    // Leaves 13 free on the left and right, 17 above and 47 below, which is where the bottom bar
    // shows. In a content area of 760 by 600 the overlay is 734 by 536.
    put(overlayCanvas_, 13, 17, std::max(0.0, cw - 26), std::max(0.0, ch - 17 - 47));
    put(contestTheme_, 10, 5, 170, 60);
    // Beside the logo, clear of the boxes over the right figure.
    put(countdownLabel_, 190, 8, 170, 24);
    // The frame's boxes along the bottom: past winners on the left, the upcoming contest on the right.
    put(pastWinnersCanvas_, 10, ch - 78 - 4, 170, 78);
    // Steps of 38 for previews 32 wide leave gaps of 6: they start at 4, 42 and 80 inside the box.
    for (std::size_t i = 0; i < pastWinners_.size(); ++i) put(pastWinners_[i], 4 + i * 38.0, 4, 32, 32);
    put(pastWinnersLink_, 4, 42, 160, 20);
    // Ends 10 from the right edge and 4 from the bottom, level with the past winners box. The five
    // parts after it are placed from this box's own corner.
    put(upcomingContestCanvas_, cw - 190, ch - 130, 180, 126);
    put(upcomingContestLabel_, 0, 0, 180, 18);
    put(upcomingContestNameLabel_, 0, 18, 180, 18);
    put(coinsImage_, 0, 40, 18, 18);
    put(rewardLabel_, 22, 40, 158, 18);
    put(editOrDeleteEntryButton_, 5, 78, 170, 43);
    // Voting: the carousel over the window, its buttons under the middle figure.
    put(stylePanel_, 0, 0, StylesPanel::WIDTH, std::min(StylesPanel::HEIGHT, ch));
    // Both buttons follow the bottom edge but have fixed horizontal places, chosen with the burst
    // positions below; moving a button means moving its burst too.
    put(voteSkipButton_, 250, ch - 98, 60, 60);
    put(votePositiveButton_, 450, ch - 98, 60, 60);
    // Centred on the skip button: its middle is at 250 + 30 = 280, and a burst 101 wide starts 50
    // to the left, at 230. Vertically, half of 98 is taken off the button's middle.
    put(positiveBurst_, 250 + 30 - 50, ch - 98 + 30 - 49, 101, 98);
    // The same sum for the yes button: its middle is at 480, so the burst starts at 430.
    put(skipBurst_, 450 + 30 - 50, ch - 98 + 30 - 49, 101, 98);
    natural(myRankButton_, 330, ch - 40);
    // The hints share one place, since each belongs to a different view and only one view's parts
    // are on the panel at a time.
    for (const auto& hint : {hintNoUserToVote_, hintWaitForWinners_, hintNoActualContest_, hintGenericError_})
        put(hint, 180, 150, 400, 70);
    put(bigCountdownCaption_, 180, 230, 400, 20);
    put(bigCountdownLabel_, 180, 254, 400, 32);
    // The winner.
    put(trophy_, 120, 150, 120, 150);
    put(theWinnerAvatar_, 330, 60, 100, 300);
    put(bigWinnerLabel_, 460, 80, 260, 32);
    put(winnerListingLabel_, 460, 130, 80, 20);
    put(winnerImage_, 540, 124, 32, 32);
    put(winnerNameLabel_, 578, 130, 150, 20);
    put(winnerText_, 460, 170, 270, 60);
    natural(tryOnWinnerButton_, 460, 250);
    // The overlay views, inside the overlay panel.
    const double ox = 23, oy = 27, ow = std::max(0.0, cw - 46);
    // The overlay content keeps 10 inside the overlay panel: 13 + 10 gives 23 across and 17 + 10
    // gives 27 down. The height leaves 40 for the button row. With a content height of 600 the
    // component is 476 high and ends at 503, the button runs from 519 to 549, and the overlay ends
    // at 553.
    put(myStyleEntryComponent_, ox, oy, ow, std::max(0.0, ch - 17 - 47 - 20 - 40));
    natural(leaveMyEntryButton_, ox, ch - 47 - 34);
    // The three message views share one grid: header 40, text 80 and button 140 below the top of
    // the overlay content.
    put(deleteHeader_, ox, oy + 40, ow, 24);
    put(deleteDescription_, ox, oy + 80, ow, 40);
    natural(deleteConfirmButton_, ox, oy + 140);
    // 190 is the first button's width of 170 and a gap of 20.
    natural(deleteCancelButton_, ox + 190, oy + 140);
    put(submitHeader_, ox, oy + 40, ow, 24);
    put(submitDescription_, ox, oy + 80, ow, 40);
    natural(submitOkButton_, ox, oy + 140);
    put(termsText_, ox, oy, ow, std::max(0.0, ch - 17 - 47 - 20 - 40));
    natural(leaveTermsButton_, ox, ch - 47 - 34);
    put(alreadyStartedTitle_, ox, oy + 40, ow, 24);
    put(alreadyStartedDescription_, ox, oy + 80, ow, 40);
    natural(alreadyStartedOkButton_, ox, oy + 140);
    put(pastWinnersLabel_, ox, oy, ow, 24);
    // Ten wider on either side than the other overlay content, so it reaches the overlay panel's
    // edges.
    put(pastContestsDisplay_, ox - 10, oy + 28, ow + 20, PastStylesContestTile::HEIGHT);
    natural(leavePastButton_, ox, ch - 47 - 34);
    put(past12WinnersLabel_, ox, oy, 300, 24);
    put(contestPeriodLabel_, ox + 300, oy, ow - 300, 24);
    // Taking 23 off again starts this display at the left edge of the content area, and its width
    // runs to the far side of the forward arrow.
    put(topTwelveDisplay_, ox - 23, oy + 28, TopTwelveDisplay::FORWARD_X + TopTwelveDisplay::ARROW_SIZE,
        TopTwelveStyle::HEIGHT);
    natural(leaveTopStylesButton_, ox, ch - 47 - 34);
    // Covers the whole content area, frame included. Before the first loading there is no cover to
    // place.
    if (loadingCover_) put(loadingCover_, 0, 0, cw, ch);
}

}  // namespace kalvo
