#pragma once

#include <memory>

#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/Label.h"

namespace kalvo::billing {

// The badge on the teaser of the best offer: a star with the "billing" text "bestDeal" on it.
class BestDealTeaser : public platform::Canvas {
public:
    // Where the teaser view places a new badge on its teaser.
    static constexpr double X = 55;
    static constexpr double Y = 50;

    BestDealTeaser();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Null until the children exist.
    const std::shared_ptr<platform::Label>& label() const { return label_; }

protected:
    void createChildren() override;

private:
    std::shared_ptr<platform::Label> label_;
};

}  // namespace kalvo::billing
