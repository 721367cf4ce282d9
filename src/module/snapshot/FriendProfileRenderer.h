#pragma once

#include "uikit/view/controls/BaseProfileRenderer.h"

namespace kalvo::snapshot {

// A row of the friend picker: the friend's name and level. Its data is a friend list entry (or a
// profile id, or a compact profile); a click on a shown profile raises the bubbling, cancelable
// "addThatFriend" with that profile.
class FriendProfileRenderer : public BaseProfileRendererWithLevel {
public:
    FriendProfileRenderer();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Value& data() const override { return friendData_; }
    void setData(const Value& item) override;
    void openProfile(platform::Event& e) override;

private:
    Value friendData_;
};

}  // namespace kalvo::snapshot
