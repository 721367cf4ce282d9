#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/containers/Canvas.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo {
class GroupChallengeObjectiveType;
class IBubble;
class IconToggleButtonBar;
class IPageableData;
namespace platform {
class Button;
class DisplayObject;
class Label;
}  // namespace platform
}  // namespace kalvo

namespace kalvo::groups {

class IGroupsViewHost;
class GroupHighScoreList;
class GroupHighscoreTop3Renderer;

// The league or the global high scores of a group window: the best contributors of the last
// challenge three at a time with paging, and the list of groups; on the league panel a bar of the
// seven leagues picks the list. Hovering a league tab or a divider explains the league's bounds.
class GroupHighScorePanel : public platform::Canvas {
public:
    static constexpr const char* LEAGUES[] = {"MASTER", "DIAMOND", "PLATINUM", "GOLD", "SILVER", "BRONZE", "WOOD"};
    static constexpr std::size_t LEAGUE_COUNT = 7;

    GroupHighScorePanel();
    ~GroupHighScorePanel() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // What the window's owner answers for the view and its parts (see IGroupsViewHost).
    void setHost(std::shared_ptr<IGroupsViewHost> host);

    using LeagueLists = std::map<std::string, std::shared_ptr<platform::ArrayCollection>>;
    const LeagueLists* highscoreDataByLeague() const { return byLeague_ ? &*byLeague_ : nullptr; }
    // Picks the league: the own group's where the window shows the own group, else the first
    // league with groups (MASTER without any).
    void setHighscoreDataByLeague(const LeagueLists& lists);
    const std::shared_ptr<platform::ArrayCollection>& globalHighscoreData() const { return global_; }
    void setGlobalHighscoreData(std::shared_ptr<platform::ArrayCollection> rows);
    void setTopMembersByLeague(std::map<std::string, Value> members);
    void setGlobalTopMembers(Value members);
    std::shared_ptr<GroupChallengeObjectiveType> lastGroupChallengeObjectiveType;
    bool isUserGroup = false;
    Text ownGroupName;
    bool portrait() const { return portrait_; }
    void setPortrait(bool v);

    uint32_t currentLeagueIndex() const { return currentLeague_; }
    void setCurrentLeagueIndex(uint32_t index);
    const std::shared_ptr<IPageableData>& currentTopMembers() const { return currentTopMembers_; }
    // The rank of the member at a position of the current page, dense over every page.
    uint32_t getRank(int position) const;
    Value getTopMember(int position) const;
    // The league tabs, one a league, enabled while its list has groups; none without league lists.
    std::shared_ptr<platform::ArrayCollection> createTabConfig() const;
    Text headlineText() const;
    Text suffix() const;
    // The text of a league's bubble.
    static Text leagueBubbleText(std::string_view league);

    void pageBackward();
    void pageForward();
    // Over a league's tab or divider part, and leaving it.
    void showLeagueBubble(std::string_view league, const std::shared_ptr<platform::DisplayObject>& anchor);
    void removeLeagueBubble();

    const std::shared_ptr<IBubble>& leagueBubble() const { return leagueBubble_; }
    const std::array<std::shared_ptr<GroupHighscoreTop3Renderer>, 3>& topRenderers() const { return top_; }
    const std::shared_ptr<GroupHighScoreList>& list() const { return list_; }
    const std::shared_ptr<IconToggleButtonBar>& toggleButtonBar() const { return toggleButtonBar_; }
    const std::shared_ptr<platform::Label>& headline() const { return headline_; }

protected:
    void createChildren() override;
    void commitProperties() override;
    void updateDisplayList(double w, double h) override;

private:
    void listenToParts();
    void showTopMembers();
    void updatePaging();
    void updateTabs();
    std::shared_ptr<platform::ArrayCollection> leagueList(std::size_t league) const;

    std::optional<LeagueLists> byLeague_;
    std::shared_ptr<platform::ArrayCollection> global_;
    std::map<std::string, Value> topMembersByLeague_;
    Value globalTopMembers_ = Value::null();
    bool portrait_ = false;
    uint32_t currentLeague_ = 0;
    std::shared_ptr<IPageableData> currentTopMembers_;
    bool haveTopMembersChanged_ = false;
    std::shared_ptr<IBubble> leagueBubble_;
    Subscription leagueBubbleListening_;
    Subscription pageListening_;
    std::shared_ptr<platform::Label> headline_, topLabel_, listLabel_;
    std::array<std::shared_ptr<GroupHighscoreTop3Renderer>, 3> top_;
    std::shared_ptr<platform::Button> previous_, next_;
    std::shared_ptr<GroupHighScoreList> list_;
    std::shared_ptr<IconToggleButtonBar> toggleButtonBar_;
    std::vector<Subscription> listening_;
    std::shared_ptr<IGroupsViewHost> host_;
};

}  // namespace kalvo::groups
