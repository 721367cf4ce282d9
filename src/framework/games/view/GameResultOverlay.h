#pragma once

#include <memory>

#include "platform/ui/containers/Canvas.h"
#include "uikit/view/controls/PatchedText.h"
#include "uikit/view/images/QueuedImage.h"

namespace kalvo {

// A result panel over a game area: the cup (for a won game), a headline and a text, all three
// driven by `gameResult`, a GameResult value, from the "world" texts of the result dialog.
class GameResultOverlay : public platform::Canvas {
public:
    static constexpr double PANEL_WIDTH = 358;
    static constexpr double TOP = 110;
    static constexpr double MIN_PANEL_HEIGHT = 100;

    GameResultOverlay();
    ~GameResultOverlay() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& gameResult() const { return gameResult_; }
    void setGameResult(const Text& result);

    const ResourceImagePtr& wonImage() const { return wonImage_; }
    const std::shared_ptr<platform::Label>& headline() const { return headline_; }
    const PatchedTextPtr& text() const { return text_; }

protected:
    void createChildren() override;
    void commitProperties() override;

private:
    Text gameResult_;
    bool resultChanged_ = false;
    ResourceImagePtr wonImage_;
    std::shared_ptr<platform::Label> headline_;
    PatchedTextPtr text_;
};

}  // namespace kalvo
