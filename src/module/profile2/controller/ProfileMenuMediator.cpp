/*
 * Builds the buttons of a profile menu, opens the friendship and game dialogs they lead to, and
 * carries the dialogs' answers to the user data or the game controller. The view is made on first
 * use, and the group entry can be set only once it exists, so the methods that write it ask for
 * the view first. A game offer runs from the dialog through the resolved controller to a watcher,
 * whose state change closes the dialog again. Listeners reach the mediator and the dialogs through
 * weak pointers, and dispose() drops the subscriptions together with the model.
 */
#include "module/profile2/controller/ProfileMenuMediator.h"

#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/profile/UserProfileData.h"
#include "domain/profile/Friends.gen.h"
#include "domain/profile/ProfileInfo.gen.h"
#include "framework/games/events/GameWatcherEvent.h"
#include "framework/games/model/GameWatcher.h"
#include "module/profile2/Profile2.texts.h"
#include "module/profile2/model/ProfileProxy2.h"
#include "module/profile2/view/ProfileDialogs.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Label.h"
#include "platform/value/Pending.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/mvc/IContextFacade.h"
#include "texts/Texts.gen.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/LocaleText.h"

namespace kalvo {

namespace {

constexpr const char* DIALOG_STYLE = "blackBackgroundWithAlphaDialog";

// The game's name ("game_" + its id), or the id itself when no bundle names it.
Text gameName(const std::string& gameId) {
    // For "Memory" the key is "game_Memory"; an empty result makes the label "Memory" itself.
    const Text name = findText(texts::world::BUNDLE, "game_" + gameId);
    return name.empty() ? Text(gameId) : name;
}

}  // namespace

ProfileMenuMediator::ProfileMenuMediator(std::shared_ptr<ProfileProxy2> model) : model_(std::move(model)) {}
ProfileMenuMediator::~ProfileMenuMediator() = default;

void ProfileMenuMediator::initialize() {
    getViewComponent();
}

void ProfileMenuMediator::dispose() {
    clicks_.clear();
    dialogListeners_.clear();
    gameMenuClicks_.clear();
    // The open list is a child of the sub-menu target, not of this view, so it has to be taken out
    // there before the pointer to it is dropped.
    if (gameMenu_ && gameMenu_->parent()) gameMenu_->parent()->removeChild(gameMenu_);
    gameMenu_.reset();
    subMenuTarget_.reset();
    offerState_ = {};
    gameWatcher_.reset();
    model_.reset();
}

std::shared_ptr<platform::UIComponent> ProfileMenuMediator::getViewComponent() {
    // Built once: a second build would add another set of click listeners and replace the group
    // label already on show.
    if (view_) return view_;
    // Two rows: all the entries side by side are wider than the window.
    view_ = std::make_shared<platform::VBox>();
    view_->setName(Text("profileMenu"));
    actions_ = std::make_shared<platform::HBox>();
    view_->addChild(actions_);
    addAction("changeToRoom", texts::prfile::menu_changeToRoom);
    // Nobody reports or blocks themselves.
    if (model_ && !isOwnProfile()) {
        addAction("reportProfile", texts::prfile::menu_reportProfile);
        addAction("changeBlacklistStatus", texts::prfile::menu_changeBlacklistStatus);
    }
    // The second row takes the entries this mediator handles itself; the buttons of the first row
    // only raise events.
    auto social = std::make_shared<platform::HBox>();
    view_->addChild(social);
    if (model_ && !isOwnProfile()) {
        auto friendship = std::make_shared<uikit::Button>();
        friendship->setName(Text("friendship"));
        friendship->setLabel(texts::prfile::menu_friendship);
        clicks_.push_back(friendship->addEventListener(Text(platform::MouseEvent::CLICK),
                                                       weakly(&ProfileMenuMediator::handleFriendship)));
        social->addChild(friendship);
        auto games = std::make_shared<uikit::Button>();
        games->setName(Text("gameMenu"));
        games->setLabel(texts::prfile::gameMenuLabel());
        clicks_.push_back(
            games->addEventListener(Text(platform::MouseEvent::CLICK), weakly(&ProfileMenuMediator::toggleGameMenu)));
        social->addChild(games);
    }
    // The group label is added on the own profile as well and has no text until addGroupMenuItem()
    // sets one.
    group_ = std::make_shared<platform::Label>();
    group_->setName(Text("groupEntry"));
    social->addChild(group_);
    return view_;
}

// The event type serves twice, as the button's name and as the type of the event its click raises.
// The listener owns a copy of the type and holds the button weakly, since a strong pointer in the
// button's own listener would keep the button alive.
void ProfileMenuMediator::addAction(const char* eventType, texts::TextRef<0> label) {
    auto button = std::make_shared<uikit::Button>();
    button->setName(Text(eventType));
    button->setLabel(label);
    // The window's mediator handles the action; the event bubbles up to the window.
    clicks_.push_back(button->addEventListener(
        Text(platform::MouseEvent::CLICK),
        platform::weakly(std::weak_ptr(button), [type = std::string(eventType)](auto* b, Event&) {
            b->dispatchEvent(std::make_shared<Event>(Text(type), true));
        })));
    actions_->addChild(button);
}

void ProfileMenuMediator::setSubMenuTarget(std::shared_ptr<platform::Container> target) {
    subMenuTarget_ = std::move(target);
}

// Null while no user context is available, so callers check the result before using it.
std::shared_ptr<IUserData> ProfileMenuMediator::user() const {
    auto users = available<IUserHost>(contexts::User);
    return users ? users->authUser() : nullptr;
}

// Without a model this is true, which keeps the entries and dialogs meant for other users closed.
// With a model but no known viewer it is false. For example, viewer 7 on profile 7 gives true, and
// viewer 7 on profile 8 gives false.
bool ProfileMenuMediator::isOwnProfile() const {
    auto own = user();
    return !model_ || (own && own->profileId() == model_->profileId);
}

// --- the window's modal slot

void ProfileMenuMediator::showDialog(const std::shared_ptr<platform::UIComponent>& dialog) {
    if (auto context = facade())
        IProfile2::Stub(context->callProxy()).addModalProfileDialog(dialog, Text(DIALOG_STYLE));
}

void ProfileMenuMediator::closeDialog(const std::shared_ptr<platform::UIComponent>& dialog) {
    if (auto context = facade()) IProfile2::Stub(context->callProxy()).removeModalProfileDialog(dialog);
}

// --- friendship

std::string ProfileMenuMediator::friendshipStatus() const {
    // Each missing link on the way to the status, from the cache to a null value inside it, ends
    // in "NONE", so the dialog always gets a status to show. The cast matters because the status
    // is read from IExternalProfileInfo only.
    auto cache = available<IProfileHost>(contexts::ProfileManager);
    auto context = facade();
    if (!cache || !context || !model_) return "NONE";
    auto bundle = cache->getUserProfileData(model_->profileId, context);
    auto full =
        bundle ? std::dynamic_pointer_cast<IExternalProfileInfo>(readOr([&] { return bundle->profileInfo(); }, nullptr))
               : nullptr;
    const auto status = full ? full->friendshipStatus() : nullptr;
    return status && !status->val().isNull() ? status->val().str() : "NONE";
}

void ProfileMenuMediator::handleFriendship() {
    // Nobody offers friendship to themselves.
    if (!model_ || isOwnProfile() || !facade()) return;
    auto dialog = std::make_shared<FriendshipModalDialog>();
    dialog->username = model_->nickName;
    dialog->profileId = model_->profileId;
    dialog->setStatus(friendshipStatus());
    // The listeners are registered on the dialog itself, so they hold it weakly; a strong pointer
    // would tie the dialog to its own listeners.
    std::weak_ptr<FriendshipModalDialog> weakDialog = dialog;
    for (const char* answer : {FriendshipModalDialog::REQUEST, FriendshipModalDialog::ACCEPT,
                               FriendshipModalDialog::CANCEL, ProfileModalDialog::CLOSE})
        dialogListeners_.push_back(dialog->addEventListener(
            Text(answer),
            platform::weakly(weakSelf<ProfileMenuMediator>(), [weakDialog, answer](ProfileMenuMediator* self, Event&) {
                if (auto d = weakDialog.lock()) self->friendshipAnswer(d, answer);
            })));
    showDialog(dialog);
}

// At most one of the three requests is sent. CLOSE matches none of them and, like an answer given
// without a known viewer, only closes the dialog. The id comes from the dialog, so the request
// goes to the user it was opened for. The dialog closes at once, without waiting for a result.
void ProfileMenuMediator::friendshipAnswer(const std::shared_ptr<FriendshipModalDialog>& dialog,
                                           std::string_view answer) {
    auto own = user();
    const int32_t id = dialog->profileId;
    // The user data sends the request and keeps the friendship's state from the server's answer.
    if (own && answer == FriendshipModalDialog::REQUEST) own->requestFriendship(id, dialog->message);
    if (own && answer == FriendshipModalDialog::ACCEPT) own->acceptFriendship(id);
    if (own && answer == FriendshipModalDialog::CANCEL) own->cancelFriendship(id);
    closeDialog(dialog);
}

// --- game requests

void ProfileMenuMediator::handleProductGame(const Value&, const Text& gameId) {
    openGameRequest(gameId, true);
}

void ProfileMenuMediator::handleGameByType(const Text& gameId) {
    openGameRequest(gameId, false);
}

void ProfileMenuMediator::openGameRequest(const Text& gameId, bool loadableGame) {
    // Both public entry points pass through this check: no dialog opens without a model, on the
    // own profile, for a null or empty game id, or without a context to show it in.
    if (!model_ || isOwnProfile() || gameId.isNull() || gameId.empty() || !facade()) return;
    auto dialog = std::make_shared<GameRequestModalDialog>();
    dialog->username = model_->nickName;
    dialog->gameId = gameId;
    dialog->isLoadableGame = loadableGame;
    std::weak_ptr<GameRequestModalDialog> weakDialog = dialog;
    auto weak = weakSelf<ProfileMenuMediator>();
    dialogListeners_.push_back(dialog->addEventListener(
        Text(GameRequestModalDialog::SEND), platform::weakly(weak, [weakDialog](ProfileMenuMediator* self, Event&) {
            if (auto d = weakDialog.lock()) self->sendGameRequest(d);
        })));
    dialogListeners_.push_back(dialog->addEventListener(
        Text(GameRequestModalDialog::WITHDRAW), platform::weakly(weak, [weakDialog](ProfileMenuMediator* self, Event&) {
            if (auto d = weakDialog.lock()) self->withdrawGameRequest(d);
        })));
    // Closing only takes the dialog away: a sent invitation runs out on the other side by itself.
    dialogListeners_.push_back(dialog->addEventListener(
        Text(ProfileModalDialog::CLOSE), platform::weakly(weak, [weakDialog](ProfileMenuMediator* self, Event&) {
            if (auto d = weakDialog.lock()) self->closeDialog(d);
        })));
    showDialog(dialog);
}

void ProfileMenuMediator::sendGameRequest(const std::shared_ptr<GameRequestModalDialog>& dialog) {
    // A dialog that has already sent its offer does not send a second one. The dialog is bound to
    // the callback, so the resolved controller is used for the dialog that asked for it.
    if (dialog->sent()) return;
    Contexts::resolve({Text(contexts::GameController)}, weakly(&ProfileMenuMediator::gameControllerResolved, dialog));
}

void ProfileMenuMediator::gameControllerResolved(const std::shared_ptr<GameRequestModalDialog>& dialog,
                                                 const std::vector<Value>& proxies) {
    auto games = proxies.empty() ? nullptr : proxies[0].as<CallProxy>();
    // Checked again here because the state may have changed before the callback runs: dispose()
    // drops the model, and an earlier callback may have marked the dialog as sent.
    if (!games || !model_ || dialog->sent()) return;
    try {
        // If offerGame() throws, the assignment does not happen and the dialog is never marked as
        // sent.
        gameWatcher_ = IGameController::Stub(games).offerGame(model_->profileId, dialog->gameId, dialog->isLoadableGame,
                                                              MINIMUM_PLAYER_VERSION);
    } catch (const std::exception& e) {
        // A game already running refuses a second one; the user hears it and the dialog goes.
        if (auto errors = available<IErrorManager>(contexts::ErrorManager))
            errors->showErrorText(ErrorLevel::INFO, Text(e.what()), Text());
        closeDialog(dialog);
        return;
    }
    // Marked only after the offer went through, because withdrawGameRequest() turns to the
    // controller only for a sent dialog.
    dialog->setSent();
    // Once the other answers (or the offer ends) there is nothing left to withdraw: the dialog goes,
    // and an accepted game shows in its own window.
    if (gameWatcher_)
        offerState_ = gameWatcher_->addEventListener(Text(GameWatcherEvent::GAME_STATE_CHANGED),
                                                     weakly(&ProfileMenuMediator::offerAnswered, dialog));
}

void ProfileMenuMediator::offerAnswered(const std::shared_ptr<GameRequestModalDialog>& dialog) {
    // One answer is enough: with the subscription dropped first, an offer that goes from accepted
    // to running does not come through here twice.
    offerState_ = {};
    // Without a watcher the state is an empty text, which counts as not taken.
    const Text state = gameWatcher_ ? gameWatcher_->state() : Text();
    const bool taken =
        state.view() == GameWatcherEvent::STATE_ACCEPTED || state.view() == GameWatcherEvent::STATE_RUNNING;
    closeDialog(dialog);
    // A taken offer leaves the watcher in place, so gameWatcher() still returns it for the game
    // that follows.
    if (taken) return;
    // Refused, paused, not answered in time or gone: the user hears it and may invite again.
    gameWatcher_.reset();
    if (auto errors = available<IErrorManager>(contexts::ErrorManager))
        errors->showErrorText(ErrorLevel::INFO, texts::prfile::gameRequestNotTaken(dialog->username), Text());
}

void ProfileMenuMediator::withdrawGameRequest(const std::shared_ptr<GameRequestModalDialog>& dialog) {
    // Only the own offer, and only while it waits for its answer: the controller checks both.
    auto offer = std::exchange(gameWatcher_, nullptr);
    // Dropped before the withdrawal, so that a state change it causes does not reach
    // offerAnswered() and tell the user that the invitation was not taken.
    offerState_ = {};
    if (dialog->sent())
        if (auto games = available<IGameController>(contexts::GameController)) games->withdraw(std::move(offer));
    closeDialog(dialog);
}

void ProfileMenuMediator::toggleGameMenu() {
    // A set gameMenu_ means that the list is open, so this call closes it.
    if (gameMenu_) {
        if (gameMenu_->parent()) gameMenu_->parent()->removeChild(gameMenu_);
        gameMenu_.reset();
        gameMenuClicks_.clear();
        return;
    }
    // With no container to open in, the list is not built and gameMenu_ stays null.
    if (!subMenuTarget_) return;
    // One game a line: their names side by side are wider than the window.
    auto list = std::make_shared<platform::VBox>();
    list->setName(Text("gameMenuList"));
    for (const char* game : GAMES) {
        auto button = std::make_shared<uikit::Button>();
        // The name carries the id, as in "requestGame_Memory", while the label shows the text
        // found for the game.
        button->setName(Text(std::string("requestGame_") + game));
        button->setLabel(gameName(game));
        // Kept apart from clicks_, because these buttons are made anew at each opening while the
        // menu's own buttons stay.
        gameMenuClicks_.push_back(button->addEventListener(Text(platform::MouseEvent::CLICK),
                                                           weakly(&ProfileMenuMediator::chooseGame, Text(game))));
        list->addChild(button);
    }
    gameMenu_ = list;
    subMenuTarget_->addChild(list);
}

void ProfileMenuMediator::chooseGame(const Text& gameId) {
    // The chosen game's request dialog takes the list's place.
    toggleGameMenu();
    handleGameByType(gameId);
}

// --- group entries

void ProfileMenuMediator::addGroupMenuItem(const Value& own, const Value& other) {
    // Makes sure that group_ exists, as the memberships may be handed over before anyone has asked
    // for the view.
    getViewComponent();
    std::string line;
    // A value that is no GroupMemberInfo and one with a null group id both give an empty string,
    // meaning no group.
    auto groupOf = [](const Value& v) -> std::string {
        auto info = v.as<GroupMemberInfo>();
        return info && !info->groupId().isNull() ? info->groupId().str() : std::string();
    };
    const std::string mine = groupOf(own);
    const std::string theirs = groupOf(other);
    // The shown user's group goes first: own "7" and other "12" read "group 12". The own group
    // shows only if the other value is undefined, so own "7" alone reads "group 7". If the other
    // value is defined but has no group, the line is empty and replaces what stood there before.
    if (!theirs.empty())
        line = "group " + theirs;
    else if (!mine.empty() && other.isUndefined())
        line = "group " + mine;
    group_->setText(Text(line));
}

void ProfileMenuMediator::addMenuData() {
    getViewComponent();
    group_->setText(Text(""));
}

Text ProfileMenuMediator::groupLine() const {
    // Before the view is built there is no label, and the line reads as empty.
    return group_ ? group_->text() : Text("");
}

}  // namespace kalvo
