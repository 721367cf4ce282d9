#pragma once

#include <memory>

#include "platform/util/Subscription.h"
#include "uikit/view/controls/BaseProfileRenderer.h"

namespace kalvo {

class DeleteButton;

// A guest row: an invitation (its profile id), a profile id, an outside person (shown by name,
// without a VIP mark) or a compact profile, as picture and name. With showRemoveButton a small
// remove button at the right edge asks, bubbling, for the entry to be taken off its list.
class EventUserItemRenderer : public BaseProfileRenderer {
public:
    static constexpr double REMOVE_INSET = 5;

    EventUserItemRenderer();
    ~EventUserItemRenderer() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void setData(const Value& item) override;
    bool showRemoveButton() const { return showRemoveButton_; }
    void setShowRemoveButton(bool v);
    // Made when first shown; null before.
    void openProfile(platform::Event& e) override;
    // What a click on the remove button does.
    void removeClicked(platform::Event& e);

protected:
    void updateDisplayList(double w, double h) override;
    double contentRight(double w) const override;

private:
    bool showRemoveButton_ = false;
    std::shared_ptr<DeleteButton> removeButton_;
    Subscription removeClick_;
};

}  // namespace kalvo
