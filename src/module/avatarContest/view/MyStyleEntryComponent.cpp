/*
 * Runs the panel in which a user enters a saved style into the contest, withdraws it or reads its
 * statistics. Contest info and phase flags mark the view state as invalid, commitProperties()
 * chooses one of three states, and applyButtonsAndTexts() sets up the controls for it. In the
 * entry state a chain follows: the saved styles are read, one is preselected, its preview is
 * loaded, and only the arrived preview enables the button. The click then sends an event with the
 * style and its preview bytes; the view itself submits nothing. Leaving the stage resets the
 * state, so the next showing starts the chain afresh.
 */
#include "module/avatarContest/view/MyStyleEntryComponent.h"

#include <cstdio>
#include <string>
#include <utility>

#include "callproxy/interfaces/core/Core.gen.h"
#include "core/avatar/AvatarViewUtils.h"
#include "core/avatarStyles/AvatarDescriptionLoader.h"
#include "core/builder/PathBuilder.h"
#include "core/features/FeatureHost.h"
#include "core/loader/QueuedURLLoader.h"
#include "core/or/ObjectRefImpl.h"
#include "core/utils/StringUtils.h"
#include "domain/Shared.gen.h"
#include "domain/profile/BaseProfile.api.h"
#include "domain/profile/Friends.gen.h"
#include "domain/profile/IMyProfileInfoExtended.h"
#include "domain/profile/Privilege.gen.h"
#include "domain/profile/UserTask.gen.h"
#include "domain/support/WireEventSource.h"
#include "module/avatarContest/AvatarContest.texts.h"
#include "module/avatarContest/events/AvatarContestEvents.h"
#include "module/avatarContest/events/AvatarContestSubmitStyleEvent.h"
#include "module/avatarContest/model/ExtendedAvatarContestInfo.h"
#include "module/avatarContest/view/IMyStyleEntryHost.h"
#include "platform/display/MouseEvent.h"
#include "platform/events/EventDispatcher.h"
#include "platform/log/Swallow.h"
#include "platform/net/URLLoader.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/State.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/RichTextControls.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/ui/style/StyleManager.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Pending.h"
#include "uikit/view/controls/AmountText.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/LinkLabel.h"
#include "uikit/view/controls/LocaleText.h"
#include "uikit/view/controls/NumericStepper.h"
#include "uikit/view/controls/PatchedText.h"

