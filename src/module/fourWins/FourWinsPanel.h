#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "module/fourWins/FourWinsParts.h"
#include "module/fourWins/FourWinsProxy.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/Subscription.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {
class AdvertisementComponent;
class CanvasSurroundedByAdverts;
}  // namespace kalvo

namespace kalvo::fourWins {

// The window of a game of four in a row: the board with its stones and phantom, the column
// buttons that point and drop, the hand and the falling stone, the countdown bar coloured by the
// turn, the players' names and the advert. It holds no rules: the mediator drives it.
class FourWinsPanel : public KalvoWindow {
public:
    static constexpr double WIDTH = 500;
    static constexpr double HEIGHT = 400;
    static constexpr double BOARD_X = 213;
    static constexpr double BOARD_Y = 62;
    static constexpr double BUTTONS_Y = 49;
    static constexpr double BAR_WIDTH = 464;
    static constexpr uint32_t SELF_COLOR = 0xA70000;
    static constexpr uint32_t OPPONENT_COLOR = 0xF3B82A;
    static constexpr uint32_t NONE_COLOR = 0x555555;

    FourWinsPanel();
    ~FourWinsPanel() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    // The GUI manager centres such windows vertically instead of placing them below the top area.
    bool hasBanner() const { return true; }

    const std::shared_ptr<FourWinsProxy>& proxy() const { return proxy_; }
    // Builds the column buttons and the board from the model.
    void setProxy(std::shared_ptr<FourWinsProxy> proxy);

    const std::shared_ptr<CanvasSurroundedByAdverts>& container() const { return container_; }
    const std::shared_ptr<platform::Canvas>& loadingBar() const { return loadingBar_; }
    double loadingBarTrackWidth() const { return BAR_WIDTH; }
    const std::shared_ptr<FourWinsGrid>& fourWinGrid() const { return grid_; }
    const std::shared_ptr<DropStoneAnimation>& dropStoneAnimation() const { return drop_; }
    const std::shared_ptr<platform::Label>& ownName() const { return ownName_; }
    const std::shared_ptr<platform::Label>& opponentName() const { return opponentName_; }
    const std::shared_ptr<AdvertisementComponent>& advert() const { return advert_; }
    bool hasLeftHandActive() const { return hasLeftHandActive_; }
    void removeColumnButtons();
    // The bar's colour for a CurrentPlayer value; PENDING keeps the present one.
    uint32_t getLoadingBarColor(const Text& player) const;
    uint32_t loadingBarColor() const { return barColor_; }
    void dispose();

    // What the column buttons do: pointing at a column, and a click on one.
    void setPhantomStone(int32_t column);
    void handleClick(int32_t column);

protected:
    void createChildren() override;
    void commitProperties() override;

private:
    void buildColumnButtons();

    std::shared_ptr<FourWinsProxy> proxy_;
    Subscription proxyChanges_;
    std::shared_ptr<CanvasSurroundedByAdverts> container_;
    std::shared_ptr<platform::Canvas> barFrame_;
    std::shared_ptr<platform::Canvas> loadingBar_;
    std::shared_ptr<FourWinsGrid> grid_;
    std::shared_ptr<DropStoneAnimation> drop_;
    std::shared_ptr<Bitmap> playground_;
    std::shared_ptr<platform::Canvas> clickRow_;
    std::vector<std::shared_ptr<platform::Canvas>> buttons_;
    std::vector<Subscription> buttonListeners_;
    std::shared_ptr<platform::Label> ownName_;
    std::shared_ptr<platform::Label> opponentName_;
    std::shared_ptr<AdvertisementComponent> advert_;
    uint32_t barColor_ = NONE_COLOR;
    bool hasLeftHandActive_ = true;
};

}  // namespace kalvo::fourWins
