#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/ui/containers/Canvas.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class IEventsViewHost;
class IBaseProfileInfo;
class ProfileImage;
namespace platform {
class Label;
}

// The organiser of an event: the caption, a small picture and the name as a link. A click
// opens the organiser's profile; it never travels on to the box's containers. The profile comes
// from the profile cache; a late answer counts only while the box still shows that organiser.
class OrganisatorCanvas : public platform::Canvas {
public:
    static constexpr double PICTURE_SIZE = 15;
    static constexpr uint32_t LINK_COLOR = 0x6699EE;
    static constexpr uint32_t HOVER_COLOR = 0xFFFFFF;

    OrganisatorCanvas();
    ~OrganisatorCanvas() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // What the window's owner answers for the view (see IEventsViewHost).
    void setHost(std::shared_ptr<IEventsViewHost> host) { host_ = std::move(host); }

    double organisatorId() const { return organisatorId_; }
    void setOrganisatorId(double id);
    const std::shared_ptr<IBaseProfileInfo>& profileInfo() const { return profileInfo_; }
    void setProfileInfo(std::shared_ptr<IBaseProfileInfo> info);
    bool isInsideList() const { return isInsideList_; }
    void setIsInsideList(bool v);
    bool portrait() const { return portrait_; }
    void setPortrait(bool v);

    const std::shared_ptr<platform::Label>& title() const { return title_; }
    const std::shared_ptr<ProfileImage>& img() const { return img_; }
    const std::shared_ptr<platform::Label>& nickname() const { return nickname_; }
    // What a click on the box does.
    void click(platform::Event& event);
    void readTitle();

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    void lookUp();
    void hover(bool over);

    double organisatorId_ = 0;
    std::shared_ptr<IBaseProfileInfo> profileInfo_;
    bool isInsideList_ = true;
    bool portrait_ = false;
    std::shared_ptr<platform::Label> title_;
    std::shared_ptr<ProfileImage> img_;
    std::shared_ptr<platform::Label> nickname_;
    std::vector<Subscription> listening_;
    bool built_ = false;
    std::shared_ptr<IEventsViewHost> host_;
};

}  // namespace kalvo
