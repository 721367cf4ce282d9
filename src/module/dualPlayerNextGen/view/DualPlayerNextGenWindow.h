/*
 * Declares a view without game rules of its own: it stores the names, the opponent's profile and
 * the blocked flag, and raises the player's presses as events. The game's host reaches it only
 * through IDualPlayerFrame, to block the game or take it out. The stored values may be set before
 * the children are created; the child pointers are null until then.
 */
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "module/dualPlayerNextGen/view/IDualPlayerFrame.h"
#include "platform/util/Subscription.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {
class CanvasSurroundedByAdverts;
class IBaseProfileInfo;
class StandardDialog;
namespace platform {
class Canvas;
class DisplayObject;
class Label;
}  // namespace platform
}  // namespace kalvo

namespace kalvo::dualPlayerNextGen {

class DummyControls;

// The window of a loadable game and the game's frame: it says "loading game..." until the game
// is placed, then takes the game's size (4 wider and 30 taller); a cover lies over the game
// while its player may not act; a status panel tells of a session that broke off.
class DualPlayerNextGenWindow : public KalvoWindow, public IDualPlayerFrame {
public:
    static constexpr const char* CLOSE_EVENT = "closeEvent";
    static constexpr const char* LOAD_TEXT = "loading game...";
    // The size before a game is placed; addGame replaces it.
    static constexpr double WIDTH = 600;
    static constexpr double HEIGHT = 500;
    static constexpr double CHROME_WIDTH = 4;
    static constexpr double CHROME_HEIGHT = 30;
    static constexpr double DUMMY_CONTROLS_BOTTOM = 20;
    static constexpr uint32_t COVER_COLOR = 0x000000;
    static constexpr double COVER_ALPHA = 0.5;

    DualPlayerNextGenWindow();
    ~DualPlayerNextGenWindow() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    bool hasBanner() const { return true; }

    void addGame(const std::shared_ptr<platform::DisplayObject>& game);
    void removeGame() override;
    void setActive(bool active) override;
    void addErrorPanel(const Text& bundle, const Text& key, bool closeOnButton = true);
    void removeErrorPanel();
    void showDummyControls();
    void dispose();

    const Text& enemyName() const { return enemyName_; }
    void setEnemyName(const Text& name);
    const Text& gameName() const { return gameName_; }
    void setGameName(const Text& name);
    const std::shared_ptr<IBaseProfileInfo>& opponentProfile() const { return opponentProfile_; }
    // Only stored for others to read; unlike the names it changes nothing on screen.
    void setOpponentProfile(std::shared_ptr<IBaseProfileInfo> profile) { opponentProfile_ = std::move(profile); }
    bool isBlocked() const { return isBlocked_; }

    // Null until createChildren has run.
    const std::shared_ptr<platform::Canvas>& cover() const { return cover_; }
    // Null while no error panel is open.
    const std::shared_ptr<StandardDialog>& statusPanel() const { return statusPanel_; }

protected:
    void createChildren() override;

private:
    void updateTitle();
    void raiseClose();

    Text enemyName_{"..."};
    Text gameName_{"..."};
    std::shared_ptr<IBaseProfileInfo> opponentProfile_;
    // Starts blocked, so the game takes no input until setActive(true) is called.
    bool isBlocked_ = true;
    std::shared_ptr<platform::Label> loadText_;
    std::shared_ptr<CanvasSurroundedByAdverts> adverts_;
    std::shared_ptr<platform::Canvas> gameImage_;
    std::shared_ptr<platform::Canvas> cover_;
    std::shared_ptr<DummyControls> dummyControls_;
    std::shared_ptr<StandardDialog> statusPanel_;
    // Belongs to the panel in statusPanel_ and is reset together with it.
    Subscription statusButton_;
    Subscription closeButton_;
    // One subscription for each entry of DummyControls::types().
    std::vector<Subscription> dummyEvents_;
};

}  // namespace kalvo::dualPlayerNextGen
