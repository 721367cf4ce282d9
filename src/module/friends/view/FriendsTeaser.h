#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/ui/containers/Canvas.h"
#include "platform/util/Subscription.h"

namespace kalvo {

namespace platform {
class Button;
class Label;
}  // namespace platform

// The note above the room list. "noOnlineUsers": nobody else is in the room, with a button to the
// room chooser (it raises "showRoomChooser"); "noFriends": no friends yet, with a button that raises "inviteFriend";
// "noOnlineFriends": no friend online; "none" (or empty): nothing.
class FriendsTeaser : public platform::Canvas {
public:
    static constexpr std::string_view NO_ONLINE_USERS = "noOnlineUsers";
    static constexpr std::string_view NO_FRIENDS = "noFriends";
    static constexpr std::string_view NO_ONLINE_FRIENDS = "noOnlineFriends";
    static constexpr std::string_view INVITE_FRIEND = "inviteFriend";
    static constexpr std::string_view SHOW_ROOM_CHOOSER = "showRoomChooser";

    FriendsTeaser();
    ~FriendsTeaser() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& teaserState() const { return teaserState_; }
    void setTeaserState(const Text& state);

    const std::shared_ptr<platform::Label>& noRoomUserText() const { return noRoomUserText_; }
    const std::shared_ptr<platform::Label>& noFriendsText() const { return noFriendsText_; }
    const std::shared_ptr<platform::Label>& noOnlineFriendsText() const { return noOnlineFriendsText_; }
    void roomChangeClicked();

protected:
    void createChildren() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    // Its texts and buttons in the order they stack.
    std::array<std::shared_ptr<platform::UIComponent>, 5> parts() const;
    Text teaserState_ = Text("none");
    std::shared_ptr<platform::Button> buttonRoomChange_;
    std::shared_ptr<platform::Button> buttonInvite_;
    std::shared_ptr<platform::Label> noRoomUserText_;
    std::shared_ptr<platform::Label> noFriendsText_;
    std::shared_ptr<platform::Label> noOnlineFriendsText_;
    std::vector<Subscription> clicks_;
};

}  // namespace kalvo
