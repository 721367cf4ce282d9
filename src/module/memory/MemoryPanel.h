#pragma once

#include <memory>

#include "module/memory/MemoryParts.h"
#include "module/memory/MemoryProxy.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/tweens/Tween.h"
#include "platform/util/Subscription.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {
class CanvasSurroundedByAdverts;
}

namespace kalvo::memory {

// The window of a game of memory ("Pairs"): both players' names and scores with the frame on the
// one whose move it is, the status line, the board and the time bar. It shows the game's model
// and holds no rules; the cards' events bubble up to it for the mediator.
class MemoryPanel : public KalvoWindow {
public:
    static constexpr double WIDTH = 500;
    static constexpr double HEIGHT = 380;
    static constexpr double BOARD_X = 25;
    static constexpr double BOARD_Y = 76;
    static constexpr double BAR_Y = BOARD_Y + MemoryTile::HEIGHT + 6;
    static constexpr double BOX_WIDTH = 174;
    static constexpr double BOX_HEIGHT = 34;
    static constexpr double OWN_BOX_X = 15;
    static constexpr double OPPONENT_BOX_X = 311;
    static constexpr double BOX_Y = 34;

    MemoryPanel();
    ~MemoryPanel() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    // The GUI manager centres such windows vertically instead of placing them below the top area.
    bool hasBanner() const { return true; }

    const std::shared_ptr<MemoryProxy>& memoryProxy() const { return proxy_; }
    void setMemoryProxy(std::shared_ptr<MemoryProxy> proxy);

    const std::shared_ptr<CanvasSurroundedByAdverts>& container() const { return container_; }
    const std::shared_ptr<platform::Label>& statusText() const { return statusText_; }
    const std::shared_ptr<platform::Label>& ownName() const { return ownName_; }
    const std::shared_ptr<platform::Label>& opponentName() const { return opponentName_; }
    const std::shared_ptr<platform::Label>& ownScore() const { return ownScore_; }
    const std::shared_ptr<platform::Label>& opponentScore() const { return opponentScore_; }
    const std::shared_ptr<platform::Canvas>& timeBar() const { return timeBar_; }
    void dispose();

protected:
    void createChildren() override;
    void commitProperties() override;

private:
    // Lets the board pass card clicks only during the own move.
    void followMove();
    void proxyChanged();
    std::shared_ptr<platform::Label> label(const char* name, const char* style, double x, double width);

    std::shared_ptr<MemoryProxy> proxy_;
    Subscription proxyChanges_;
    CardList shownDeck_;
    std::shared_ptr<CanvasSurroundedByAdverts> container_;
    std::shared_ptr<Bitmap> background_;
    std::shared_ptr<platform::Label> statusText_;
    std::shared_ptr<platform::Label> ownName_;
    std::shared_ptr<platform::Label> opponentName_;
    std::shared_ptr<platform::Label> ownScore_;
    std::shared_ptr<platform::Label> opponentScore_;
    std::shared_ptr<Bitmap> activeBorder_;
    std::shared_ptr<platform::Canvas> ownDim_;
    std::shared_ptr<platform::Canvas> opponentDim_;
    std::shared_ptr<MemoryTile> tile_;
    std::shared_ptr<platform::Canvas> timeBar_;
    TweenPtr ap_;
};

}  // namespace kalvo::memory
