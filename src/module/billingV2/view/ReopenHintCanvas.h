#pragma once

#include <memory>
#include <vector>

#include "platform/ui/containers/Canvas.h"
#include "platform/util/Subscription.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/PatchedText.h"

namespace kalvo::billing {

// The hint shown after a provider page was opened: a box with the "billing" text named by
// openAgainResourceName and a button that fires "reopen", so the page can open the provider page
// once more.
class ReopenHintCanvas : public platform::Canvas {
public:
    static constexpr const char* REOPEN = "reopen";
    static constexpr const char* DEFAULT_RESOURCE = "billing_openedLink";

    ReopenHintCanvas();
    ~ReopenHintCanvas() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& openAgainResourceName() const { return openAgainResourceName_; }
    void setOpenAgainResourceName(const Text& name);

    // Null until the children exist.
    const std::shared_ptr<platform::Canvas>& openAgainCanvas() const { return openAgainCanvas_; }
    const std::shared_ptr<uikit::Button>& payPalOpenAgainButton() const { return openAgainButton_; }

protected:
    void createChildren() override;
    void commitProperties() override;

private:
    Text openAgainResourceName_{DEFAULT_RESOURCE};
    std::shared_ptr<platform::Canvas> openAgainCanvas_;
    std::shared_ptr<PatchedText> hintText_;
    std::shared_ptr<uikit::Button> openAgainButton_;
    std::vector<Subscription> listeners_;
};

using ReopenHintCanvasPtr = std::shared_ptr<ReopenHintCanvas>;

}  // namespace kalvo::billing
