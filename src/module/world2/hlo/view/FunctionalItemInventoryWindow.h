#pragma once

#include <memory>
#include <vector>

#include "platform/util/Subscription.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

class FunctionalItemInventoryProxy;
namespace platform {
class Label;
class VBox;
}  // namespace platform

// The window of the user's inventory items: one line per sku with its count, in sku order,
// following the model's map.
class FunctionalItemInventoryWindow : public KalvoWindow {
public:
    FunctionalItemInventoryWindow();
    ~FunctionalItemInventoryWindow() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void setModel(const std::shared_ptr<FunctionalItemInventoryProxy>& model);
    // The lines shown, "water: 3" say.
    std::vector<Text> lines() const;

protected:
    void createChildren() override;

private:
    void refresh();

    std::weak_ptr<FunctionalItemInventoryProxy> model_;
    Subscription modelChange_;
    std::shared_ptr<platform::VBox> list_;
    std::vector<std::shared_ptr<platform::Label>> labels_;
};

}  // namespace kalvo
