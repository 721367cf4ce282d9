/*
 * Builds a fixed table of challenge rewards from a map of ranking categories. rowsOf turns the map
 * into ordered rows of formatted text, and build lays out pictures and labels for them at computed
 * positions. Building waits for the first commitProperties, since the rewards are a public field
 * filled after construction, and it happens once. The rules between columns are drawn separately,
 * on the table's own graphics, whenever the layout runs.
 */
#include "module/groups/view/GroupChallengeRewardBubble.h"

#include <string>
#include <string_view>

#include "module/groups/Groups.texts.h"
#include "module/groups/model/GroupUtils.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceManager.h"
#include "uikit/view/images/GroupArt.h"

namespace kalvo::groups {

namespace {

// The order here is the order of the rows, and each name is also the first half of a category key.
constexpr const char* kLeagues[] = {"MASTER", "DIAMOND", "PLATINUM", "GOLD", "SILVER", "BRONZE", "WOOD"};
constexpr const char* kHeads[] = {"GroupRewardHeadWin", "GroupRewardHeadDraw", "GroupRewardHeadLoss"};

std::shared_ptr<platform::Image> picture(const std::string& name, double w, double h) {
    auto image = std::make_shared<platform::Image>();
    image->setSource(Value(Text(groupArtName(name))));
    image->setScaleContent(true);
    image->setWidth(w);
    image->setHeight(h);
    return image;
}

std::shared_ptr<platform::Label> amount(const Text& text) {
    auto label = std::make_shared<platform::Label>();
    label->setStyleName(Text("blackFont12"));
    label->setStyle(Text("textAlign"), Value(Text("right")));
    label->setText(text);
    return label;
}

}  // namespace

GroupChallengeRewardBubble::GroupChallengeRewardBubble()
    : title_(std::make_shared<platform::Label>()), table_(std::make_shared<platform::Canvas>()) {
    for (const char* side : {"paddingTop", "paddingBottom", "paddingLeft", "paddingRight"})
        setStyle(Text(side), Value(PADDING));
    setStyle(Text("verticalGap"), Value(PADDING));
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    title_->setName(Text("title"));
    title_->setStyleName(Text("blackFont16"));
    title_->setStyle(Text("textAlign"), Value(Text("center")));
    title_->setWidth(TABLE_WIDTH);
    title_->setText(texts::groups::GroupChallengeReward_Title);
    table_->setName(Text("rewardTable"));
    table_->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    table_->setVerticalScrollPolicy(platform::ScrollPolicy::Off);
}

GroupChallengeRewardBubble::~GroupChallengeRewardBubble() = default;

// Walks the known categories instead of the map's own keys, so the order of the map does not
// matter. Rewards that are not an object give no rows, and the table then shows only its head.
std::vector<GroupChallengeRewardBubble::Row> GroupChallengeRewardBubble::rowsOf(const Value& rewards) {
    std::vector<Row> rows;
    auto object = rewards.as<Object>();
    if (!object) return rows;
    const auto amountOf = [](const std::shared_ptr<Object>& entry, const char* key) {
        return GroupUtils::format(entry ? entry->get(key) : Value());
    };
    for (const char* league : kLeagues)
        for (int stars = 3; stars >= 0; --stars) {
            // The keys run from "MASTER_3", "MASTER_2" down to "WOOD_0", 28 at the most.
            const std::string category = std::string(league) + "_" + std::to_string(stars);
            const Value entry = object->get(category);
            // Only an absent category is left out. One that is present but not an object still
            // gets a row, with its amounts formatted from an empty value.
            if (entry.isUndefined()) continue;
            auto e = entry.as<Object>();
            rows.push_back({category, amountOf(e, "WIN"), amountOf(e, "DRAW"), amountOf(e, "LOOSE")});
        }
    return rows;
}

void GroupChallengeRewardBubble::createChildren() {
    VBox::createChildren();
    if (title_->parent()) return;
    addChild(title_);
    addChild(table_);
}

void GroupChallengeRewardBubble::commitProperties() {
    VBox::commitProperties();
    // Later commits find the table built, so rewards changed after the first one are not picked
    // up.
    if (!built_) build();
}

void GroupChallengeRewardBubble::build() {
    built_ = true;
    rows_ = rowsOf(rewardsByRatingCategory);
    while (table_->numChildren() > 0) table_->removeChildAt(0);
    // The head: an empty cell over the pictures, then the three outcomes' pictures.
    for (int c = 0; c < 3; ++c) {
        auto head = picture(kHeads[c], AMOUNT_COLUMN, ROW_HEIGHT);
        // The three heads stand at x 37, 117 and 197, the same steps the amounts below use.
        head->move(PICTURE_COLUMN + c * AMOUNT_COLUMN, 0);
        table_->addChild(head);
    }
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        // The head takes the first 37 px, so row 0 starts at y 37 and row 1 at y 74.
        const double y = ROW_HEIGHT * static_cast<double>(r + 1);
        // The picture depends on the league alone: "GOLD_2" and "GOLD_0" both use "GOLD_small".
        const std::string league = rows_[r].category.substr(0, rows_[r].category.find('_'));
        auto icon = picture(league + "_small", PICTURE_COLUMN, ROW_HEIGHT);
        icon->move(0, y);
        table_->addChild(icon);
        const Text* texts[] = {&rows_[r].win, &rows_[r].draw, &rows_[r].loss};
        for (int c = 0; c < 3; ++c) {
            auto label = amount(*texts[c]);
            // Right-aligned 30 px in from the cell's right edge, 10 px down.
            label->move(PICTURE_COLUMN + c * AMOUNT_COLUMN, y + 10);
            label->setWidth(AMOUNT_COLUMN - 30);
            label->setHeight(ROW_HEIGHT - 10);
            table_->addChild(label);
        }
    }
    table_->setWidth(TABLE_WIDTH);
    // One more row is counted for the head: five categories make 6 times 37, or 222 px.
    table_->setHeight(ROW_HEIGHT * static_cast<double>(rows_.size() + 1));
    // The table's size is known only now, so the bubble has to be measured and laid out again.
    invalidateSize();
    invalidateDisplayList();
}

void GroupChallengeRewardBubble::updateDisplayList(double w, double h) {
    VBox::updateDisplayList(w, h);
    // The rules between the amount columns run over the table's full height.
    auto& g = table_->graphics();
    // Without clearing, each layout pass would add its rules on top of the earlier ones.
    g.clear();
    const double height = table_->height();
    for (int c = 1; c < 3; ++c) {
        g.beginFill(RULE_COLOR);
        // Half the rule's width is taken off to centre it on the column border: the rules start at
        // x 116 and 196 for borders at 117 and 197.
        g.drawRect(PICTURE_COLUMN + c * AMOUNT_COLUMN - RULE_WIDTH / 2, 0, RULE_WIDTH, height);
        g.endFill();
    }
}

}  // namespace kalvo::groups
