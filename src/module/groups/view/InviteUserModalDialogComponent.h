#pragma once

#include "module/groups/view/GroupMessageBox.h"

namespace kalvo::groups {

// The group window's information dialog: an icon, one text and an OK button. OK dispatches
// "confirm" (not bubbling); the dialog never closes itself: its owner removes it.
class InviteUserModalDialogComponent : public GroupMessageBox {
public:
    static constexpr const char* CONFIRM = "confirm";

    InviteUserModalDialogComponent();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<platform::Button>& confirmButton() const { return buttons_.front(); }
};

}  // namespace kalvo::groups
