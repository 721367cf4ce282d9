#pragma once

#include <cstdint>
#include <memory>

#include "module/roulette/IBet.h"
#include "module/roulette/IRouletteResult.h"
#include "platform/value/Value.h"

namespace kalvo {

// What a roulette table's betting field is told and what it announces. The mediator alone sets
// the values; initAll comes last, once every value of the enter reply is set. The field sets
// lastAdd (lastDelete) and then announces BET_ADD (BET_DELETE) as the user bets (removes a bet),
// and CLEAR when the user clears every bet; the reply gives acceptBet with the request's id, a
// fault undoBet, and a clear's outcome acceptClear. A field is also a display object drawn for
// 400 x 300 pixels.
class IRouletteGameField {
public:
    static constexpr const char* BET_ADD = "onGameFieldBetAdd";
    static constexpr const char* BET_DELETE = "onGameFieldBetDelete";
    static constexpr const char* CLEAR = "onGameFieldClear";

    virtual ~IRouletteGameField() = default;
    virtual void setAllowBets(bool allow) = 0;
    virtual void setBalance(int32_t balance) = 0;
    virtual void setCurrency(Text currency) = 0;
    virtual void setMinStake(int32_t stake) = 0;
    virtual void setMaxStake(int32_t stake) = 0;
    virtual void setWinDelay(int32_t seconds) = 0;
    virtual void setRoundSeconds(int32_t seconds) = 0;
    virtual void setFirstRoundSeconds(int32_t seconds) = 0;
    virtual void setResult(std::shared_ptr<IRouletteResult> result) = 0;
    virtual void setAcceptBet(uint32_t id) = 0;
    virtual void setUndoBet(uint32_t id) = 0;
    virtual void setAcceptClear(bool accepted) = 0;
    virtual void setInitAll(bool all) = 0;
    virtual std::shared_ptr<IBet> lastAdd() const = 0;
    virtual std::shared_ptr<IBet> lastDelete() const = 0;
};

}  // namespace kalvo
