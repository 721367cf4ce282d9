#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/events/EventDispatcher.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

// The model of a simultaneous-choice game: the score, the round, the readiness of the opponent,
// the own pick and what the window offers and shows. Every setter that changes a value raises
// "propertyChange" with the field's name, so the game's views can follow it.
class ThreeChoicesGameBaseProxy : public Proxy {
public:
    static constexpr int32_t INITIAL_TIME_LEFT = 8;

    ThreeChoicesGameBaseProxy();
    ~ThreeChoicesGameBaseProxy() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void initialize() override {}
    void dispose() override {}

    uint32_t won() const { return won_; }
    void setWon(uint32_t v);
    uint32_t lost() const { return lost_; }
    void setLost(uint32_t v);
    uint32_t draw() const { return draw_; }
    void setDraw(uint32_t v);
    uint32_t currentRound() const { return currentRound_; }
    virtual void setCurrentRound(uint32_t v);
    bool opponentReady() const { return opponentReady_; }
    void setOpponentReady(bool v);
    const Text& opponentName() const { return opponentName_; }
    void setOpponentName(const Text& v);
    // Undefined until the own player picks in this round.
    const Value& currentSelection() const { return currentSelection_; }
    void setCurrentSelection(const Value& v);
    bool hasSelection() const { return !currentSelection_.isUndefined() && !currentSelection_.isNull(); }
    int32_t selfTimeLeft() const { return selfTimeLeft_; }
    void setSelfTimeLeft(int32_t v);
    const Text& lastResultText() const { return lastResultText_; }
    void setLastResultText(const Text& v);
    bool showPossibleMoves() const { return showPossibleMoves_; }
    void setShowPossibleMoves(bool v);
    bool showingResult() const { return showingResult_; }
    void setShowingResult(bool v);

    Subscription addEventListener(const Text& type, std::function<void(platform::Event&)> listener);
    platform::EventDispatcher& events() { return *events_; }

protected:
    void changed(const char* property, const Value& oldValue, const Value& newValue);

private:
    uint32_t won_ = 0;
    uint32_t lost_ = 0;
    uint32_t draw_ = 0;
    uint32_t currentRound_ = 0;
    bool opponentReady_ = false;
    Text opponentName_;
    Value currentSelection_;
    int32_t selfTimeLeft_ = INITIAL_TIME_LEFT;
    Text lastResultText_;
    bool showPossibleMoves_ = false;
    bool showingResult_ = false;
    std::shared_ptr<platform::EventDispatcher> events_;
};

}  // namespace kalvo
