#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/display/Shape.h"
#include "platform/ui/UIComponent.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class CherryRedSymbol;
class SymbolComponent;

// One reel of the slot machine. rollNow starts it on the next frame: it accelerates by 5 to 30
// pixels a frame, makes numTurns whole turns (never more than two while it has no target, so a
// late reply holds it), runs on to its target, overshoots by 20, settles back by 15 a frame and
// sends "spinComplete" once it rests on the target. Everything is counted in frames; nothing is
// allocated while it turns.
class SlotMachineRow : public platform::UIComponent {
public:
    static constexpr int32_t SYMBOL_HEIGHT = 60;
    static constexpr int32_t MAX_STEP = 30;
    static constexpr int32_t ACCELERATION = 5;
    static constexpr int32_t TURN = 360;
    static constexpr int32_t OVERSHOOT = 20;
    static constexpr int32_t SETTLE_STEP = 15;
    static constexpr double WIDTH = 94;
    static constexpr double HEIGHT = 114;
    static constexpr const char* SPIN_COMPLETE = "spinComplete";

    SlotMachineRow();
    ~SlotMachineRow() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The strip index of a symbol's value (BAR 0 ... BELL 5), -1 for any other.
    static int32_t indexOf(std::string_view symbol);

    int32_t numTurns = 3;
    uint32_t startIndex() const { return startIndex_; }
    // The rest index; a reel at rest moves to it.
    void setStartIndex(uint32_t index);

    void rollNow();
    // The target the reel runs out to; a value outside the six leaves it unchanged.
    void setResult(const std::shared_ptr<CherryRedSymbol>& symbol);
    void setResultIndex(int32_t index);
    // Stops at once at the rest position, without "spinComplete".
    void reset();
    // One frame of movement; the loop's frame tick calls it while the reel moves.
    void step();

    double position() const { return position_; }
    int32_t endIndex() const { return endIndex_; }
    int32_t turns() const { return turns_; }
    int32_t currentStepSize() const { return currentStepSize_; }
    bool isTurning() const { return turning_; }
    bool isSettling() const { return settling_; }
    // How often the stop sound was asked for.
    int32_t stopSoundCount() const { return stopSounds_; }
    const std::shared_ptr<SymbolComponent>& strip() const { return strip_; }

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    void turn();
    void settle();
    void follow();
    void moved();

    uint32_t startIndex_ = 0;
    double position_ = 0;
    int32_t endIndex_ = -1;
    int32_t turns_ = 0;
    int32_t currentStepSize_ = 0;
    bool turning_ = false;
    bool settling_ = false;
    int32_t stopSounds_ = 0;
    std::shared_ptr<SymbolComponent> strip_;
    std::shared_ptr<platform::Shape> overlay_;
    std::shared_ptr<platform::Shape> mask_;
    Subscription frames_;
};

}  // namespace kalvo
