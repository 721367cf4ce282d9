#pragma once

#include <memory>

#include "platform/ui/UIComponent.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ListItemRenderer.h"
#include "platform/util/Subscription.h"
#include "platform/value/Value.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/images/LevelBadges.h"
#include "uikit/view/images/ProfileImage.h"

namespace kalvo {

class IBaseProfileInfo;

// A list row or cell showing a compact profile: the picture, the name in `profileLabel` (plain
// text, never markup), an optional room button and an optional vertical spacer below.
//
// `data` is a profile id (a number), which loads the compact profile through the profile cache,
// or the compact profile itself. A lookup answers through setProfileData or profileDataFault with
// the data it was asked for as key; a row reused meanwhile for other data ignores the answer.
// With enableOpenProfile a click opens the user's profile (openProfile). A click on the room
// button sends "roomButtonClick" (bubbling) for the list's owner to act on.
class BaseProfileRenderer : public platform::UIComponent, public IListItemRenderer {
public:
    static constexpr const char* ROOM_BUTTON_CLICK = "roomButtonClick";
    static constexpr double PICTURE_SIZE = 40;
    static constexpr double GAP = 5;
    static constexpr double SPACER_HEIGHT = 5;
    static constexpr double ROOM_BUTTON_WIDTH = 24;

    BaseProfileRenderer();
    ~BaseProfileRenderer() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Value& data() const override { return data_; }
    void setData(const Value& item) override;
    const std::shared_ptr<IBaseProfileInfo>& profileInfo() const { return profileInfo_; }
    virtual void setProfileInfo(std::shared_ptr<IBaseProfileInfo> info);

    bool showRoomButton() const { return showRoomButton_; }
    void setShowRoomButton(bool v);
    bool showVerticalSpacer() const { return showVerticalSpacer_; }
    void setShowVerticalSpacer(bool v);
    bool enableOpenProfile = false;

    // Opens the user's profile through the kit host; nothing without a profile or a host that opens profiles.
    virtual void openProfile(platform::Event& e);

    // The answer of a profile lookup asked for `key`: shown only while key is still the data.
    void setProfileData(const Value& result, const Value& key);
    // The lookup for `key` failed: a row still showing that key shows no profile.
    void profileDataFault(const Value& fault, const Value& key);

    // The children, made by createChildren.
    const ProfileImagePtr& picture() const { return picture_; }
    const LabelPtr& profileLabel() const { return profileLabel_; }
    const std::shared_ptr<uikit::Button>& roomButton() const { return roomButton_; }
    const std::shared_ptr<UIComponent>& verticalSpacer() const { return verticalSpacer_; }

protected:
    void createChildren() override;
    void commitProperties() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;
    // The left of what follows the name (the room button, the level); w is the row's width.
    virtual double contentRight(double w) const;
    // Asks the profile cache for the user, answering through setProfileData or profileDataFault
    // with the row's data as key (a row may show an entry that names the user).
    void lookUp(uint32_t profileId);
    // Shows what an entry of the member search or an invitee list names, after setData: an
    // invitation its guest, looked up by id; an outside person a stand-in profile with the typed
    // name and no VIP mark. Other entries are left as setData showed them.
    void showNamedEntry(const Value& item);

private:
    // A lookup's answer for the key it was asked with.
    void profileAnswered(const Value& key, const Value& result);
    void profileFailed(const Value& key, const Value& fault);
    void clicked(platform::Event& e);

    Value data_;
    std::shared_ptr<IBaseProfileInfo> profileInfo_;
    bool showRoomButton_ = false;
    bool showVerticalSpacer_ = false;
    bool profileChanged_ = false;
    ProfileImagePtr picture_;
    LabelPtr profileLabel_;
    std::shared_ptr<uikit::Button> roomButton_;
    std::shared_ptr<UIComponent> verticalSpacer_;
    Subscription click_, roomClick_;
};

// A profile row that also shows the user's level on a star, following level changes.
class BaseProfileRendererWithLevel : public BaseProfileRenderer {
public:
    static constexpr double LEVEL_SIZE = 30;

    BaseProfileRendererWithLevel();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void setProfileInfo(std::shared_ptr<IBaseProfileInfo> info) override;
    const std::shared_ptr<LevelStar>& levelStar() const { return levelStar_; }

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;
    double contentRight(double w) const override;

private:
    void profileChanged(platform::Event& e);
    void showLevel();

    std::shared_ptr<LevelStar> levelStar_;
    Subscription levelWatch_;
};

}  // namespace kalvo
