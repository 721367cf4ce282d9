#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/ListItemRenderer.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class HomeValueComponent;
class IBaseProfileInfo;
class LazyVIPImage;
class ProfileImage;
class UserProfileData;
namespace platform {
class Label;
}

// A row of the friends window's lists: the member it shows (`friendProfileData`, the profile
// cache's record), or nothing for a header. Its look follows `switchSkin`.
class FriendListItemBase : public platform::Canvas {
public:
    static constexpr std::string_view PROPERTY_CHANGE = "propertyChange";

    FriendListItemBase();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Value listData;
    const std::shared_ptr<UserProfileData>& friendProfileData() const { return friendProfileData_; }
    // A real change raises "propertyChange" and re-skins the row.
    void setFriendProfileData(std::shared_ptr<UserProfileData> record);
    virtual void switchSkin() {}
    // The "toolbar" text of a sex ("male", "female", "unknown"); null for anything else.
    static Text translateGender(const Text& sexValue);

private:
    std::shared_ptr<UserProfileData> friendProfileData_;
};

// A member row that lights up under the mouse and shows the member's city, age and sex as its
// tooltip.
class FriendItemBase : public FriendListItemBase {
public:
    static constexpr std::string_view SKIN = "horizontalDarkToBrightGradient1";
    static constexpr std::string_view HOVER_SKIN = "horizontalHoverDarkToBrightGradient1";
    static constexpr std::string_view HEADER_SKIN = "nullBorderSkin";
    static constexpr std::string_view TOOL_TIP_CHANGED = "toolTipChanged";

    FriendItemBase();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void switchSkin() override;
    bool mouseOver() const { return mouseOver_; }
    // "Berlin, 25 years , male": the city and ", " when it has one, the age, " ", "years", " , "
    // and the sex.
    static Text toolTipText(const IBaseProfileInfo& profile);
    void rollOver();
    void rollOut();

private:
    bool mouseOver_ = false;
    std::vector<Subscription> mouse_;
};

// The entry of both lists: picture, VIP badge, name and home value of a member, or the text of a
// header. A click raises "showProfile" with the id and name, a click on the home value
// "openStageView" with the id; both bubble up to the window.
class FriendsItem : public FriendItemBase, public platform::IListItemRenderer {
public:
    static constexpr std::string_view SHOW_PROFILE = "showProfile";
    static constexpr std::string_view OPEN_STAGE_VIEW = "openStageView";
    static constexpr double ROW_HEIGHT = 34;

    FriendsItem();
    ~FriendsItem() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Value& data() const override { return data_; }
    // A compact profile is written into the profile cache and replaced by the cache's record of
    // its member; a record shows that member; anything else is a header shown by its label.
    void setData(const Value& item) override;

    const std::shared_ptr<platform::Label>& textLabel() const { return textLabel_; }
    const std::shared_ptr<HomeValueComponent>& homeValue() const { return homeValue_; }
    void clicked();
    void homeValueClicked();

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    void showMember();

    Value data_;
    Value given_;  // the item last handed over, before the cache's record replaced it
    std::shared_ptr<ProfileImage> image_;
    std::shared_ptr<LazyVIPImage> vip_;
    std::shared_ptr<platform::Label> textLabel_;
    std::shared_ptr<HomeValueComponent> homeValue_;
    std::shared_ptr<platform::Label> header_;
    std::vector<Subscription> clicks_;
    Subscription profileArrival_;
};

}  // namespace kalvo
