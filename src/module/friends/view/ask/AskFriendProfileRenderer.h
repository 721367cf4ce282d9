#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/ListItemRenderer.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class AskFriendInfo;
class BackgroundContainer;
class CheckBox;
class CooldownClock;
class HelpBuoy;
class ProfileImage;
namespace platform {
class Label;
}

// A tile of the ask-friends window: on a green box for an online friend, a grey one otherwise,
// the check box of the entry's selection (it takes no clicks itself), the picture, the name, and
// for a friend with enough Helps the buoy and its line. A click anywhere toggles the entry and
// raises "friendSelected" (bubbling) with it.
class AskFriendProfileRenderer : public platform::Canvas, public platform::IListItemRenderer {
public:
    static constexpr std::string_view FRIEND_SELECTED = "friendSelected";
    static constexpr std::string_view ONLINE_SKIN = "funkyGreenBox";
    static constexpr std::string_view OFFLINE_SKIN = "funkyGrayBox";
    static constexpr double WIDTH = 180;
    static constexpr double HEIGHT = 64;

    AskFriendProfileRenderer();
    ~AskFriendProfileRenderer() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Value& data() const override { return data_; }
    // Only an ask-friends entry is taken; anything else leaves the shown one in place.
    void setData(const Value& item) override;
    const std::shared_ptr<AskFriendInfo>& entry() const { return entry_; }
    void clicked();

    const std::shared_ptr<BackgroundContainer>& background() const { return background_; }
    const std::shared_ptr<platform::Label>& infoLabel() const { return info_; }

    // "Berlin, 25 years, male": the city and ", " when it has one, the age, " ", "years", ", "
    // and the sex ("unknown" for anything but male and female).
    static Text toolTipText(const AskFriendInfo& entry);

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;
    virtual void show();

    Value data_;
    std::shared_ptr<AskFriendInfo> entry_;
    std::shared_ptr<BackgroundContainer> background_;
    std::shared_ptr<CheckBox> checkBox_;
    std::shared_ptr<ProfileImage> image_;
    std::shared_ptr<platform::Label> name_;
    std::shared_ptr<platform::Label> info_;
    std::shared_ptr<HelpBuoy> buoy_;
    std::vector<Subscription> clicks_;
};

// The tile of a friend in cool-down: no check box, the cool-down line and the clock; it takes
// no mouse input at all, so it can never be selected.
class AskCooldownFriendProfileRenderer : public AskFriendProfileRenderer {
public:
    AskCooldownFriendProfileRenderer();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    const std::shared_ptr<CooldownClock>& clock() const { return clock_; }

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;
    void show() override;

private:
    std::shared_ptr<CooldownClock> clock_;
};

}  // namespace kalvo
