#pragma once

#include <memory>
#include <vector>

#include "platform/ui/containers/Box.h"

namespace kalvo {

namespace platform {
class Label;
}  // namespace platform

// What a functional item gives, one line per reward entry ("server.reward1", "server.reward2", ...
// up to the first missing one), random ranges written as "low-high". Hidden while it lists none.
class HLORewardsBox : public platform::VBox {
public:
    HLORewardsBox();
    ~HLORewardsBox() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<Object>& rewards() const { return rewards_; }
    void setRewards(std::shared_ptr<Object> rewards);
    // The lines shown.
    std::vector<Text> lines() const;

private:
    std::shared_ptr<Object> rewards_;
    std::vector<std::shared_ptr<platform::Label>> labels_;
};

}  // namespace kalvo
