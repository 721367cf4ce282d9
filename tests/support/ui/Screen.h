#pragma once

#include <memory>

#include "platform/ui/UIComponent.h"
#include "platform/ui/managers/SystemManager.h"
#include "support/ui/UITestStage.h"

namespace kalvo::platform {

// A component of a given size that fills it with its "backgroundColor" style.
class Filled : public UIComponent {
public:
    static std::shared_ptr<Filled> make(double w, double h) {
        auto f = std::make_shared<Filled>();
        f->w_ = w;
        f->h_ = h;
        return f;
    }

protected:
    void measure() override {
        setMeasuredWidth(w_);
        setMeasuredHeight(h_);
    }
    void updateDisplayList(double w, double h) override {
        graphics().clear();
        graphics().beginFill(static_cast<uint32_t>(getStyleNumber("backgroundColor", 0)));
        graphics().drawRect(0, 0, w, h);
        graphics().endFill();
    }

private:
    double w_ = 0, h_ = 0;
};

// A UI test stage with a system manager whose application fills the screen.
struct Screen {
    explicit Screen(int w = 400, int h = 300)
        : ui(w, h), sm(SystemManager::create(ui.stagePtr())), app(Filled::make(0, 0)) {
        sm->setApplication(app);
        ui.runFrames(1);
    }

    testing::UITestStage ui;
    SystemManagerPtr sm;
    std::shared_ptr<Filled> app;
};

}  // namespace kalvo::platform
