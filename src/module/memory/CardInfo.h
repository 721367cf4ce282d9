#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/events/EventDispatcher.h"
#include "platform/util/Subscription.h"
#include "platform/value/Object.h"

namespace kalvo::memory {

// One card of the memory deck. Cards k and k + 11 show the same picture and form a pair. Every
// assignment of the state, also of an unchanged one, raises "stateChanged": the card's view
// turns, covers or hides on it.
class CardInfo : public Object {
public:
    static constexpr const char* CARD_STATE_CHOOSEN = "choosen";
    static constexpr const char* CARD_STATE_COVERED = "covered";
    static constexpr const char* CARD_STATE_SOLVED = "solved";
    static constexpr const char* STATE_CHANGED = "stateChanged";
    static constexpr int32_t PAIRS = 11;
    static constexpr int32_t CARDS = 2 * PAIRS;

    explicit CardInfo(int32_t id = 0);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    int32_t cardId() const { return cardId_; }
    void setCardId(int32_t id) { cardId_ = id; }
    // Null while the card lies face down and can be picked.
    const Text& cardState() const { return cardState_; }
    void setCardState(const Text& state);
    // Never picked, or turned down again after a miss.
    bool faceDown() const {
        return cardState_.isNull() || cardState_.empty() || cardState_.view() == CARD_STATE_COVERED;
    }
    // 1 to 11: the id, less 11 above 11.
    int32_t pictureNumber() const { return cardId_ > PAIRS ? cardId_ - PAIRS : cardId_; }
    static bool isPair(int32_t a, int32_t b) { return a - b == PAIRS || b - a == PAIRS; }
    // The face picture, from the card picture table.
    BitmapDataPtr getCardImageClass() const;

    Subscription addEventListener(const Text& type, std::function<void(platform::Event&)> listener);

private:
    int32_t cardId_;
    Text cardState_;
    std::shared_ptr<platform::EventDispatcher> events_;
};

using CardList = std::vector<std::shared_ptr<CardInfo>>;

}  // namespace kalvo::memory
