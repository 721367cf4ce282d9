#pragma once

#include <memory>
#include <vector>

#include "platform/ui/containers/Box.h"
#include "platform/value/Value.h"

namespace kalvo::platform {
class Canvas;
class Label;
}  // namespace kalvo::platform

namespace kalvo::groups {

// The table of a weekly challenge's rewards: under a title, one row per ranking category
// (leagues highest first, stars highest first) with the league's small picture and the group
// coins for a win, a draw and a loss. rewardsByRatingCategory maps a category ("GOLD_2") to
// {WIN, DRAW, LOOSE}; other keys are skipped. It only shows.
class GroupChallengeRewardBubble : public platform::VBox {
public:
    static constexpr double PADDING = 15;
    static constexpr double TABLE_WIDTH = 281;
    static constexpr double PICTURE_COLUMN = 37;
    static constexpr double AMOUNT_COLUMN = 80;
    static constexpr double ROW_HEIGHT = 37;
    static constexpr double RULE_WIDTH = 2;
    static constexpr uint32_t RULE_COLOR = 0x2F3B49;

    struct Row {
        std::string category;
        Text win, draw, loss;
    };

    GroupChallengeRewardBubble();
    ~GroupChallengeRewardBubble() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Set once by the creator before it shows.
    Value rewardsByRatingCategory;

    // The rows the table shows, in order.
    static std::vector<Row> rowsOf(const Value& rewards);
    const std::vector<Row>& rows() const { return rows_; }
    const std::shared_ptr<platform::Label>& title() const { return title_; }

protected:
    void createChildren() override;
    void commitProperties() override;
    void updateDisplayList(double w, double h) override;

private:
    void build();

    std::vector<Row> rows_;
    bool built_ = false;
    std::shared_ptr<platform::Label> title_;
    std::shared_ptr<platform::Canvas> table_;
};

}  // namespace kalvo::groups
