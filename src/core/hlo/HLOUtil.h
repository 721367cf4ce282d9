#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/world/World.gen.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

// The member "HLOUtil" of "com.kalvo.hlo::HLOUtil": small functions about functional items that
// views of several features share. The attribute maps are descriptors' rewards or products'
// attributes (maps whose members are the attribute names).
class HLOUtil : public ControllerMediator, public IHLOUtil {
public:
    static constexpr std::string_view NAME = "HLOUtil";
    static constexpr std::string_view RANDOM_MARK = "kalvo.rnd";
    static constexpr std::string_view HLO_TAG = "type:hlo";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IHLOUtil::desc}; }
    void initialize() override {}
    void dispose() override {}

    // The seconds a time-driven item runs (inputs 8 or 9 with delta, interval and ceiling), else 0.
    int32_t getDuration(std::shared_ptr<Object> objectProperties) override;
    // The locale text "hloSteps" of "world" with the steps done and the steps in all.
    Text getSteps(std::shared_ptr<Object> objectProperties, int32_t counter) override;
    bool productIsHLO(std::shared_ptr<IProduct> product) override;
    // The countdown "HH:MM:SS h" of seconds counted from start, a client clock value in ms.
    Text formatTime(double start, int32_t seconds) override;
    Text getRewardAmountString(Text reward, bool atLeastOne = false, bool wrapLongRange = false) override;

    // The pure forms the operations use.
    static int32_t duration(const Object* attributes);
    // The two numbers of the steps text: done and in all, each in its shortest decimal form.
    static std::vector<Text> stepCounts(const Object* attributes, int32_t counter);
    static Text countdown(int64_t remainingSeconds);
    static Text rewardAmount(const Text& amount, bool atLeastOne, bool breakLine);
};

}  // namespace kalvo
