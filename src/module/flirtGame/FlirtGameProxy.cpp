/*
 * Holds the state of one question game and announces its changes to listeners. Questions are
 * numbered from 0 in the text bundle; they are counted first, then drawn at random, with the drawn
 * ones remembered so that none comes twice. The setters store the new value before they dispatch,
 * so a listener that reads the proxy sees the new state.
 */
#include "module/flirtGame/FlirtGameProxy.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "module/flirtGame/FlirtGame.texts.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/log/Log.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/Random.h"
#include "platform/ui/resources/ResourceManager.h"
#include "runtime/logging/ErrorLevel.h"

namespace kalvo::flirtGame {

// The dispatcher has to exist before the body runs, because drawing the first question already
// dispatches a change.
FlirtGameProxy::FlirtGameProxy() : events_(std::make_shared<platform::EventDispatcher>()) {
    questionAmount_ = countQuestions();
    getNewQuestion();
}

FlirtGameProxy::~FlirtGameProxy() = default;

// Counts up to the first number whose text is null or empty, so the numbering must have no gaps:
// with questions 0, 1, 2 and 4 the result is 3.
int32_t FlirtGameProxy::countQuestions() {
    auto& resources = texts::resources();
    int32_t n = 0;
    for (;; ++n) {
        const Text key("question_" + std::to_string(n));
        const Text text = resources.getString(Text(texts::flirtGame::BUNDLE), key);
        if (text.isNull() || text.empty()) return n;
    }
}

// Draws again when a question was already asked, at most MAX_TRIES times. It can therefore give up
// while unasked questions remain; the current question then stays and a debug message is left.
void FlirtGameProxy::getNewQuestion() {
    auto& random = platform::EventLoop::current().random();
    const auto n = static_cast<int32_t>(questionAmount_);
    for (int i = 0; i < MAX_TRIES; ++i) {
        // Every question from 0 to N - 1 is equally likely.
        const auto drawn = std::min(static_cast<int32_t>(std::floor(random.next() * n)), std::max(n - 1, 0));
        const Text candidate(std::to_string(drawn));
        if (std::find(questionsAsked_.begin(), questionsAsked_.end(), candidate) != questionsAsked_.end()) continue;
        questionsAsked_.push_back(candidate);
        setCurrentQuestion(candidate);
        return;
    }
    if (facade())
        if (auto errors = available<IErrorManager>(contexts::ErrorManager)) {
            errors->showErrorText(ErrorLevel::DEBUG, Text(NO_QUESTION));
            return;
        }
    log().debug(NO_QUESTION);
}

void FlirtGameProxy::refreshQuestions() {
    if (questionAmount_ > 0) return;
    questionAmount_ = countQuestions();
    if (questionAmount_ == 0) return;
    // With a count of 0 the earlier draw still recorded "0" as asked; clearing the list lets that
    // question be drawn.
    questionsAsked_.clear();
    getNewQuestion();
}

std::optional<int32_t> FlirtGameProxy::questionNumber(const Text& text) const {
    // Nine digits at most keep the sum below within int32_t, as 999999999 is less than 2147483647.
    if (text.isNull() || text.empty() || text.size() > 9) return std::nullopt;
    int32_t n = 0;
    for (char c : text.view()) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    // "07" is no number this client sends.
    if (std::to_string(n) != text.str() || n >= static_cast<int32_t>(questionAmount_)) return std::nullopt;
    return n;
}

Subscription FlirtGameProxy::addEventListener(const Text& type, std::function<void(platform::Event&)> listener) {
    return events_->addEventListener(type, std::move(listener));
}

void FlirtGameProxy::changed(const char* property, const Value& oldValue, const Value& newValue) {
    events_->dispatchEvent(platform::PropertyChangeEvent::createUpdateEvent(this, Text(property), oldValue, newValue));
}

// An equal value sends no event, so listeners hear of real changes only.
void FlirtGameProxy::setCurrentQuestion(const Text& v) {
    if (v == currentQuestion_) return;
    changed("currentQuestion", Value(std::exchange(currentQuestion_, v)), Value(v));
}

void FlirtGameProxy::setMatches(uint32_t v) {
    if (v == matches_) return;
    const double before = std::exchange(matches_, v);
    changed("matches", Value(before), Value(static_cast<double>(v)));
}

void FlirtGameProxy::setCurrentRound(uint32_t v) {
    if (v == currentRound_) return;
    const double before = std::exchange(currentRound_, v);
    changed("currentRound", Value(before), Value(static_cast<double>(v)));
}

void FlirtGameProxy::setCurrentSelection(int32_t v) {
    if (v == currentSelection_) return;
    changed("currentSelection", Value(std::exchange(currentSelection_, v)), Value(v));
}

void FlirtGameProxy::setOpponentReady(bool v) {
    if (v == opponentReady_) return;
    changed("opponentReady", Value(std::exchange(opponentReady_, v)), Value(v));
}

// Unlike the setters above, this one has no equality check and its event carries empty values, so
// listeners have to read the profile from the proxy.
void FlirtGameProxy::setOpponentProfileInfo(std::shared_ptr<IBaseProfileInfo> v) {
    opponentProfileInfo_ = std::move(v);
    changed("opponentProfileInfo", Value(), Value());
}

void FlirtGameProxy::setOwnProfileInfo(std::shared_ptr<IMyProfileInfo> v) {
    ownProfileInfo_ = std::move(v);
    changed("ownProfileInfo", Value(), Value());
}

}  // namespace kalvo::flirtGame
