#pragma once

#include <memory>
#include <vector>

#include "platform/ui/containers/Canvas.h"
#include "platform/util/Subscription.h"

namespace kalvo::uikit {
class Button;
}

namespace kalvo::dualPlayerNextGen {

// A strip of six test buttons that a loaded game can ask its window for: "win", "lose",
// "draw", "startMasterRound", "startSlaveRound", "startDoubleRound", each raised as a
// DualPlayerDummyControlEvent of that type.
class DummyControls : public platform::Canvas {
public:
    static constexpr double BUTTON_WIDTH = 96;
    static constexpr double BUTTON_HEIGHT = 22;
    static constexpr double GAP = 4;

    DummyControls();
    ~DummyControls() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    static const std::vector<const char*>& types();
    const std::vector<std::shared_ptr<uikit::Button>>& buttons() const { return buttons_; }

protected:
    void createChildren() override;

private:
    std::vector<std::shared_ptr<uikit::Button>> buttons_;
    std::vector<Subscription> clicks_;
};

}  // namespace kalvo::dualPlayerNextGen
