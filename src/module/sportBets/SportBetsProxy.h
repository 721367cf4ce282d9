#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"
#include "texts/Texts.gen.h"

namespace kalvo {

namespace platform {
class IResponder;
}  // namespace platform
using platform::IResponder;
class IUserData;
class Match;
class SportBetService;
class Tournament;
namespace platform {
class Event;
}

// The member "SportBetsProxy" of "com.kalvo.games::SportBets": loads the tournament of the
// competition that the bundle "sportBets" names (fixtures, then the user's tips, then the high
// score, one call at a time), keeps it, refreshes single matches and the high score, and sends
// tips. Any failed data call deletes the context; a failed tip loads everything again.
class SportBetsProxy : public Proxy {
public:
    static constexpr std::string_view NAME = "SportBetsProxy";

    SportBetsProxy();
    ~SportBetsProxy() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getProxyName() const override { return Text(NAME); }
    void initialize() override;
    void dispose() override;

    // Hands the tournament to the responder's result: the one held, or (with force, or while
    // none is held) after a load. Requests made during a load are answered by it, in order.
    void requestData(std::shared_ptr<IResponder> answerTo, bool force = false);
    // Fetches one match again.
    void update(const std::shared_ptr<Match>& match);

    int32_t competitionId() const { return competitionId_; }
    const std::shared_ptr<Tournament>& tournament() const { return tournament_; }
    bool isLoading() const { return loading_; }

    // The ranks of a highest-first high score: 1 plus the number of entries with a higher score,
    // so equal scores share a rank and the next rank skips (90, 80, 80, 70: 1, 2, 2, 4); isOwn
    // marks the rows of ownProfileId.
    static void rankHighscore(const Value& rows, int32_t ownProfileId);

private:
    void readCompetition();
    void startLoad();
    void bundlesChanged(platform::Event& e);
    void forgetTournament();
    void fail(const Value& info);
    void fixturesArrived(const Value& answer);
    void betsArrived(const Value& answer);
    void highscoreArrived(const Value& answer);
    void fixtureArrived(const Value& answer);
    void placeBet(platform::Event& e);
    void betAccepted(const std::weak_ptr<Match>& match, const Value& answer);
    void betFailed(const std::weak_ptr<Match>& match, const Value& info);
    void refreshHighscore(platform::Event& e);
    void highscoreRefreshed(const Value& answer);
    int32_t ownProfileId() const;

    int32_t competitionId_ = 0;
    std::shared_ptr<IUserData> user_;
    std::shared_ptr<SportBetService> service_;
    std::deque<std::shared_ptr<IResponder>> waiting_;
    bool loading_ = false;
    std::shared_ptr<Tournament> tournament_;
    std::vector<Subscription> tournamentListening_;
    Subscription bundleWait_;
};

}  // namespace kalvo
