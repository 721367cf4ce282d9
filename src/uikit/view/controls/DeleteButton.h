#pragma once

#include <memory>

#include "platform/display/Shape.h"
#include "uikit/view/controls/Button.h"

namespace kalvo {

// The small button that removes an entry: the kit's round close button in red with a white
// cross, 16 x 16 (32 x 32 in the reduced mobile interface); a press is an ordinary click.
class DeleteButton : public uikit::CloseButton {
public:
    explicit DeleteButton(bool useMobileSkin = true);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    std::shared_ptr<platform::Shape> cross_;
};

}  // namespace kalvo
