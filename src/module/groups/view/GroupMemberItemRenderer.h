#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/ui/UIComponent.h"
#include "platform/ui/controls/ListItemRenderer.h"
#include "platform/util/Subscription.h"

namespace kalvo {
class IBaseProfileInfo;
class ProfileImage;
namespace platform {
class Canvas;
class CachedImage;
class Label;
class Sprite;
}  // namespace platform
}  // namespace kalvo

namespace kalvo::groups {

class IGroupsViewHost;
class BadgeDisplay;
class ContributionBar;
class GroupMemberData;

// One 50-pixel row of the member table: picture and name (a click raises "profileClicked"), the
// role, the member's challenge contribution as a bar with the objective's icon, the red "New"
// marker of a member who joined during the challenge, and the separator. A click elsewhere on the
// row raises "itemClicked". Rows are reused: a new member only changes texts, values and
// visibility, and the objective picture is loaded again only when its key changes.
class GroupMemberItemRenderer : public platform::UIComponent, public IListItemRenderer {
public:
    static constexpr double ROW_HEIGHT = 50;
    static constexpr double PICTURE_SIZE = 38;
    static constexpr double ROLE_WIDTH = 156;
    static constexpr double ROLE_FROM_RIGHT = 298;
    static constexpr double BAR_FROM_RIGHT = 121;
    static constexpr double ICON_FROM_RIGHT = 135;
    static constexpr double ICON_WIDTH = 25, ICON_HEIGHT = 20;
    static constexpr uint32_t NEW_COLOR = 0xFF0000;
    static constexpr const char* ITEM_CLICKED = "itemClicked";
    static constexpr const char* PROFILE_CLICKED = "profileClicked";
    static constexpr const char* ROW_BODY = "memberRenderContainer";

    GroupMemberItemRenderer();
    ~GroupMemberItemRenderer() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // What the window's owner answers for the view (see IGroupsViewHost).
    void setHost(std::shared_ptr<IGroupsViewHost> host) { host_ = std::move(host); }

    const Value& data() const override { return dataValue_; }
    void setData(const Value& item) override;
    std::shared_ptr<GroupMemberData> member() const { return data_; }
    double currentOwnContributionProgress() const { return own_; }
    double currentGroupContributionProgress() const { return total_; }
    void dispose();

    // What tests look at.
    const std::shared_ptr<platform::Label>& nameText() const { return name_; }
    const std::shared_ptr<ContributionBar>& bar() const { return bar_; }
    const std::shared_ptr<platform::Sprite>& newMarker() const { return marker_; }
    const std::shared_ptr<platform::CachedImage>& icon() const { return icon_; }
    const std::shared_ptr<BadgeDisplay>& badge() const { return badge_; }
    const std::shared_ptr<platform::Canvas>& rowArea() const { return area_; }
    const std::shared_ptr<ProfileImage>& picture() const { return picture_; }
    const Text& iconKey() const { return iconKey_; }
    // How often the objective picture was set anew.
    int iconLoads() const { return iconLoads_; }
    bool separatorShown() const { return separator_; }
    bool highlighted() const { return over_; }

protected:
    void createChildren() override;
    void commitProperties() override;
    void updateDisplayList(double w, double h) override;

private:
    void listenToParts();
    void lookUpProfile();
    void chooseIcon();
    void raiseProfileClicked();

    Value dataValue_;
    std::shared_ptr<GroupMemberData> data_;
    bool dataChanged_ = false;
    void setOver(bool over);
    void styleName(const char* style);
    bool over_ = false;
    bool separator_ = false;
    double own_ = 0, total_ = 0;
    Text iconKey_;
    int iconLoads_ = 0;
    std::shared_ptr<platform::Canvas> area_;
    std::shared_ptr<ProfileImage> picture_;
    std::shared_ptr<platform::Label> name_;
    std::shared_ptr<platform::Label> role_;
    std::shared_ptr<ContributionBar> bar_;
    std::shared_ptr<platform::Sprite> marker_;
    std::shared_ptr<platform::Label> markerText_;
    std::shared_ptr<platform::Canvas> iconHolder_;
    std::shared_ptr<platform::CachedImage> icon_;
    std::shared_ptr<BadgeDisplay> badge_;
    std::vector<Subscription> listening_;
    std::shared_ptr<IGroupsViewHost> host_;
};

}  // namespace kalvo::groups
