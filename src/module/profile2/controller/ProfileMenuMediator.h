#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/ui/resources/TextRef.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class FriendshipModalDialog;
class GameRequestModalDialog;
class GameWatcher;
class IUserData;
class ProfileProxy2;

namespace platform {
class Container;
class HBox;
class VBox;
class Label;
class UIComponent;
}  // namespace platform

// The menu of a profile window: the actions on the shown user as buttons, each raising its event
// on the window (report, blacklist, the user's room), the friendship with the user and the
// invitation to a game (chosen from the game menu, which opens below the menu), each in a dialog
// of the window's modal slot, and the group entries the window hands over once it knows the
// memberships.
class ProfileMenuMediator final : public ControllerMediator {
public:
    static constexpr std::string_view NAME = "ProfileMenuMediator";
    // Loadable games ask for this runtime version at least, like the built-in ones.
    static constexpr int32_t MINIMUM_PLAYER_VERSION = 9;
    // The built-in games the game menu offers, in the stream bar's order.
    static constexpr std::array<const char*, 5> GAMES = {"RockPaperScissors", "FourWins", "FlirtGame", "Memory",
                                                         "PenaltyGame"};

    explicit ProfileMenuMediator(std::shared_ptr<ProfileProxy2> model);
    ~ProfileMenuMediator() override;

    Text getMediatorName() const override { return Text(NAME); }
    void initialize() override;
    void dispose() override;

    std::shared_ptr<platform::UIComponent> getViewComponent();
    void setSubMenuTarget(std::shared_ptr<platform::Container> target);
    // The friendship dialog: offer, accept, withdraw or end, by where the friendship stands.
    void handleFriendship();
    // The game request dialog for a loadable game product (by its sku) or a built-in game.
    void handleProductGame(const Value& product, const Text& gameId);
    void handleGameByType(const Text& gameId);
    // The group entries: the viewer's own membership and, on another user's profile, that user's.
    void addGroupMenuItem(const Value& own, const Value& other);
    // The menu without group entries.
    void addMenuData();

    // What the group line reads (empty without groups).
    Text groupLine() const;
    const std::shared_ptr<GameWatcher>& gameWatcher() const { return gameWatcher_; }

private:
    // A button named after the event it raises on the window, showing the label.
    void addAction(const char* eventType, texts::TextRef<0> label);
    bool isOwnProfile() const;
    std::shared_ptr<IUserData> user() const;
    std::string friendshipStatus() const;
    void showDialog(const std::shared_ptr<platform::UIComponent>& dialog);
    void closeDialog(const std::shared_ptr<platform::UIComponent>& dialog);
    void friendshipAnswer(const std::shared_ptr<FriendshipModalDialog>& dialog, std::string_view answer);
    void openGameRequest(const Text& gameId, bool loadableGame);
    void sendGameRequest(const std::shared_ptr<GameRequestModalDialog>& dialog);
    void gameControllerResolved(const std::shared_ptr<GameRequestModalDialog>& dialog,
                                const std::vector<Value>& proxies);
    void withdrawGameRequest(const std::shared_ptr<GameRequestModalDialog>& dialog);
    void offerAnswered(const std::shared_ptr<GameRequestModalDialog>& dialog);
    // Opens or closes the list of games in the sub-menu target.
    void toggleGameMenu();
    void chooseGame(const Text& gameId);

    std::shared_ptr<ProfileProxy2> model_;
    std::shared_ptr<platform::VBox> view_;
    std::shared_ptr<platform::HBox> actions_;
    std::shared_ptr<platform::Label> group_;
    std::shared_ptr<platform::Container> subMenuTarget_;
    std::shared_ptr<platform::UIComponent> gameMenu_;
    std::vector<Subscription> gameMenuClicks_;
    std::shared_ptr<GameWatcher> gameWatcher_;
    Subscription offerState_;
    std::vector<Subscription> clicks_;
    std::vector<Subscription> dialogListeners_;
};

}  // namespace kalvo
