#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "module/memory/CardInfo.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/loop/EventLoop.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/tweens/Tween.h"
#include "platform/util/Subscription.h"

namespace kalvo::memory {

// The game's pictures: the eleven faces under "card_1" to "card_11", the back, the roll-over
// frame and the two result pictures.
class AssetsClass : public Object {
public:
    static constexpr int CARD_WIDTH = 50;
    static constexpr int CARD_HEIGHT = 70;
    static constexpr uint32_t BACK_COLOR = 0xFF2A5DB0;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The picture under a table entry; none for an unknown entry.
    static BitmapDataPtr picture(const std::string& entry);
    // The face colour of picture n (1 to 11).
    static uint32_t faceColor(int32_t n);
    static BitmapDataPtr memoryCardBackground();
    static BitmapDataPtr memoryCardRollover();
    static BitmapDataPtr memoryWonScreen();
    static BitmapDataPtr memoryLostScreen();
};

// One card on the board. It turns over in 18 frames of 10 degrees about its vertical centre
// line, swapping back and face when the turn passes 90 degrees, and reports the end of each turn
// and its removal with bubbling events, on which the game's rules wait.
class MemoryCard : public platform::UIComponent {
public:
    static constexpr const char* CARD_CLICKED = "cardClicked";
    static constexpr const char* SHOWING_FINISHED = "showingCardFinished";
    static constexpr const char* COVERING_FINISHED = "coveringCardFinished";
    static constexpr const char* REMOVING_FINISHED = "removingCardFinished";
    static constexpr double STEP_DEGREES = 10;
    static constexpr int64_t COVER_DELAY_MS = 1500;

    MemoryCard();
    ~MemoryCard() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<CardInfo>& cardInfo() const { return cardInfo_; }
    void setCardInfo(std::shared_ptr<CardInfo> info);
    // The board lets clicks through only during the own move.
    void setBoardAllowsClicks(bool v) { boardAllowsClicks_ = v; }
    bool takesClicks() const { return takesClicks_ && boardAllowsClicks_; }
    // What a click does: stop taking clicks and report the card.
    void handleClick();

    const std::shared_ptr<platform::Sprite>& holder() const { return holder_; }
    const std::shared_ptr<Bitmap>& back() const { return back_; }
    const std::shared_ptr<Bitmap>& face() const { return face_; }
    const std::shared_ptr<Bitmap>& rollover() const { return rollover_; }
    bool turning() const { return frames_.active(); }
    double angle() const { return angle_; }
    void dispose();

protected:
    void createChildren() override;

private:
    void onStateChanged();
    void startTurning();
    void turnStep();

    std::shared_ptr<CardInfo> cardInfo_;
    Subscription stateListener_;
    std::shared_ptr<platform::Sprite> holder_;
    std::shared_ptr<Bitmap> back_;
    std::shared_ptr<Bitmap> face_;
    std::shared_ptr<Bitmap> rollover_;
    std::vector<Subscription> pointer_;
    Subscription frames_;
    platform::PendingTimer coverDelay_;
    double angle_ = 0;
    bool takesClicks_ = true;
    bool boardAllowsClicks_ = false;
};

// The board: equal cells of 50 by 70 with gaps of 7, eight to a row, filled in deal order with
// two empty cells before the twentieth card. It is rebuilt only when a new list is set.
class MemoryTile : public platform::Canvas {
public:
    static constexpr double GAP = 7;
    static constexpr int COLUMNS = 8;
    static constexpr double WIDTH = 451;
    static constexpr double HEIGHT = 226;

    MemoryTile();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const CardList& memoryData() const { return memoryData_; }
    void setMemoryData(CardList cards);
    const std::vector<std::shared_ptr<MemoryCard>>& cards() const { return cards_; }
    // The cell (row, column) of the card at a deal position.
    static std::pair<int, int> cellOf(std::size_t position);
    void setAllowClicks(bool v);
    void dispose();

protected:
    void commitProperties() override;

private:
    CardList memoryData_;
    bool dataChanged_ = false;
    bool allowClicks_ = false;
    std::vector<std::shared_ptr<MemoryCard>> cards_;
};

// The result over the game: the won or the lost picture with its text and an OK button,
// dropping in from above with a bounce.
class WonLostOverlay : public platform::Canvas {
public:
    static constexpr const char* OK_CLICKED = "okClicked";
    static constexpr double START_Y = -300;
    static constexpr double END_Y = 50;
    static constexpr double DROP_SECONDS = 1;

    WonLostOverlay();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    bool hasWonGame() const { return hasWonGame_; }
    void setHasWonGame(bool v);
    const std::shared_ptr<Bitmap>& resultPicture() const { return picture_; }
    const std::shared_ptr<platform::Label>& resultText() const { return text_; }
    void dispose();

protected:
    void createChildren() override;
    void commitProperties() override;

private:
    bool hasWonGame_ = false;
    bool resultChanged_ = false;
    std::shared_ptr<platform::Canvas> box_;
    std::shared_ptr<Bitmap> picture_;
    std::shared_ptr<platform::Label> text_;
    std::shared_ptr<platform::UIComponent> ok_;
    Subscription okClick_;
    TweenPtr drop_;
};

}  // namespace kalvo::memory
