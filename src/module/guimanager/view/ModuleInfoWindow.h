#pragma once

#include <memory>
#include <vector>

#include "platform/ui/containers/Box.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

// One row of the module list: what the row shows.
struct ModuleInfoRow {
    Text label;
};

// The diagnostic window of the loaded modules: one line per row of its module list, top
// first. Its close button dispatches "close"; whoever shows it takes it off the screen.
class ModuleInfoWindow : public KalvoWindow {
public:
    ModuleInfoWindow();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::vector<ModuleInfoRow>& moduleList() const { return moduleList_; }
    // The lines shown, in order, in the part named "rowBox".
    void setModuleList(std::vector<ModuleInfoRow> rows);

protected:
    void createChildren() override;
    void commitProperties() override;

private:
    std::vector<ModuleInfoRow> moduleList_;
    bool listChanged_ = false;
    std::shared_ptr<platform::VBox> rowBox_;
};

}  // namespace kalvo
