#pragma once

#include <memory>

#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/ListItemRenderer.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class CheckBox;
class ProfileImage;
class SocialNetworkFriendInfo;
namespace platform {
class Label;
}

// One row of the friend dialog: a check box, the friend's picture and two lines, the name on the
// network and the name in the world; the tooltip gives city, age and sex. The box is ticked for an
// entry that is a friend here already, otherwise while the owning list has the row selected.
class FriendSyncProfileRenderer : public platform::Canvas, public platform::IListItemRenderer {
public:
    FriendSyncProfileRenderer();
    ~FriendSyncProfileRenderer() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Value& data() const override { return data_; }
    void setData(const Value& item) override;
    const std::shared_ptr<SocialNetworkFriendInfo>& socialNetworkFriendInfo() const { return entry_; }
    bool isSelected() const;
    // Fills the row from its entry's compact profile, once it is there.
    void commit();

    const std::shared_ptr<platform::Label>& line1() const { return line1_; }
    const std::shared_ptr<platform::Label>& line2() const { return line2_; }

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    Value data_;
    std::shared_ptr<SocialNetworkFriendInfo> entry_;
    std::shared_ptr<CheckBox> checkBox_;
    std::shared_ptr<ProfileImage> image_;
    std::shared_ptr<platform::Label> line1_, line2_;
};

}  // namespace kalvo
