#pragma once

#include <memory>
#include <vector>

#include "platform/ui/containers/Box.h"
#include "platform/util/Subscription.h"
#include "uikit/view/controls/Canvas.h"

namespace kalvo {

class ToolbarItem;

// The small pop-up of toolbar entries that a toolbar item shows above itself in a movable
// pop-up: its items in a vertical group. It closes 250 ms after the pointer has left it (or
// its toolbar item, which calls removeOnTimeout), unless the pointer comes back in time.
class ToolbarItemPopup : public uikit::Canvas {
public:
    static constexpr int CLOSE_DELAY_MS = 250;

    ToolbarItemPopup();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void addToolbarItem(std::shared_ptr<ToolbarItem> item);
    const std::vector<std::shared_ptr<ToolbarItem>>& toolbarItems() const { return items_; }
    const std::shared_ptr<platform::VBox>& buttonBox() const { return buttonBox_; }

    // Takes the movable pop-up that holds this one off the pop-up layer in 250 ms.
    void removeOnTimeout(Event* event = nullptr);
    void clearPopupTimeout(Event* event = nullptr);
    bool closing() const { return timeout_.active(); }

protected:
    void createChildren() override;
    void commitProperties() override;
    void updateDisplayList(double w, double h) override;

private:
    // The column's gap that fits every entry into the pop-up's height (the entries' transparent
    // margins overlap when it is short), so that no entry is scrolled out of reach.
    void fitItems(double h);
    void closeNow();

    std::shared_ptr<platform::VBox> buttonBox_;
    std::vector<std::shared_ptr<ToolbarItem>> items_;
    bool itemsChanged_ = false;
    Subscription timeout_;
    Subscription rollOut_, rollOver_;
};

}  // namespace kalvo
