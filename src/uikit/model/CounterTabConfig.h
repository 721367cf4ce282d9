#pragma once

#include "uikit/model/TabConfig.h"

namespace kalvo {

// A tab that shows a count beside its label. The count is bindable: each change dispatches
// "countChanged", so a bar redraws the badge in place and a binding can feed it.
class CounterTabConfig : public TabConfig {
public:
    static constexpr const char* COUNT_CHANGED = "countChanged";

    explicit CounterTabConfig(Text label = Text(""));
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    int32_t count() const { return count_; }
    void setCount(int32_t count);

private:
    int32_t count_ = 0;
};

using CounterTabConfigPtr = std::shared_ptr<CounterTabConfig>;

}  // namespace kalvo
