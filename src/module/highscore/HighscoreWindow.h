#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/loop/EventLoop.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"
#include "uikit/controller/ScaledPopUpManager.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

class HighscoreProxy;
class HighscoreRank;
class HighscoreRankItemAdditional;
class IHighscoreHost;
class IUserData;
class IconToggleButtonBar;
class ToggleButtonBarRemindingSelection;
class TickContainer;
namespace platform {
class Canvas;
class HBox;
class Label;
class ListBase;
class ScrollBar;
}  // namespace platform

// The rankings window: the category tabs, the period tabs, a countdown to the list's next update,
// the top 500 (rows only for what is visible) and the own area below it: the own entry or a
// placeholder for it, and either the previous user's entry or a hint how far the user is from
// the list. It never calls the server: it shows the model of the rankings context and asks its
// mediator for other lists ("updateHighscore") and, when the countdown runs out, for the same list
// again ("refreshCurrentlySelectedHighscore").
class HighscoreWindow : public KalvoWindow, public IMobileFullscreenContainer {
public:
    static constexpr const char* REFRESH = "refreshCurrentlySelectedHighscore";
    static constexpr double WIDTH = 600;
    static constexpr double HEIGHT = 560;
    static constexpr double ROWS_SHOWN = 7;
    static constexpr double OWN_AREA_HEIGHT = 90;
    static constexpr int64_t MINUTE_MS = 60000;
    static constexpr int64_t SECOND_MS = 1000;

    HighscoreWindow();
    ~HighscoreWindow() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<HighscoreProxy>& proxy() const { return proxy_; }
    void setProxy(std::shared_ptr<HighscoreProxy> proxy);
    // Who answers what the window and its rows ask of the client (the mediator).
    void setHost(std::weak_ptr<IHighscoreHost> host);

    // --- mobile full screen
    bool portrait() const override { return KalvoWindow::portrait(); }
    void setPortrait(bool v) override { KalvoWindow::setPortrait(v); }
    double fullscreenWidth() const override { return width(); }
    void setFullscreenWidth(double w) override { setWidth(w); }
    double fullscreenHeight() const override { return height(); }
    void setFullscreenHeight(double h) override { setHeight(h); }
    double originalWidth() const override { return portrait() ? 450 : 765; }
    double originalHeight() const override { return 438; }
    bool widthIsFixed() const override { return true; }

    // Reads the own amount of the functional item counted for PRODUCT into fiAmount, from the
    // inventory once it is there and its data has arrived.
    void provideFIAmount();
    int64_t fiAmount() const { return fiAmount_; }
    const std::shared_ptr<HighscoreRank>& fakedHighscoreRank() const { return fakedHighscoreRank_; }

    // The hint for a list without the own entry: the bundle key and the amount text of {0}
    // (empty key: no hint). lastScore is unset for an empty list, ownFigure while unknown.
    struct Hint {
        std::string key;
        Text amount;
    };
    static Hint hintFor(std::string_view category, std::string_view period, std::optional<double> lastScore,
                        std::optional<double> ownFigure);
    // The countdown's steps for what is left: their length and number.
    struct Steps {
        int64_t stepMs;
        int64_t count;
    };
    static Steps stepsFor(int64_t leftMs);

    // --- parts, made with the children
    const std::shared_ptr<HighscoreRankItemAdditional>& ownUser() const { return ownUser_; }
    const std::shared_ptr<TickContainer>& loadingIndicator() const { return loading_; }
    const std::shared_ptr<ArrayCollection>& tabConfigs() const { return tabConfigs_; }
    bool countdownRunning() const { return step_.pending(); }

protected:
    void createChildren() override;
    void commitProperties() override;
    void updateDisplayList(double w, double h) override;

private:
    std::shared_ptr<IUserData> signedOnUser() const;
    // The rows of the list, and those of the own area, with the model and the host.
    void equipRows();
    void listenToParts();
    void handleActualDataChanged();
    void showList();
    void showOwnArea();
    void selectTabs();
    void scrollToPosition();
    void syncScrollBar();
    // The list follows the scroll bar.
    void syncList();
    // The tabs follow the model, the list scrolls to the own entry.
    void followList();
    void inventoryArrived();
    void inventoryFailed();
    void generateOwnUserFakedHighscoreRank();
    std::optional<double> ownFigure(std::string_view category) const;
    void initializeTimer();
    void stopTimer();
    void runStep(int64_t stepMs, int64_t left);
    void showTimeLeft(int64_t seconds);
    void categoryClicked(int index);
    void periodClicked(int index);
    std::string currentCategory() const;
    std::string currentPeriod() const;

    std::shared_ptr<HighscoreProxy> proxy_;
    std::weak_ptr<IHighscoreHost> host_;
    std::shared_ptr<HighscoreRank> fakedHighscoreRank_;
    int64_t fiAmount_ = -1;
    bool fiAmountChanged_ = false;
    bool waitingForInventory_ = false;
    std::shared_ptr<ArrayCollection> tabConfigs_;
    std::shared_ptr<ArrayCollection> shownEntries_;

    std::shared_ptr<IconToggleButtonBar> categoryBar_;
    std::shared_ptr<ToggleButtonBarRemindingSelection> timeBar_;
    std::shared_ptr<platform::HBox> timeBox_;
    std::shared_ptr<platform::Label> timeCaption_;
    std::shared_ptr<platform::Label> timeLeft_;
    std::shared_ptr<platform::ListBase> list_;
    std::shared_ptr<platform::ScrollBar> scrollBar_;
    std::shared_ptr<platform::Label> noDataHint_;
    std::shared_ptr<platform::Canvas> hintCanvas_;
    std::shared_ptr<platform::Label> hintLabel_;
    std::shared_ptr<HighscoreRankItemAdditional> previousUser_;
    std::shared_ptr<HighscoreRankItemAdditional> ownUser_;
    std::shared_ptr<TickContainer> loading_;

    PendingTimer step_;
    std::vector<Subscription> modelListening_;
    std::vector<Subscription> listening_;
};

}  // namespace kalvo
