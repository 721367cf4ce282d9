/*
 * Runs the invitation dialog as one set of parts, built in the constructor, whose visibility
 * depends on the current state. Clicks arrive through weakly held listeners and either change the
 * state, raise the close event or open the social network's invitation. setState leads to
 * showState, which shows and hides the parts and asks for a new layout, and updateDisplayList then
 * stacks what is visible. createChildren settles which offers exist, so showState runs once before
 * that with the defaults and again after it.
 */
#include "module/share/IncentivationPanel.h"

#include <exception>
#include <string>

#include "core/external/FirebaseBridge.h"
#include "core/external/FirebaseWebDimensions.h"
#include "core/external/HostingPage.h"
#include "core/external/SocialNetworkUtils.h"
#include "core/features/FeatureHost.h"
#include "core/utils/UserTasks.h"
#include "domain/profile/UserTask.gen.h"
#include "module/share/IShareHost.h"
#include "module/share/InvitationCanvas.h"
#include "module/share/Share.texts.h"
#include "module/share/ShowRoomCanvas.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/State.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Error.h"
#include "uikit/view/controls/LocaleText.h"
#include "uikit/view/windows/TeaserPanel.h"

namespace kalvo {

namespace {

// The invitation's teaser boxes: the bundle's texts under a headline of 14.
std::shared_ptr<TeaserPanel> teaser(const char* name, const char* resourceName) {
    auto t = std::make_shared<TeaserPanel>();
    t->setName(Text(name));
    t->setResourceBundleName(Text(texts::share::BUNDLE));
    t->setResourceName(Text(resourceName));
    t->setHeaderSize(14);
    t->setWidth(392);
    return t;
}

constexpr double GAP = 6;

}  // namespace

IncentivationPanel::IncentivationPanel() {
    setWidth(WIDTH);
    setMinHeight(MIN_HEIGHT);
    setStyleName(Text("modalDialogStandard"));
    // Only the two named states are registered; the overview is the empty state and needs no
    // entry.
    for (const auto state : {EMAIL_INVITATION, LOADING}) addState(platform::State{Text(state), Text(), {}});
    headerText_ = std::make_shared<platform::Label>();
    headerText_->setName(Text("headerText"));
    headerText_->setText(texts::share::incentivationWindowTitle);
    teaserSocialNetwork_ = teaser("teaserSocialNetwork", "native");
    teaserEmail_ = teaser("teaserEmail", "perEmail");
    showRoomCanvas_ = std::make_shared<ShowRoomCanvas>();
    showRoomCanvas_->setName(Text("showRoomCanvas"));
    invitationCanvas_ = std::make_shared<InvitationCanvas>();
    invitationCanvas_->setName(Text("invitationCanvas"));
    emailPreloader_ = std::make_shared<platform::Label>();
    emailPreloader_->setName(Text("emailPreloader"));
    emailPreloader_->setText(texts::share::invitation_sendingEmail);
    backButton_ = std::make_shared<platform::Button>();
    backButton_->setName(Text("backButton"));
    backButton_->setLabel(texts::share::back_button);
    // connectAvailable_ is still false here, so the network teaser starts hidden. The showState at
    // the end of createChildren can then see it turn visible and count the first view.
    showState();
}

std::shared_ptr<IncentivationPanel> IncentivationPanel::create() {
    // The listeners need a weak pointer to the panel, which exists only once make_shared has
    // returned, so they are attached after construction. A panel made by calling the constructor
    // directly would not react to clicks.
    auto panel = std::make_shared<IncentivationPanel>();
    panel->listenToParts();
    return panel;
}

IncentivationPanel::~IncentivationPanel() = default;

void IncentivationPanel::listenToParts() {
    const auto weak = platform::weakOf(this);
    // Ties a button's click to a member function through the weak pointer, and keeps the
    // subscription in listening_ for as long as the panel lives.
    auto on = [&](const std::shared_ptr<platform::UIComponent>& button, void (IncentivationPanel::*what)()) {
        listening_.push_back(button->addEventListener(Text(platform::MouseEvent::CLICK), weakly(weak, what)));
    };
    on(teaserSocialNetwork_, &IncentivationPanel::socialNetworkClicked);
    on(teaserEmail_, &IncentivationPanel::emailClicked);
    // Two back buttons with different effects: the form's returns to the overview, the panel's own
    // closes the dialog.
    on(invitationCanvas_->backButton(), &IncentivationPanel::backToOverview);
    on(backButton_, &IncentivationPanel::closeClicked);
}

void IncentivationPanel::closeClicked() {
    dispatchEvent(std::make_shared<platform::Event>(Text(CLOSE)));
}

void IncentivationPanel::createChildren() {
    platform::Canvas::createChildren();
    if (!decided_) {
        // Offered as things stand when the panel is first built; never decided again.
        connectAvailable_ = SocialNetworkUtils::isSomeSocialNetworkConnected();
        // From here on the feature switch is not read again, so a change to it does not reach a
        // panel already built.
        emailAvailable_ = features::on(features::inviteByEmail);
        // Must be set before the showState below, which counts a view only once this is true.
        decided_ = true;
        // The connected network's own texts where the bundle has them, else the general ones.
        const Text network = SocialNetworkUtils::socialNetworkInternalIdentifier();
        // For an identifier "abc" the key looked up is "teaser_abc_Headline". If the bundle lacks
        // it, the teaser keeps the resource name "native" from the constructor.
        const Text headline("teaser_" + network.str() + "_Headline");
        if (connectAvailable_ && !network.empty() && !findText(texts::share::BUNDLE, headline).isNull())
            teaserSocialNetwork_->setResourceName(network);
    }
    // A header that already has a parent means the parts were added by an earlier call, so they
    // are not added twice.
    if (headerText_->parent()) return;
    for (const auto& child : std::initializer_list<platform::DisplayObjectPtr>{
             headerText_, teaserSocialNetwork_, teaserEmail_, showRoomCanvas_, invitationCanvas_, emailPreloader_,
             backButton_})
        addChild(child);
    showState();
}

void IncentivationPanel::setUserData(std::shared_ptr<IMyProfileInfo> profile) {
    userData_ = std::move(profile);
    // The panel only keeps the profile; the link is made from it in the show room box.
    showRoomCanvas_->setUserData(userData_);
}

void IncentivationPanel::setState(const Text& state) {
    // The state is stored first because showState reads it back through currentState().
    setCurrentState(state);
    showState();
}

void IncentivationPanel::showState() {
    // A null state counts as the overview, like the empty one. A name that is neither of the two
    // constants hides all seven parts.
    const std::string_view state = currentState().isNull() ? std::string_view() : currentState().view();
    const bool overview = state.empty();
    // Read before the visibility changes, so that only a turn from hidden to visible is counted.
    // Going from the overview to the form and back counts a second view, while setting the
    // overview twice in a row adds none.
    const bool wasShown = teaserSocialNetwork_->visible();
    teaserSocialNetwork_->setVisible(overview && connectAvailable_);
    teaserEmail_->setVisible(overview && emailAvailable_);
    showRoomCanvas_->setVisible(overview);
    headerText_->setVisible(overview);
    backButton_->setVisible(overview);
    invitationCanvas_->setVisible(state == EMAIL_INVITATION);
    emailPreloader_->setVisible(state == LOADING);
    // Every showing of the network's offer is counted.
    if (teaserSocialNetwork_->visible() && !wasShown && decided_) track("VIRAL_HOOK_VIEW");
    invalidateDisplayList();
}

std::optional<IAnalytics::Stub> IncentivationPanel::analytics() const {
    // The host is held weakly. Once it is gone there are no analytics, and track does nothing.
    auto host = host_.lock();
    return host ? host->analytics() : std::nullopt;
}

void IncentivationPanel::track(const char* kind) const {
    if (auto analytics = this->analytics())
        analytics->trackGenlog(std::make_shared<TrackUserActionType>(Text(kind)), Text("invite"), Text("invite"));
}

void IncentivationPanel::socialNetworkClicked() {
    // The hosting page takes precedence and the bridge is asked only without one. With neither,
    // nothing opens, but the steps below still run.
    if (HostingPage::current())
        HostingPage::callQuietly("Kalvo.Virality.inviteUsers", {});
    else if (auto bridge = FirebaseBridge::instance())
        bridge->openVirality(Text("inviteUsers"), FixedFirebaseWebDimensions::VIRALITY());
    // A failure of the task manager within the click ends it, before the tracking.
    reportUserTask(INVITE_TRIGGER, "IncentivationPanel");
    track("VIRAL_HOOK_CLICK");
    // With an abbreviation "XY" the page tracked is "/Client/InviteFriends/SearchXYFriends".
    if (auto analytics = this->analytics())
        analytics->trackPage(
            Text("/Client/InviteFriends/Search" + SocialNetworkUtils::socialNetworkInternalAbbr().str() + "Friends"));
}

void IncentivationPanel::updateDisplayList(double w, double h) {
    platform::Canvas::updateDisplayList(w, h);
    // Stacks the visible parts from the top with a gap of 6 around them. At a width of 420 each is
    // 408 wide, and a first part 30 high puts the second at 6 + 30 + 6 = 42.
    double y = GAP;
    for (const auto& part : std::initializer_list<std::shared_ptr<platform::UIComponent>>{
             headerText_, teaserSocialNetwork_, teaserEmail_, showRoomCanvas_, invitationCanvas_, emailPreloader_,
             backButton_}) {
        // Hidden parts take no room, so the e-mail form moves up to the top when the overview is
        // hidden.
        if (!part->visible()) continue;
        // A part that has no measured height yet gets a row of 24 instead of collapsing to
        // nothing.
        const double height = part->measuredHeight() > 0 ? part->measuredHeight() : 24;
        part->setActualSize(std::min(w - GAP * 2, std::max(part->measuredWidth(), w - GAP * 2)), height);
        part->move(GAP, y);
        y += height + GAP;
    }
}

}  // namespace kalvo
