#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/util/Subscription.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

class Match;
class Tournament;
class ToggleButtonBarRemindingSelection;
namespace platform {
class Button;
class Label;
class VBox;
}  // namespace platform

// The predictor's window: three tabs, the upcoming matches (a button per team and, where the
// kind of match allows it, one for the draw: a click tips), the past matches with the goals and
// what the tip earned, and the high score. It raises "minimize" and close for its mediator and
// never calls the server: a tip goes through the tournament.
class SportBetsWindow : public KalvoWindow {
public:
    static constexpr const char* FOOTBALL_ICON = "com.kalvo.uikit.assets::IconFootball";
    static constexpr double WIDTH = 560;
    static constexpr double HEIGHT = 480;
    enum Tab { UPCOMING = 0, PAST = 1, HIGHSCORE = 2 };

    SportBetsWindow();
    ~SportBetsWindow() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The signed-on user, set once by the mediator.
    int32_t profileId = 0;
    const std::shared_ptr<Tournament>& tournament() const { return tournament_; }
    void setTournament(std::shared_ptr<Tournament> tournament);
    void showTab(Tab tab);
    Tab shownTab() const { return tab_; }

    // The name of a team ("team_" and its id in the bundle) and of a kind of match ("match_" and
    // its type); none where the bundles have no such text.
    static Text teamText(int32_t teamId);
    static Text matchText(int32_t type);

    // --- parts, for tests
    const std::shared_ptr<ToggleButtonBarRemindingSelection>& tabBar() const { return tabBar_; }
    // One line per row of the shown tab.
    std::vector<std::string> rowTexts() const;
    // The tip buttons of an upcoming match, home first, then the draw (if any), then away.
    std::vector<std::shared_ptr<platform::Button>> tipButtons(int32_t matchId) const;

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    void rebuild();
    void addUpcoming(const std::shared_ptr<Match>& match);
    void addPast(const std::shared_ptr<Match>& match);
    void addHighscore();
    double now() const;

    std::shared_ptr<Tournament> tournament_;
    Tab tab_ = UPCOMING;
    std::shared_ptr<ToggleButtonBarRemindingSelection> tabBar_;
    std::shared_ptr<platform::VBox> rows_;
    std::shared_ptr<platform::Label> score_;
    std::vector<std::shared_ptr<platform::UIComponent>> shownRows_;
    std::vector<std::pair<int32_t, std::shared_ptr<platform::Button>>> tipButtons_;
    std::vector<Subscription> listening_;
    std::vector<Subscription> rowListening_;
    std::vector<Subscription> tournamentListening_;
};

}  // namespace kalvo
