#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/events/EventDispatcher.h"
#include "platform/value/Text.h"

namespace kalvo {

namespace platform {
class ArrayCollection;
}
class ActionBubbleActionDescription;
class VipStatus;

// What an action bubble shows for one row: the user's name and picture, a short text and the
// buttons. Every change of a field is announced as a property change naming the field, so a
// bubble on screen follows it.
class ActionBubbleDescription : public platform::EventDispatcher {
public:
    using Actions = std::vector<std::shared_ptr<ActionBubbleActionDescription>>;

    ActionBubbleDescription();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& name() const { return name_; }
    void setName(Text v) { change("name", name_, std::move(v)); }
    const Text& nameAddition() const { return nameAddition_; }
    void setNameAddition(Text v) { change("nameAddition", nameAddition_, std::move(v)); }
    const Text& text() const { return text_; }
    void setText(Text v) { change("text", text_, std::move(v)); }
    const Actions& actions() const { return actions_; }
    void setActions(Actions v);
    bool isSocialNetworkFriend() const { return isSocialNetworkFriend_; }
    void setIsSocialNetworkFriend(bool v) { change("isSocialNetworkFriend", isSocialNetworkFriend_, v); }
    int32_t level() const { return level_; }
    void setLevel(int32_t v) { change("level", level_, v); }
    int32_t prestige() const { return prestige_; }
    void setPrestige(int32_t v) { change("prestige", prestige_, v); }
    int32_t profileId() const { return profileId_; }
    void setProfileId(int32_t v) { change("profileId", profileId_, v); }
    const Text& roomLinkIsrn() const { return roomLinkIsrn_; }
    void setRoomLinkIsrn(Text v) { change("roomLinkIsrn", roomLinkIsrn_, std::move(v)); }
    // The picture: profile id, picture version and size code, in this order; empty for none.
    const std::vector<Value>& imageParams() const { return imageParams_; }
    void setImageParams(std::vector<Value> v);
    const std::shared_ptr<VipStatus>& vipStatus() const { return vipStatus_; }
    void setVipStatus(std::shared_ptr<VipStatus> v);
    // Buttons shown disabled, matched by identity with the buttons' descriptions.
    const std::shared_ptr<platform::ArrayCollection>& disabledActions() const { return disabledActions_; }

private:
    template <typename T>
    void change(const char* field, T& slot, T value) {
        if (slot == value) return;
        T old = std::move(slot);
        slot = std::move(value);
        announce(field, Value(old), Value(slot));
    }
    void announce(const char* field, Value old, Value now);

    Text name_ = Text("");
    Text nameAddition_ = Text("");
    Text text_ = Text("");
    Actions actions_;
    bool isSocialNetworkFriend_ = false;
    int32_t level_ = -1;
    int32_t prestige_ = -1;
    int32_t profileId_ = 0;
    Text roomLinkIsrn_ = Text("");
    std::vector<Value> imageParams_;
    std::shared_ptr<VipStatus> vipStatus_;
    std::shared_ptr<platform::ArrayCollection> disabledActions_;
};

}  // namespace kalvo
