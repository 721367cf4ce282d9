#pragma once

#include "module/groups/view/GroupMessageBox.h"

namespace kalvo::groups {

// The yes-or-no question of the group window, on a black backdrop at 90 %: the text of
// `resource` in the bundle "groups". Confirm dispatches a KalvoVMDataEvent "confirm" whose data
// is {additionalData}; cancel dispatches "cancel". Neither closes the layer: its owner removes it.
class ConfirmWarningLayer : public GroupMessageBox {
public:
    static constexpr const char* CONFIRM = "confirm";
    static constexpr const char* CANCEL = "cancel";

    ConfirmWarningLayer();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Value& additionalData() const { return additionalData_; }
    void setAdditionalData(Value data) { additionalData_ = std::move(data); }

    const std::shared_ptr<platform::Button>& confirmButton() const { return buttons_.at(0); }
    const std::shared_ptr<platform::Button>& cancelButton() const { return buttons_.at(1); }

private:
    Value additionalData_ = Value::null();
};

}  // namespace kalvo::groups
