#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/events/EventDispatcher.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {
class IBaseProfileInfo;
class IMyProfileInfo;
}  // namespace kalvo

namespace kalvo::flirtGame {

// One question game as this client sees it: the questions of the bundle "flirtGame", the ones
// drawn, the current question and round, the own answer, whether the other player has answered,
// the matches so far and both players' profiles. Changes of the observed fields raise
// "propertyChange" with the field's name.
class FlirtGameProxy : public Proxy {
public:
    static constexpr std::string_view NAME = "FlirtGameProxy";
    static constexpr int MAX_TRIES = 1000;
    static constexpr const char* NO_QUESTION = "Found no Question";

    // Counts the bundle's questions and draws the first.
    FlirtGameProxy();
    ~FlirtGameProxy() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getProxyName() const override { return Text(NAME); }
    void initialize() override {}
    void dispose() override {}

    // The number of questions "question_0", "question_1" ... with text, without gaps.
    static int32_t countQuestions();
    // Draws a question not drawn before into currentQuestion: floor(r * N) for up to 1000 random
    // numbers r; when all were drawn before, "Found no Question" and the question stays.
    void getNewQuestion();
    // Counts the questions again when none were found before (the bundle may arrive after the
    // model is made) and then draws the first question anew.
    void refreshQuestions();
    // The question number as a whole number from 0 to N - 1; none for anything else.
    std::optional<int32_t> questionNumber(const Text& text) const;

    uint32_t roundsToPlay = 4;
    double questionAmount() const { return questionAmount_; }
    const std::vector<Text>& questionsAsked() const { return questionsAsked_; }

    const Text& currentQuestion() const { return currentQuestion_; }
    void setCurrentQuestion(const Text& v);
    uint32_t matches() const { return matches_; }
    void setMatches(uint32_t v);
    uint32_t currentRound() const { return currentRound_; }
    void setCurrentRound(uint32_t v);
    int32_t currentSelection() const { return currentSelection_; }
    void setCurrentSelection(int32_t v);
    bool opponentReady() const { return opponentReady_; }
    void setOpponentReady(bool v);
    const std::shared_ptr<IBaseProfileInfo>& opponentProfileInfo() const { return opponentProfileInfo_; }
    void setOpponentProfileInfo(std::shared_ptr<IBaseProfileInfo> v);
    const std::shared_ptr<IMyProfileInfo>& ownProfileInfo() const { return ownProfileInfo_; }
    void setOwnProfileInfo(std::shared_ptr<IMyProfileInfo> v);

    Subscription addEventListener(const Text& type, std::function<void(platform::Event&)> listener);

private:
    void changed(const char* property, const Value& oldValue, const Value& newValue);

    double questionAmount_ = 0;
    Text currentQuestion_{""};
    uint32_t matches_ = 0;
    uint32_t currentRound_ = 0;
    int32_t currentSelection_ = -1;
    bool opponentReady_ = false;
    std::shared_ptr<IBaseProfileInfo> opponentProfileInfo_;
    std::shared_ptr<IMyProfileInfo> ownProfileInfo_;
    std::vector<Text> questionsAsked_;
    std::shared_ptr<platform::EventDispatcher> events_;
};

}  // namespace kalvo::flirtGame
