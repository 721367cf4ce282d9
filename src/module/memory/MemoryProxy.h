#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "module/memory/CardInfo.h"
#include "platform/events/EventDispatcher.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo::memory {

// Whose move it is in a game of memory.
struct CurrentPlayer {
    static constexpr const char* NONE = "none";
    static constexpr const char* SELF = "playersMove";
    static constexpr const char* OPPONENT = "opponentsMove";
    static constexpr const char* PENDING_SELF = "pendingSelf";
    static constexpr const char* PENDING_OPPONENT = "pendingOpponent";
};

// One game of memory as this client sees it: the deck in deal order, the cards still on the
// table, whose move it is, the status line's text key, the share of the turn's time used and
// both scores. Changes of the bindable fields (all but the cards on the table) raise
// "propertyChange" with the field's name.
class MemoryProxy : public Proxy {
public:
    static constexpr std::string_view NAME = "MemoryProxy";

    MemoryProxy();
    ~MemoryProxy() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getProxyName() const override { return Text(NAME); }
    void initialize() override {}
    void dispose() override {}

    const CardList& cardDeck() const { return cardDeck_; }
    void setCardDeck(CardList deck);
    CardList& cardDeckAvailableOnly() { return available_; }
    void setCardDeckAvailableOnly(CardList cards) { available_ = std::move(cards); }
    // The card of the deck with that id; none for an unknown id.
    std::shared_ptr<CardInfo> getCardInfo(int32_t id) const;
    bool onTable(const CardInfo& card) const;

    const Text& currentPlayer() const { return currentPlayer_; }
    void setCurrentPlayer(const Text& v);
    // A key of the bundle "memory", or null for an empty status line.
    const Text& statusTextResource() const { return statusTextResource_; }
    void setStatusTextResource(const Text& v);
    double timeLeftFactor() const { return timeLeftFactor_; }
    void setTimeLeftFactor(double v);
    int32_t ownScore() const { return ownScore_; }
    void setOwnScore(int32_t v);
    int32_t opponentScore() const { return opponentScore_; }
    void setOpponentScore(int32_t v);
    const Text& opponentName() const { return opponentName_; }
    void setOpponentName(const Text& v);
    // The signed-on user's name; none while the proxy is in no context.
    Text getOwnName() const;

    Subscription addEventListener(const Text& type, std::function<void(platform::Event&)> listener);

private:
    void changed(const char* property, const Value& oldValue, const Value& newValue);

    CardList cardDeck_;
    CardList available_;
    Text currentPlayer_{CurrentPlayer::NONE};
    Text statusTextResource_;
    double timeLeftFactor_ = 0;
    int32_t ownScore_ = 0;
    int32_t opponentScore_ = 0;
    Text opponentName_;
    std::shared_ptr<platform::EventDispatcher> events_;
};

}  // namespace kalvo::memory
