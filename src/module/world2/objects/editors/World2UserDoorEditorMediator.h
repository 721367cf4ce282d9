#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/ui/containers/Box.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

class World2Object;

// The owner's choice of where a user door leads: one button per room of the owner's house, the
// door's own room left out. A choice raises "targetSelected", the chosen room id in selected();
// the window's close button raises "close".
class UserDoorTargetDialog : public KalvoWindow {
public:
    static constexpr const char* TARGET_SELECTED = "targetSelected";
    struct Target {
        Text isrn;
        Text name;
    };

    UserDoorTargetDialog();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void setTargets(std::vector<Target> targets);
    const std::vector<Target>& targets() const { return targets_; }
    // The room id chosen last; empty before a choice.
    const Text& selected() const { return selected_; }
    void select(const Text& isrn);
    // The buttons of the rooms, in order; empty before the children exist.
    const std::vector<std::shared_ptr<uikit::Button>>& buttons() const { return buttons_; }

protected:
    void createChildren() override;

private:
    void buildButtons();

    std::vector<Target> targets_;
    Text selected_;
    std::shared_ptr<platform::VBox> list_;
    std::vector<std::shared_ptr<uikit::Button>> buttons_;
    std::vector<Subscription> clicks_;
};

// A member of a user door's context, registered by the user door's form: it fetches the owner's
// house of rooms, shows the choice and writes the chosen room id into the door's `destroom`. It
// takes itself out of the context when the choice closes.
class World2UserDoorEditorMediator : public ControllerMediator {
public:
    static constexpr std::string_view NAME = "World2UserDoorEditorMediator";
    static constexpr std::string_view ROOM_SERVICE = "RoomManagementService";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }
    void initialize() override {}
    void dispose() override;

    const std::shared_ptr<World2Object>& data() const { return data_; }
    void setData(std::shared_ptr<World2Object> door) { data_ = std::move(door); }

    // Asks for the owner's rooms and shows the choice once they are there.
    void displayTargetSelectDialog();
    const std::shared_ptr<UserDoorTargetDialog>& dialog() const { return dialog_; }

private:
    void roomsArrived(const Value& answer);
    void roomsNotFetched();
    void targetSelected();
    // Closes the choice and leaves the context.
    void finish();
    void closeDialog();

    std::shared_ptr<World2Object> data_;
    std::shared_ptr<UserDoorTargetDialog> dialog_;
    std::vector<Subscription> dialogEvents_;
    bool asking_ = false;
};

}  // namespace kalvo
