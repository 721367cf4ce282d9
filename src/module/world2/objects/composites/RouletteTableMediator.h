#pragma once

#include <memory>
#include <vector>

#include "module/world2/objects/composites/MouseEventMediator.h"
#include "platform/events/EventDispatcher.h"
#include "platform/util/Subscription.h"

namespace kalvo {

// The roulette table's click: a mouse relay whose click on a table standing in a room opens the
// roulette window for the table's room, with the table's settings (its properties record) and its
// view, whose parts' contents name the betting field. The roulette context keeps the first open.
class RouletteTableMediator : public MouseEventMediator {
public:
    static constexpr const char* ROULETTE_CONTEXT = "com.kalvo.games::Roulette";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void initialize() override;
    void dispose() override;

    // The dispatcher the roulette window reports "rouletteReady" and "roundEnd" to.
    const std::shared_ptr<EventDispatcher>& notifier() const { return notifier_; }

private:
    void open();

    std::shared_ptr<EventDispatcher> notifier_ = std::make_shared<EventDispatcher>();
    std::vector<Subscription> own_;
};

}  // namespace kalvo
