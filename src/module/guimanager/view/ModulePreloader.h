#pragma once

#include <memory>
#include <vector>

#include "platform/display/TextField.h"
#include "platform/ui/UIComponent.h"
#include "uikit/view/images/Preloader.h"

namespace kalvo {

// The module loader: a tick wheel over the list of what is loading. Its owner edits `revs`
// and dispatches REVS_CHANGE; the view then shows the list again.
class ModulePreloader : public platform::UIComponent {
public:
    static constexpr const char* REVS_CHANGE = "revsChange";
    static constexpr double WIDTH = 240;
    static constexpr double LINE_HEIGHT = 16;

    ModulePreloader();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    std::vector<Text> revs;
    // The lines shown now (one per text of revs when it last changed).
    const std::vector<std::shared_ptr<platform::TextField>>& lines() const { return lines_; }

protected:
    void createChildren() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    void showRevs();

    std::shared_ptr<Preloader> wheel_;
    std::vector<std::shared_ptr<platform::TextField>> lines_;
};

}  // namespace kalvo
