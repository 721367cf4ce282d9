#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/UIComponent.h"
#include "platform/ui/controls/ListItemRenderer.h"
#include "platform/util/Subscription.h"

namespace kalvo {
class GroupLeague;
namespace platform {
class Label;
class Shape;
}  // namespace platform
}  // namespace kalvo

namespace kalvo::groups {

class GroupHighscoreData;
class GroupImageView;

// One row, 50 high, of the league and global group high-score lists: a group with its place,
// change of place, picture, name, members and rating, which opens that group's window when
// clicked; or, for a league, a divider in the league's colour whose parts report the pointer
// ("leagueBarRollOver" with the part, "leagueBarRollOut") so the list can explain the league.
// The row of the shown group stays highlighted.
class GroupHighScoreListRenderer : public platform::UIComponent, public IListItemRenderer {
public:
    static constexpr double ROW_HEIGHT = 50;
    static constexpr const char* NORMAL = "normal";
    static constexpr const char* HOVERED = "hovered";
    static constexpr uint32_t RISEN_COLOR = 0x8DE235;
    static constexpr uint32_t FALLEN_COLOR = 0xFF0000;
    static constexpr uint32_t SAME_COLOR = 0xFFFFFF;
    static constexpr uint32_t HIGHLIGHT_COLOR = 0xFFFFFF;
    static constexpr double HIGHLIGHT_ALPHA = 0.2;

    GroupHighScoreListRenderer();
    ~GroupHighScoreListRenderer() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Value& data() const override { return data_; }
    void setData(const Value& data) override;
    bool portrait() const { return portrait_; }
    void setPortrait(bool v);

    const Text& state() const { return state_; }
    // The league of the divider shown, null for a group row.
    const std::shared_ptr<GroupLeague>& league() const { return league_; }
    // The colour of a league's divider (white for none).
    static uint32_t leagueColor(std::string_view league);

    const std::shared_ptr<platform::Label>& nameLabel() const { return name_; }
    const std::shared_ptr<platform::Sprite>& divider() const { return divider_; }
    // The divider's parts that report the pointer: its two pictures and its label.
    const std::vector<std::shared_ptr<platform::DisplayObject>>& dividerParts() const { return dividerParts_; }

protected:
    void createChildren() override;
    void commitProperties() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    void apply();
    void setState(const char* state);
    void rolledOut();
    void buildDivider();

    Value data_;
    bool dataChanged_ = false;
    bool portrait_ = true;
    Text state_{NORMAL};
    std::shared_ptr<GroupHighscoreData> entry_;
    std::shared_ptr<GroupLeague> league_;
    std::shared_ptr<platform::Shape> highlight_;
    std::shared_ptr<platform::Label> place_, change_, name_, members_, rating_;
    std::shared_ptr<GroupImageView> picture_;
    std::shared_ptr<platform::Sprite> divider_;
    std::shared_ptr<platform::Shape> dividerBand_;
    std::shared_ptr<platform::Label> dividerLabel_;
    std::vector<std::shared_ptr<platform::DisplayObject>> dividerParts_;
    std::vector<Subscription> listening_, dividerListening_;
};

}  // namespace kalvo::groups
