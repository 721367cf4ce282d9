#pragma once

#include <memory>

#include "uikit/KalvoWindow.h"

namespace kalvo {

class HighscoreProxy;

// The rankings window: shows the model of the rankings context and asks its mediator for other
// lists ("updateHighscore") and for a refresh ("refreshCurrentlySelectedHighscore").
class HighscoreWindow : public KalvoWindow {
public:
    static constexpr const char* REFRESH = "refreshCurrentlySelectedHighscore";

    HighscoreWindow();
    ~HighscoreWindow() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<HighscoreProxy>& proxy() const { return proxy_; }
    void setProxy(std::shared_ptr<HighscoreProxy> proxy);

private:
    std::shared_ptr<HighscoreProxy> proxy_;
};

}  // namespace kalvo
