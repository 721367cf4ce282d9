#pragma once

#include "platform/text/PangoTextLayout.h"
#include "support/ui/UITestStage.h"

namespace kalvo::platform {

// The UI test stage with the real text measurer, so that text controls measure, wrap,
// truncate and hit-test text as they are drawn.
class ControlsStage : public testing::UITestStage {
public:
    explicit ControlsStage(int width = 400, int height = 300) : UITestStage(width, height) {
        PangoTextLayout::install(runtime());
    }
};

}  // namespace kalvo::platform
