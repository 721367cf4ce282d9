#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/social/Social.gen.h"
#include "module/skillBasedGames/controller/ISkillBasedGamesMediator.h"
#include "module/skillBasedGames/view/IUserScoreHost.h"
#include "platform/loop/EventLoop.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

namespace platform {
class ArrayCollection;
}
using platform::ArrayCollection;
class FBHooksDialogSBG;
class HighScore;
class SkillBasedGamesView;
class WheelOfFortuneMediator;
namespace platform {
class Event;
}

// The member "SkillBasedGamesMediator" of the skill games' context. It opens a game's entry
// window with the day and week score lists, asks the hosting page to run the game, takes the
// result back through the page's callback "SBGgameFinished", enters the score into the lists,
// reports a new own best score, counts the game's badge and opens the wheel of fortune after a
// finished game. It also starts games for other contexts and hands them the result as an event.
class SkillBasedGamesMediator : public Mediator,
                                public ISkillBasedGames,
                                public ISkillBasedGamesMediator,
                                public IUserScoreHost {
public:
    static constexpr std::string_view NAME = "SkillBasedGamesMediator";
    static constexpr uint32_t MAX_HIGHSCORE_ENTRIES = 50;
    static constexpr const char* FINISHED_CALLBACK = "SBGgameFinished";
    static constexpr const char* START_FUNCTION = "Kalvo.SBG.startGame";
    static constexpr int64_t MOCK_DELAY_MS = 1000;
    // The developer test accounts of the mock score lists.
    static constexpr uint32_t MOCK_FIRST_PROFILE = 900001;
    static constexpr uint32_t MOCK_OTHER_PROFILES[2] = {900002, 900003};

    SkillBasedGamesMediator();
    ~SkillBasedGamesMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&ISkillBasedGames::desc}; }
    void initialize() override;
    void dispose() override;

    void openSkillBasedGame(Text gameId, Text contextName, Text eventName) override;
    void startGameContextCallback(Text gameId, Text contextName, Text eventName, Text taskId) override;

    void closeWheelOfFortune() override;
    void restartGame() override;
    int32_t pointsRequired() const override { return pointsRequired_; }
    int32_t pointsGained() const override { return pointsGained_; }
    Text gameId() const override { return gameId_; }

    // What the entry window and its score tiles ask.
    std::shared_ptr<IUserData> ownUser() const override;
    std::optional<IBubbleManager::Stub> bubbleManager() const override;
    void inviteFriends() override;
    void showProfile(int32_t profileId) override;

    // Ends the running game with a status and the page's result object (none: undefined).
    void finishGame(int32_t status, const Value& result);

    // Fills a list with placeholders up to a whole number of pages, at least one.
    static void padToPages(ArrayCollection& entries);
    // Whether the page's social-network hook can be used: the feature "facebookIntegration" and a
    // page function "fb_connectStatus" that answers without an error.
    static bool facebookHookAvailable();
    // A bundle number of the game ("pointsRequired_" + id ...): a fraction cut, missing is 0.
    static double bundleNumber(std::string_view prefix, const Text& gameId);

    // What tests look at.
    const std::shared_ptr<SkillBasedGamesView>& view() const { return view_; }
    const std::shared_ptr<HighScore>& highScore() const { return highScore_; }
    const std::shared_ptr<WheelOfFortuneMediator>& wheelOfFortuneMediator() const { return wheel_; }
    const std::shared_ptr<FBHooksDialogSBG>& facebookHook() const { return facebookHook_; }
    bool hasWheelOfFortune() const { return hasWheelOfFortune_; }
    bool gameRunning() const { return finishedCallback_.active(); }

private:
    void loadHighScore();
    void highScoreArrived(const Value& answer);
    void highScoreFailed(const Value& info);
    void showHighScore(std::shared_ptr<HighScore> score);
    void startGame();
    void completeTask();
    bool updateOwnHighScore(uint32_t points);
    void openWheel(bool addBelow);
    void removeWheel();
    void mockHighscore();
    void onWindowEvent(platform::Event& e);

    std::shared_ptr<SkillBasedGamesView> view_;
    Text gameId_;
    int32_t pointsRequired_ = 0;
    int32_t pointsGained_ = 0;
    Text contextName_;
    Text eventName_;
    Text taskId_;
    bool hasWheelOfFortune_ = false;
    std::shared_ptr<HighScore> highScore_;
    std::shared_ptr<WheelOfFortuneMediator> wheel_;
    std::shared_ptr<FBHooksDialogSBG> facebookHook_;
    Subscription finishedCallback_;
    PendingTimer mockTimer_;
    std::vector<Subscription> listening_;
};

}  // namespace kalvo
