#pragma once

#include <memory>
#include <string>

#include "module/alert/IAlertCreator.h"
#include "platform/display/Sprite.h"
#include "platform/value/Error.h"
#include "support/RecordingPostOffice.h"

namespace kalvo::testing {

// An alert provider of the tests: a 240 x 40 block in the colour it is made with.
class TestAlert : public Object, public IAlertCreator {
public:
    static constexpr double WIDTH = 240;
    static constexpr double HEIGHT = 40;
    explicit TestAlert(uint32_t color) : color_(color) {}
    std::shared_ptr<platform::DisplayObject> createAlert() override {
        auto block = std::make_shared<platform::Sprite>();
        block->graphics().beginFill(color_, 1);
        block->graphics().drawRect(0, 0, WIDTH, HEIGHT);
        block->graphics().endFill();
        return block;
    }

private:
    uint32_t color_;
};

// The recording post office, whose providers draw test alerts: the colour of each key as the test
// sets it; a key set to "fails" has a provider that cannot be made.
class AlertingPostOffice : public RecordingPostOffice {
public:
    std::shared_ptr<IAlertCreator> getAlertStrategy(std::shared_ptr<NotificationEnvelope> envelope) override {
        const std::string key = envelope ? envelope->key().str() : std::string();
        if (key == failing) throw Error("no provider for " + key);
        auto it = colors.find(key);
        return std::make_shared<TestAlert>(it == colors.end() ? 0x808080 : it->second);
    }
    std::map<std::string, uint32_t> colors;
    std::string failing;
};

}  // namespace kalvo::testing
