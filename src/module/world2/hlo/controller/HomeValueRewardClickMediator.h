#pragma once

#include <memory>
#include <string_view>

#include "module/world2/hlo/controller/BaseRewardClickMediator.h"

namespace kalvo {

// Throws the home value of an item just placed in a saved room: a member of the room's context
// that shows one home-value reward over the item, flying to the toolbar's stage-view item when
// touched or 10 s after it jumped out, and then goes. An item whose context is still being made
// throws once it is complete.
class HomeValueRewardClickMediator : public BaseRewardClickMediator {
public:
    static constexpr std::string_view NAME_PREFIX = "HomeValueClickReward";

    explicit HomeValueRewardClickMediator(std::shared_ptr<World2Object> object);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // "HomeValueClickReward" and the identifier made with the mediator, so several can wait at once.
    Text getMediatorName() const override;
    void initialize() override;
    void dispose() override;
    const Text& uid() const { return uid_; }

protected:
    // Straight into the room view, not its bubble layer.
    void addRewardContainer(const RewardContainerPtr& container) override;

private:
    void throwHomeValue();
    void objectCompleted();

    Text uid_;
    Subscription objectComplete_;
};

}  // namespace kalvo
