#pragma once

#include <string_view>

#include "platform/value/Object.h"

namespace kalvo {

// A header row of the friends window's room list: only its label, the key of its text in the
// bundle "friends" and the name of the entry's state that shows it.
class FriendsListHeader : public Object {
public:
    static constexpr std::string_view ONLINE_FRIENDS_IN_ROOM = "onlineFriendsInRoom";
    static constexpr std::string_view ONLINE_USERS_IN_ROOM = "onlineUsersInRoom";

    explicit FriendsListHeader(Text label = Text()) : label(std::move(label)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text label;
};

}  // namespace kalvo