namespace kalvo {

namespace {

using platform::Event;

namespace contest = texts::avatarContest;
// A null text equals nothing here, not even an empty string, so a missing state or type matches
// none of the names it is compared with.
bool is(const Text& a, std::string_view b) {
    return !a.isNull() && a.view() == b;
}

constexpr double kButtonWidth = 170;
constexpr double kButtonHeight = 43;
constexpr double kDividerX = 213;
constexpr double kTextColumnWidth = 175;
// Test entries are a tool for trying out the voting; a hundred at once is plenty.
constexpr int32_t kMaxAdditionalStyles = 100;

// The reward kinds the panel names, their amount text and their icon.
struct RewardLook {
    std::string_view type;
    // The key of its text (a bundle without it shows the key).
    std::string_view key;
    const char* icon;
};
// A kind without an icon shows its text alone. The icon is a class name that computeReward() looks
// up before use, so a picture that isn't registered leaves the image empty.
constexpr RewardLook kRewardLooks[] = {
    {RewardType::COINS_VALUE, texts::toolbar::keys::Reward_COINS, "CoinsStandard"},
    {RewardType::DIMES_VALUE, texts::toolbar::keys::Reward_DIMES, "DimesIcon18x18"},
    {RewardType::FAME_POINTS_VALUE, texts::toolbar::keys::Reward_FAME_POINTS, nullptr},
    {RewardType::FUNCTIONAL_ITEM_VALUE, texts::toolbar::keys::Reward_FUNCTIONAL_ITEM, "EnergyIconStandard"},
    {RewardType::VIP_STATUS_VALUE, texts::toolbar::keys::Reward_VIP_STATUS, nullptr},
};

// The type may be plain text or a wire enum, and both are brought to text. Anything else gives
// null, which matches no row of the reward table.
Text rewardTypeName(const Value& type) {
    if (type.isText()) return type.asText();
    if (auto e = type.as<WireEnum>()) return e->val();
    return {};
}

}  // namespace

// The controls are made here and only attached in createChildren(). The setters and the listeners
// below can therefore use them before the panel has been built.
MyStyleEntryComponent::MyStyleEntryComponent() {
    setName(Text("myStyleEntryComponent"));
    // The states carry no changes of their own; they are names, and applyButtonsAndTexts() does
    // the showing and hiding.
    for (const char* state : {ENTER_STYLE_STATE, DELETE_STYLE_STATE, STYLE_STATISTICS_STATE})
        addState(platform::State{Text(state), Text(), {}});
    header_ = std::make_shared<platform::Label>();
    header_->setName(Text("myStyleHeader"));
    header_->setStyleName(Text("blackFont16"));
    description_ = std::make_shared<platform::Label>();
    description_->setName(Text("contestDescription"));
    description_->setSelectable(false);
    rewardLabel_ = std::make_shared<platform::Label>();
    rewardLabel_->setName(Text("rewardLabel"));
    coinsImage_ = std::make_shared<platform::Image>();
    coinsImage_->setName(Text("coinsImage"));
    avatarStyleImage_ = std::make_shared<platform::Image>();
    avatarStyleImage_->setName(Text("avatarStyleImage"));
    selectCaption_ = std::make_shared<platform::Label>();
    selectCaption_->setName(Text("selectStyleCaption"));
    styleChooser_ = std::make_shared<platform::ComboBox>();
    styleChooser_->setName(Text("styleChooser"));
    styleChooser_->setEditable(false);
    stepper_ = std::make_shared<uikit::NumericStepper>();
    stepper_->setName(Text("additionalStylesToAdd"));
    stepper_->setMaximum(kMaxAdditionalStyles);
    stepper_->setVisible(false);
    enteredStyleLabel_ = std::make_shared<platform::Label>();
    enteredStyleLabel_->setName(Text("enteredStyleLabel"));
    statsLabel_ = std::make_shared<platform::Label>();
    statsLabel_->setName(Text("styleStatistics"));
    termsLink_ = std::make_shared<uikit::LinkLabel>();
    termsLink_->setName(Text("termsAndConditionsLink"));
    button_ = std::make_shared<uikit::Button>();
    button_->setName(Text("myStyleEntryConfirmationButton"));
    button_->setEnabled(false);
    showPicture(Value(Text(DEFAULT_PICTURE)));

    // Comparing the target lets only this component's own event through, not one that belongs to a
    // child.
    listeners_.push_back(addEventListener(Text(Event::ADDED_TO_STAGE), [this](Event& e) {
        if (e.target() == this) addedToStage();
    }));
    listeners_.push_back(addEventListener(Text(Event::REMOVED_FROM_STAGE), [this](Event& e) {
        if (e.target() == this) removedFromStage();
    }));
    listeners_.push_back(addEventListener(Text("creationComplete"), [this](Event& e) {
        if (e.target() == this) creationDone();
    }));
    listeners_.push_back(texts::resources().addEventListener(Text(platform::ResourceManager::CHANGE),
                                                             [this](Event&) { localeChanged(); }));
    listeners_.push_back(button_->addEventListener(Text(platform::MouseEvent::CLICK), [this](Event&) { confirm(); }));
    listeners_.push_back(
        termsLink_->addEventListener(Text(platform::MouseEvent::CLICK), [this](Event&) { showTermsAndConditions(); }));
    // A choice made by the user takes the same path as the automatic preselection, through
    // chooseStyle().
    listeners_.push_back(styleChooser_->addEventListener(
        Text(Event::CHANGE), [this](Event&) { chooseStyle(styleChooser_->selectedIndex()); }));
    // The chooser forgets its choice when it leaves the screen.
    listeners_.push_back(styleChooser_->addEventListener(Text(Event::REMOVED_FROM_STAGE), [this](Event& e) {
        if (e.target() == styleChooser_.get()) styleChooser_->setSelectedIndex(-1);
    }));
}

// Closes a preview load that is still running, since its listener holds a plain pointer to this
// object.
MyStyleEntryComponent::~MyStyleEntryComponent() {
    stopPreviewLoad();
}

void MyStyleEntryComponent::createChildren() {
    platform::Canvas::createChildren();
    for (const platform::DisplayObjectPtr& child : std::initializer_list<platform::DisplayObjectPtr>{
             header_, description_, rewardLabel_, coinsImage_, avatarStyleImage_, selectCaption_, styleChooser_,
             stepper_, enteredStyleLabel_, statsLabel_, termsLink_, button_})
        addChild(child);
    // The highlight colour for the statistics comes from the style sheet. If the declaration is
    // missing or its colour is no number, the fixed yellow below is used.
    if (auto style = platform::StyleManager::getInstance().getStyleDeclaration(".yellowFont"))
        if (Value color = style->getStyle("color"); color.isNumber())
            yellowColor_ = TextWithPseudoSelectorsInHTML::colorText(platform::toUint32(color));
    if (yellowColor_.isNull()) yellowColor_ = Text("#FFCC00");
    termsLink_->setText(contest::EnterContestTermsAndConditions());
    selectCaption_->setText(contest::EnterContestSelectStyle());
    enteredStyleLabel_->setText(contest::EnterContestStyleName());
}

// --- inputs

void MyStyleEntryComponent::setAvatarContestInfo(std::shared_ptr<ExtendedAvatarContestInfo> info) {
    // Dropping the old listeners first keeps an info that has been replaced from driving the panel
    // any longer.
    infoListeners_.clear();
    avatarContestInfo_ = std::move(info);
    if (avatarContestInfo_) {
        infoListeners_.push_back(avatarContestInfo_->addEventListener(
            Text(ExtendedAvatarContestInfo::STATISTICS_CHANGED), [this](Event&) { computeStatistics(); }));
        for (const char* type :
             {ExtendedAvatarContestInfo::OWN_ENTRY_CHANGED, ExtendedAvatarContestInfo::CONTEST_DESCRIPTION_CHANGED})
            infoListeners_.push_back(
                avatarContestInfo_->addEventListener(Text(type), [this](Event&) { invalidateViewState(); }));
        // Statistics that are already there when the info is set would not announce themselves, so
        // they are worked out at once.
        if (avatarContestInfo_->statistics()) computeStatistics();
    }
    invalidateViewState();
    computeReward();
    dispatchEvent(std::make_shared<Event>(Text(AVATAR_CONTEST_INFO_CHANGED)));
}

void MyStyleEntryComponent::setForceShowingStyleStatistics(bool v) {
    if (v == forceShowingStyleStatistics_) return;
    forceShowingStyleStatistics_ = v;
    invalidateViewState();
    dispatchEvent(std::make_shared<Event>(Text("propertyChange")));
}

void MyStyleEntryComponent::setHasSubmissionPhaseEnded(bool v) {
    if (v == hasSubmissionPhaseEnded_) return;
    hasSubmissionPhaseEnded_ = v;
    invalidateViewState();
    dispatchEvent(std::make_shared<Event>(Text("propertyChange")));
}

int MyStyleEntryComponent::additionalStylesToAdd() const {
    // For anyone but an admin the answer is 0, whatever value the stepper holds.
    return admin_ ? stepper_->value() : 0;
}

void MyStyleEntryComponent::setAdditionalStylesToAdd(int v) {
    stepper_->setValue(v);
}

// --- view state

void MyStyleEntryComponent::invalidateViewState() {
    // Only sets a flag, so several changes in a row lead to a single choice of state at the next
    // commit.
    viewStateInvalid_ = true;
    invalidateProperties();
}

void MyStyleEntryComponent::commitProperties() {
    platform::Canvas::commitProperties();
    if (viewStateInvalid_) {
        // Cleared before the choice, so that an invalidation raised while choosing is kept for the
        // next commit.
        viewStateInvalid_ = false;
        chooseViewState();
    }
    // The own entry's preview while participating, else the default figure; a style's loaded
    // preview takes over in the entry state.
    if (is(currentState(), ENTER_STYLE_STATE) && previewBytes_) {
        // Changing the state asks for another commit. Without this branch that commit would
        // replace the chosen style's preview with the default figure.
        showPicture(Value(std::static_pointer_cast<Object>(previewBytes_)));
    } else if (avatarContestInfo_ && avatarContestInfo_->participating() && avatarContestInfo_->ownEntry() &&
               avatarContestInfo_->ownEntry()->preview()) {
        showPicture(Value(avatarContestInfo_->ownEntry()->preview()->publicUrl()));
    } else {
        showPicture(Value(Text(DEFAULT_PICTURE)));
    }
    // Without a contest info the null text empties the description.
    description_->setText(avatarContestInfo_ ? avatarContestInfo_->contestDescription() : Text());
}

// The forced statistics win over everything else. Otherwise, while submissions are open, a missing
// own entry leads to the entry state and an existing one to the delete state. Once submissions
// have ended and nothing is forced, the current state is left alone.
void MyStyleEntryComponent::chooseViewState() {
    Text state;
    const bool hasEntry = avatarContestInfo_ && avatarContestInfo_->ownEntry();
    if (forceShowingStyleStatistics_)
        state = Text(STYLE_STATISTICS_STATE);
    else if (!hasSubmissionPhaseEnded_ && !hasEntry)
        state = Text(ENTER_STYLE_STATE);
    else if (!hasSubmissionPhaseEnded_ && hasEntry)
        state = Text(DELETE_STYLE_STATE);
    else
        return;  // the window's own states tell that the contest began
    // While the component is still being created the state is only remembered, a later choice
    // replacing an earlier one. creationDone() applies it.
    if (!creationCompleted()) {
        stateChosenDuringCreation_ = state;
        return;
    }
    applyViewState(state);
}

void MyStyleEntryComponent::creationDone() {
    if (stateChosenDuringCreation_.isNull()) return;
    // The exchange empties the remembered state as it is taken, so it is applied once.
    Text state = std::exchange(stateChosenDuringCreation_, Text());
    applyViewState(state);
}

void MyStyleEntryComponent::applyViewState(const Text& state) {
    // Worked out before the state is set, because afterwards old and new would always be equal.
    // The view is thus reported on entering the statistics, not when they are set again.
    const bool becomesStatistics = is(state, STYLE_STATISTICS_STATE) && !is(currentState(), STYLE_STATISTICS_STATE);
    setCurrentState(state);
    applyButtonsAndTexts();
    if (becomesStatistics) reportViralHookView();
    // The picture depends on the state, so a further commit has to choose it again.
    invalidateProperties();
}

// Starts from a disabled button and no hint, and each state then switches on what it needs. It
// also runs when the language changes, so it must give the same result when repeated in one state.
void MyStyleEntryComponent::applyButtonsAndTexts() {
    setButtonEnabled(false);
    showLevelHint(false);
    const Text& state = currentState();
    if (is(state, ENTER_STYLE_STATE)) {
        buttonLabel_ = contest::EnterContestSubmitButton();
        // A level that isn't known yet counts as 0 here. previewArrived() takes the hint away
        // again if the level turns out to be high enough.
        if (ownLevel() < REQUIRED_LEVEL) showLevelHint(true);
        headerText_ = contest::EnterContestTitle();
        // The button stays disabled in this state: reading the styles leads to the preselection,
        // that to the preview load, and only the arrived preview enables it.
        readAvatarDescription();
    } else if (is(state, DELETE_STYLE_STATE)) {
        setButtonEnabled(true);
        buttonLabel_ = contest::EnterContestRemoveButton();
        headerText_ = contest::EnterContestTitle();
    } else if (is(state, STYLE_STATISTICS_STATE)) {
        dispatchEvent(std::make_shared<AvatarContestUIEvent>(Text(AvatarContestUIEvent::SHOW_STATISTICS), true));
        setButtonEnabled(true);
        buttonLabel_ = contest::MyStyleEntryStatisticsFacebookButton();
        headerText_ = contest::StatsTitle();
    }
    button_->setLabel(buttonLabel_);
    header_->setText(headerText_);
    // The chooser, the entered style's label and the statistics occupy the same area, so the state
    // decides which of them is visible.
    const bool entering = is(state, ENTER_STYLE_STATE);
    selectCaption_->setVisible(entering);
    styleChooser_->setVisible(entering);
    stepper_->setVisible(entering && admin_);
    enteredStyleLabel_->setVisible(is(state, DELETE_STYLE_STATE));
    statsLabel_->setVisible(is(state, STYLE_STATISTICS_STATE));
}

void MyStyleEntryComponent::setButtonEnabled(bool on) {
    // The flag mirrors the button, and confirm() checks it again before it submits.
    buttonEnabled_ = on;
    button_->setEnabled(on);
}

// Switching on makes a new label each time. The hint must therefore be switched off first, as
// applyButtonsAndTexts() does, or a second label would be added beside the old one.
void MyStyleEntryComponent::showLevelHint(bool on) {
    if (!on) {
        if (levelHint_ && levelHint_->parent()) removeChild(levelHint_);
        levelHint_.reset();
        return;
    }
    levelHint_ = std::make_shared<platform::Label>();
    levelHint_->setName(Text("levelHint"));
    levelHint_->setStyleName(Text("yellowFont"));
    levelHint_->setSelectable(false);
    levelHint_->setStyle(Text("textAlign"), Value(Text("center")));
    levelHint_->setWidth(kButtonWidth);
    levelHint_->setText(contest::EnterContestErrorLevelRestiction());
    addChild(levelHint_);
    // The new label gets its place and size in updateDisplayList().
    invalidateDisplayList();
}

int MyStyleEntryComponent::ownLevel() {
    // Read again while missing: the panel can be shown before the own profile has arrived.
    if (!ownProfile_ && userTaken_) {
        ownProfile_ = ownBaseProfile();
        // A profile that arrives late still needs its listener, because addedToStage() found
        // nothing to listen to.
        if (ownProfile_) listenToOwnProfile();
    }
    // Callers can't tell an unknown level from level 0; both fall short of any positive
    // requirement.
    return ownProfile_ ? ownProfile_->level() : 0;
}

// --- lifecycle

void MyStyleEntryComponent::addedToStage() {
    // User data is read the first time the panel reaches the stage and kept for later showings.
    // The flag also tells ownLevel() that it may try again for a missing profile.
    if (!userTaken_) {
        userTaken_ = true;
        ownProfile_ = ownBaseProfile();
        admin_ = ownUserIsAdmin();
    }
    listenToOwnProfile();
    // removedFromStage() cleared the state, so it has to be chosen again at each showing.
    invalidateViewState();
}

void MyStyleEntryComponent::listenToOwnProfile() {
    // The old subscription ends first, so repeated calls leave at most one. A profile that sends
    // no events gets no listener.
    avatarDirListener_.reset();
    if (auto events = std::dynamic_pointer_cast<WireEventSource>(ownProfile_))
        avatarDirListener_ = events->addEventListener(Text("avatarDirChanged"), [this](Event&) {
            showPicture(Value(Text(DEFAULT_PICTURE)));
            if (is(currentState(), ENTER_STYLE_STATE)) setButtonEnabled(false);
            // The bytes and the list belong to the former avatar directory. They are emptied
            // before the new read, so an answer that comes later doesn't leave old styles on offer
            // in the meantime.
            previewBytes_.reset();
            setAvatarDescription(nullptr);
            readAvatarDescription();
        });
}

void MyStyleEntryComponent::removedFromStage() {
    if (is(currentState(), ENTER_STYLE_STATE)) setButtonEnabled(false);
    avatarDirListener_.reset();
    // With the state empty, the next showing counts as entering a state again, including the
    // report for the statistics, and localeChanged() does nothing meanwhile.
    setCurrentState(Text());
    showLevelHint(false);
    stopPreviewLoad();
}

std::shared_ptr<IUserData> MyStyleEntryComponent::ownUser() const {
    // The host is held weakly. Once it is gone the panel behaves as if nobody were signed in.
    auto host = host_.lock();
    return host ? host->ownUser() : nullptr;
}

std::shared_ptr<IBaseProfileInfo> MyStyleEntryComponent::ownBaseProfile() const {
    auto user = ownUser();
    auto extended = user ? std::dynamic_pointer_cast<IMyProfileInfoExtended>(user->profile()) : nullptr;
    // Null without a user, without an extended profile, or when the base profile can't be read;
    // ownLevel() then tries again later.
    return extended ? platform::readOr([&] { return extended->baseProfileInfo(); }, nullptr) : nullptr;
}

bool MyStyleEntryComponent::ownUserIsAdmin() const {
    auto user = ownUser();
    return user && user->hasPrivilege(Text(Privilege::ADMIN_VALUE));
}

// --- the saved styles

std::shared_ptr<AvatarDescription> MyStyleEntryComponent::loadAvatarDescription() const {
    auto user = ownUser();
    if (!user) return nullptr;
    // The loader is made on first use, when the profile id is known, and then kept for later
    // reads.
    if (!descriptionLoader_) descriptionLoader_ = std::make_shared<AvatarDescriptionLoader>(user->profileId());
    return descriptionLoader_->getAvatarDescription();
}

// Reads the styles at once if they are there, otherwise through the callback. The round number
// settles overlapping reads: if round 1 is still pending when round 2 starts, the answer to round
// 1 finds the counter at 2 and is dropped. The weak reference turns an answer after the
// component's end into nothing.
void MyStyleEntryComponent::readAvatarDescription() {
    const uint64_t round = ++descriptionRound_;
    std::shared_ptr<AvatarDescription> description;
    std::weak_ptr<MyStyleEntryComponent> weak = platform::weakOf(this);
    auto arrived = platform::weakly(weak, [round](MyStyleEntryComponent* self, const Value& answer) {
        if (round != self->descriptionRound_) return;
        auto result = platform::resultOf(answer).as<AvatarDescription>();
        if (!result) return;
        self->setAvatarDescription(result);
        self->preselect();
    });
    try {
        // False means the styles are still on their way; the callback then does the two steps that
        // end this method.
        if (!platform::readOrRetry([&] { description = loadAvatarDescription(); }, arrived, [](const Value&) {}))
            return;
    } catch (const std::exception& e) {
        // No style is offered and the button stays disabled; the user sees the default figure.
        platform::swallow("MyStyleEntryComponent", std::string("the saved styles could not be read: ") + e.what());
        return;
    }
    if (!description) return;
    setAvatarDescription(description);
    preselect();
}

void MyStyleEntryComponent::setAvatarDescription(std::shared_ptr<AvatarDescription> description) {
    avatarDescription_ = std::move(description);
    avatarStyles_.clear();
    if (avatarDescription_ && avatarDescription_->avatarStyles()) {
        const auto& items = avatarDescription_->avatarStyles()->items();
        const int32_t worn = avatarDescription_->selectedIndex();
        // The worn index counts in the full list, so the style is marked before the filter below
        // shifts positions. If index 2 is worn and the filter drops item 0, the style ends up at
        // place 1, and preselect() still finds it by its mark.
        if (worn >= 0 && static_cast<std::size_t>(worn) < items.size())
            if (auto style = items[static_cast<std::size_t>(worn)].as<AvatarStyle>()) style->setIsActive(true);
        // A mobile device shows only styles made on one or taken from the shared templates.
        const bool mobile = features::on(features::mobile);
        for (const Value& item : items) {
            auto style = item.as<AvatarStyle>();
            if (!style) continue;
            if (mobile && !AvatarViewUtils::isValidAvatarPath(style->avatarBaseUri())) continue;
            avatarStyles_.push_back(style);
        }
    }
    auto offered = std::make_shared<ArrayCollection>();
    // The names are offered in the order of avatarStyles_, so the chooser's index can be used
    // directly as an index into that list.
    for (const auto& style : avatarStyles_) offered->addItem(Value(style->name()));
    styleChooser_->setDataProvider(offered);
    styleChooser_->setSelectedIndex(-1);
    dispatchEvent(std::make_shared<Event>(Text("propertyChange")));
}

// Takes the first style marked as active, else the first one on offer. With no styles nothing is
// chosen and the button stays disabled. An answer that arrives after the entry state was left
// changes nothing.
void MyStyleEntryComponent::preselect() {
    if (!is(currentState(), ENTER_STYLE_STATE)) return;
    int chosen = -1;
    for (std::size_t i = 0; i < avatarStyles_.size(); ++i)
        if (avatarStyles_[i]->isActive()) {
            chosen = static_cast<int>(i);
            break;
        }
    if (chosen < 0 && !avatarStyles_.empty()) chosen = 0;
    if (chosen < 0) return;
    styleChooser_->setSelectedIndex(chosen);
    // Called directly, so that the preview load doesn't depend on the chooser sending a change
    // event for an index set by code.
    chooseStyle(chosen);
}

void MyStyleEntryComponent::chooseStyle(int index) {
    // Each change of style disables the button until that style's own preview has arrived.
    setButtonEnabled(false);
    // The chooser reports -1 when nothing is chosen. This and any index past the end drop the
    // style, its load and its picture.
    if (index < 0 || static_cast<std::size_t>(index) >= avatarStyles_.size()) {
        selectedStyle_.reset();
        stopPreviewLoad();
        showPicture(Value(Text(DEFAULT_PICTURE)));
        return;
    }
    // Skipped when the call came from the chooser itself, which already has this index.
    if (styleChooser_->selectedIndex() != index) styleChooser_->setSelectedIndex(index);
    selectedStyle_ = avatarStyles_[static_cast<std::size_t>(index)];
    startPreviewLoad(selectedStyle_);
}

// --- the preview

std::shared_ptr<URLLoader> MyStyleEntryComponent::createPreviewLoader() const {
    return std::make_shared<QueuedURLLoader>();
}

void MyStyleEntryComponent::startPreviewLoad(const std::shared_ptr<AvatarStyle>& style) {
    std::string_view base = style->avatarBaseUri().isNull() ? std::string_view{} : style->avatarBaseUri().view();
    // The prefix is cut off before the path goes to the builder: "s3:a/b" becomes "a/b" followed
    // by PREVIEW_SUFFIX. A null base counts as empty.
    if (base.starts_with("s3:")) base.remove_prefix(3);
    const Text url = PathBuilder::buildS3Url(Text(std::string(base) + PREVIEW_SUFFIX));
    // Load and bytes of the previous style go before the address is checked, so even a style
    // without an address can't be submitted with another style's picture.
    stopPreviewLoad();
    previewBytes_.reset();
    if (url.empty()) return;
    previewLoader_ = createPreviewLoader();
    previewLoader_->dataFormat = URLLoaderDataFormat::Binary;
    // The plain pointer only serves for comparison: a completion from a loader that has since been
    // replaced is ignored.
    auto loader = previewLoader_.get();
    previewListeners_.push_back(previewLoader_->addEventListener(Text(Event::COMPLETE), [this, loader](Event&) {
        if (loader == previewLoader_.get()) previewArrived();
    }));
    try {
        previewLoader_->load(URLRequest(url.str()));
    } catch (const std::exception& e) {
        // The button stays disabled: no preview, no entry.
        platform::swallow("MyStyleEntryComponent", std::string("the style preview could not be loaded: ") + e.what());
        stopPreviewLoad();
    }
}

void MyStyleEntryComponent::stopPreviewLoad() {
    // The listeners go first, so closing the loader can't call back into this object.
    previewListeners_.clear();
    if (previewLoader_) previewLoader_->close();
    previewLoader_.reset();
}

void MyStyleEntryComponent::previewArrived() {
    const std::string& bytes = previewLoader_->bytes();
    // The bytes are copied, so they outlive the loader, which the next load replaces. The same
    // object is later shown, checked by confirm() and sent with the submission.
    previewBytes_ = std::make_shared<ByteArray>(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    previewListeners_.clear();
    if (is(currentState(), ENTER_STYLE_STATE)) {
        showPicture(Value(std::static_pointer_cast<Object>(previewBytes_)));
        // The preview alone isn't enough: below the required level the button stays disabled and
        // the hint stays up.
        if (ownLevel() >= REQUIRED_LEVEL) {
            // The hint went up while the own level was not known yet.
            showLevelHint(false);
            setButtonEnabled(true);
        }
    }
}

void MyStyleEntryComponent::showPicture(Value source) {
    // commitProperties() calls this at every commit. Without this check the same bytes would be
    // decoded again each time.
    if (strictEquals(source, styleImageSource_)) return;
    styleImageSource_ = source;
    if (auto bytes = source.as<ByteArray>()) {
        // Raw bytes can't be named as a source, so a loader turns them into a picture and is
        // itself set as the source.
        auto loader = std::make_shared<platform::Loader>();
        loader->loadBytes(bytes->bytes());
        avatarStyleImage_->setSource(Value(std::static_pointer_cast<Object>(loader)));
    } else if (source.isText() && source.asText().view() == DEFAULT_PICTURE) {
        // The built-in figure is art by name; without it registered nothing is fetched for it.
        if (Runtime* rt = Runtime::currentOrNull(); rt && rt->classes().findClass(DEFAULT_PICTURE))
            avatarStyleImage_->setSource(source);
        else
            avatarStyleImage_->setSource(Value::null());
    } else {
        avatarStyleImage_->setSource(source);
    }
}

// --- the big button and the link

void MyStyleEntryComponent::confirm() {
    const Text& state = currentState();
    if (is(state, ENTER_STYLE_STATE)) {
        // All three conditions are checked again, since the event must carry both a style and its
        // preview.
        if (!buttonEnabled_ || !selectedStyle_ || !previewBytes_) return;
        // A fresh reference: the configuration is fetched anew, never taken from the cache.
        std::shared_ptr<ObjectRef> reference;
        // A style without a configuration reference is sent with a null one.
        if (auto current = selectedStyle_->avatarConfigRef()) {
            auto fresh = std::make_shared<ObjectRefImpl>(current->uri());
            fresh->invalidate();
            reference = fresh;
        }
        // One click, one entry: the button waits for the next state the answer brings.
        setButtonEnabled(false);
        dispatchEvent(std::make_shared<AvatarContestSubmitStyleEvent>(Text(AvatarContestSubmitStyleEvent::SUBMIT_STYLE),
                                                                      reference, selectedStyle_, previewBytes_,
                                                                      additionalStylesToAdd(), true));
    } else if (is(state, DELETE_STYLE_STATE)) {
        // This event bubbles, so a parent of the panel can handle the removal.
        dispatchEvent(std::make_shared<Event>(Text(REMOVE_STYLE), true));
    }
}

void MyStyleEntryComponent::showTermsAndConditions() {
    dispatchEvent(std::make_shared<AvatarContestUIEvent>(Text(AvatarContestUIEvent::SHOW_TERMS_AND_CONDITIONS), true));
}

// --- statistics, reward, locale

void MyStyleEntryComponent::computeStatistics() {
    const auto statistics = avatarContestInfo_ ? avatarContestInfo_->statistics() : nullptr;
    // Rank 1 is the best, so a positive difference is a loss: from 5 yesterday to 8 today gives
    // +3, shown as three places down. From 8 to 5 gives -3, shown as three places up.
    changedPosition_ =
        statistics ? static_cast<double>(statistics->currentDayRank() - statistics->previousDayRank()) : NAN;
    totalEntriesText_ =
        statistics ? contest::StatsTotalEntries(yellowColor_, statistics->contestEntriesCount()) : Text();
    // A rank of -1 means none. It is tested before the sign, because from -1 to 4 the difference
    // would be 5 and read as a fall.
    if (!statistics || statistics->currentDayRank() == -1 || statistics->previousDayRank() == -1)
        changedPositionText_ = Text("");
    else if (changedPosition_ == 0 || std::isnan(changedPosition_))
        changedPositionText_ = contest::StatsPositionChangeNoChange();
    else if (changedPosition_ > 0)
        changedPositionText_ = contest::StatsPositionChangeDown(AmountText::places(changedPosition_));
    else
        changedPositionText_ = contest::StatsPositionChangeUp(AmountText::places(-changedPosition_));
    currentRankText_ = !statistics || statistics->currentDayRank() == -1
                           ? contest::noRank()
                           : Text(std::to_string(statistics->currentDayRank()));
    const auto& entry = avatarContestInfo_ ? avatarContestInfo_->ownEntry() : nullptr;
    // The style's name is the user's own text: shown as text, never as markup.
    styleNameStatsText_ = contest::StatsStyle(
        StringUtils::escapeHTML(entry ? platform::coerceText(entry->get("styleName")) : Text("")), yellowColor_);
    // The texts are joined as markup, with breaks and the highlight colour inside, which is why
    // the style's name had to be escaped above.
    statsLabel_->setHtmlText(Text(styleNameStatsText_.str() + "<br>" + contest::StatsPosition().str() + " " +
                                  currentRankText_.str() + "<br>" + changedPositionText_.str() + "<br>" +
                                  totalEntriesText_.str()));
}

void MyStyleEntryComponent::computeReward() {
    rewardText_ = Text();
    rewardIcon_ = Text();
    const auto base = avatarContestInfo_ ? avatarContestInfo_->contestBaseInfo() : nullptr;
    if (base) {
        // With a contest but an unknown kind of reward the text is empty; without a contest it
        // stays null.
        rewardText_ = Text("");
        auto reward = base->contestReward().as<Object>();
        const Text type = reward ? rewardTypeName(reward->get("type")) : Text();
        for (const RewardLook& look : kRewardLooks) {
            // A missing reward has a null type and matches no row, so the reward is only read
            // below when it exists.
            if (!is(type, look.type)) continue;
            const Value count[] = {Value(platform::toInt32(reward->get("count")))};
            rewardText_ = localeText(texts::toolbar::BUNDLE, look.key, Args(count));
            if (look.icon) rewardIcon_ = Text(look.icon);
        }
    }
    rewardLabel_->setText(rewardText_);
    Runtime* rt = Runtime::currentOrNull();
    coinsImage_->setSource(!rewardIcon_.isNull() && rt && rt->classes().findClass(rewardIcon_.view())
                               ? Value(rewardIcon_)
                               : Value::null());
}

void MyStyleEntryComponent::localeChanged() {
    // Off the stage there is no state and thus nothing to refresh; the state chosen at the next
    // showing sets its texts anew.
    if (currentState().isNull() || currentState().empty()) return;
    termsLink_->setText(contest::EnterContestTermsAndConditions());
    // Refreshes the texts without going through applyViewState(), so a change of language isn't
    // reported as another view of the statistics.
    applyButtonsAndTexts();
    if (avatarContestInfo_ && avatarContestInfo_->statistics()) computeStatistics();
    computeReward();
}

void MyStyleEntryComponent::reportViralHookView() {
    if (auto host = host_.lock()) host->viralHookViewed();
}

// --- layout

void MyStyleEntryComponent::updateDisplayList(double w, double h) {
    // Places everything by fixed offsets: texts in the left column, picture and button to the
    // right of the divider. Parts that belong to different states share the same spot from y 160
    // down.
    platform::Canvas::updateDisplayList(w, h);
    header_->move(10, 10);
    header_->setActualSize(kTextColumnWidth, 24);
    description_->move(10, 40);
    description_->setActualSize(kTextColumnWidth, 80);
    coinsImage_->move(10, 130);
    coinsImage_->setActualSize(18, 18);
    rewardLabel_->move(32, 130);
    rewardLabel_->setActualSize(kTextColumnWidth - 22, 20);
    selectCaption_->move(10, 160);
    selectCaption_->setActualSize(kTextColumnWidth, 20);
    styleChooser_->move(10, 182);
    styleChooser_->setActualSize(kTextColumnWidth, 24);
    stepper_->move(10, 212);
    stepper_->setActualSize(stepper_->getExplicitOrMeasuredWidth(), stepper_->getExplicitOrMeasuredHeight());
    enteredStyleLabel_->move(10, 160);
    enteredStyleLabel_->setActualSize(kTextColumnWidth, 20);
    statsLabel_->move(10, 160);
    statsLabel_->setActualSize(kTextColumnWidth, 120);
    termsLink_->move(10, h - 24);
    termsLink_->setActualSize(kTextColumnWidth, 20);
    // The picture stands centred in the column right of the divider, 50 px above the bottom.
    const double pictureW = 150, pictureH = 300;
    const double column = w - kDividerX;
    // With a panel of 613 x 400 the column is 400 wide, so the picture stands at x 213 + 125 = 338
    // and y 50.
    avatarStyleImage_->move(kDividerX + (column - pictureW) / 2, h - 50 - pictureH);
    avatarStyleImage_->setActualSize(pictureW, pictureH);
    button_->move(w - kButtonWidth - 10, h - kButtonHeight - 10);
    button_->setActualSize(kButtonWidth, kButtonHeight);
    if (levelHint_) {
        // The hint ends 65 px above the bottom and the button begins 53 px above it, which leaves
        // 12 px between them.
        levelHint_->move(w - kButtonWidth - 20, h - 65 - 20);
        levelHint_->setActualSize(kButtonWidth, 20);
    }
    auto& g = graphics();
    // The layout runs again at each change of size; without clearing, the old divider would remain
    // beside the new one.
    g.clear();
    g.lineStyle(1, 0x999999);
    g.moveTo(kDividerX, 10);
    g.lineTo(kDividerX, h - 10);
}

}  // namespace kalvo
