#pragma once

#include <memory>

#include "platform/ui/containers/Canvas.h"
#include "platform/ui/tweens/Tween.h"
#include "uikit/view/controls/PatchedText.h"

namespace kalvo {

// A dimmed cover over a game area with one line of status text that slides in from the right
// when the cover is shown and out to the left when it is taken away. The backdrop stays put;
// only the text moves. A removal asked for while the text still slides in waits for it.
class GameStatusOverlayBase : public platform::Canvas {
public:
    static constexpr double TEXT_WIDTH = 400;
    static constexpr double SLIDE_SECONDS = 0.5;

    explicit GameStatusOverlayBase(double width);
    ~GameStatusOverlayBase() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& resourceBundleName() const { return bundle_; }
    void setResourceBundleName(const Text& bundle);
    const Text& resourceName() const { return key_; }
    void setResourceName(const Text& key);

    // Slides the text out and then takes the cover out of its parent.
    void removeFromParent();

    // The left edge of the centred text: (width - 400) / 2, cut towards zero.
    int offset() const { return offset_; }
    double overlayWidth() const { return width_; }
    const PatchedTextPtr& statusText() const { return text_; }
    bool slidingIn() const { return slidingIn_; }
    bool slidingOut() const { return slidingOut_; }

protected:
    void createChildren() override;
    void commitProperties() override;
    void updateDisplayList(double w, double h) override;

private:
    void slideIn();
    void slideInEnded();
    void slideOut();

    double width_;
    int offset_;
    Text bundle_;
    Text key_;
    bool textChanged_ = false;
    bool slideStarted_ = false;
    bool slidingIn_ = false;
    bool removalRequested_ = false;
    bool slidingOut_ = false;
    PatchedTextPtr text_;
    TweenPtr tween_;
};

// The status cover that tells who makes the first move.
class BeginnerIsGameStatusOverlay : public GameStatusOverlayBase {
public:
    explicit BeginnerIsGameStatusOverlay(double width) : GameStatusOverlayBase(width) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void setIsBeginner(bool beginner) { setResourceName(Text(beginner ? "game_playerBegins" : "game_opponentBegins")); }
};

}  // namespace kalvo
