#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

namespace platform {
class AsyncMessage;
}

// The member "RouletteProxy" of the roulette context: the table's state. The controller alone
// changes it.
class RouletteProxy : public Proxy {
public:
    static constexpr std::string_view NAME = "RouletteProxy";

    RouletteProxy();
    ~RouletteProxy() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getProxyName() const override { return Text(NAME); }
    void initialize() override;
    void dispose() override;

    uint32_t minStake = 0;
    uint32_t maxStake = 0;
    Text currency;
    Text isrn;
    std::optional<double> roundId;
    std::vector<int32_t> history;
    bool hasEntered = false;
    int32_t pendingWinAmount = 0;
    int32_t lastWinNumber = 0;
    std::vector<int32_t> lastWinnerProfileIds;
    std::shared_ptr<platform::AsyncMessage> pendingFirstRoundWinMessageEvent;

    // Every field back to its first value.
    void reset();
};

}  // namespace kalvo
