#pragma once

#include <cstdint>
#include <memory>

#include "platform/display/MouseEvent.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/containers/Panel.h"
#include "platform/ui/containers/StagePointer.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/managers/CursorManager.h"
#include "platform/util/Subscription.h"
#include "uikit/view/controls/IBubbleContainer.h"
#include "uikit/view/controls/TruncatingUITextField.h"
#include "uikit/view/images/LazyImage.h"
#include "uikit/view/windows/ILocalModalDialogContainer.h"

namespace kalvo {

class IKalvoLogger;
namespace platform {
class LocalStore;
class SystemManager;
class Tween;
}  // namespace platform
using platform::LocalStore;

// The base of every floating window of the client: a title window with minimise and maximise
// buttons beside the close button, a title icon, a title cut to the header's width, placement
// options that the GUI manager reads, window-local modal dialogs, a bubble layer, mobile
// styling by orientation, and (KalvoWindowPointer.cpp) moving by the header, resizing at every
// edge and corner under a direction cursor, keeping the window on screen and keeping its layout
// in a local store.
//
// A window never adds, minimises or removes itself: it dispatches "close", "minimize" and
// "maximize", and its module asks the GUI manager.
//
// Automation names are the display names of the window and its parts.
class KalvoWindow : public platform::TitleWindow, public IBubbleContainer, public ILocalModalDialogContainer {
public:
    static constexpr const char* MINIMIZE = "minimize";
    static constexpr const char* MAXIMIZE = "maximize";
    static constexpr double ALPHA_ACTIVE = 1;
    static constexpr double ALPHA_MOUSE = 1;
    static constexpr double ALPHA_INACTIVE = 1;
    static constexpr double HEADER_PADDING = 14;
    static constexpr const char* LAYOUT_STORE_PREFIX = "KalvoLayoutSetting_";

    // Direction codes of the pointer handling.
    static constexpr int cursorSizeNone = -1;
    static constexpr int cursorSizeNE = 0;
    static constexpr int cursorSizeN = 1;
    static constexpr int cursorSizeNW = 2;
    static constexpr int cursorSizeW = 3;
    static constexpr int cursorSizeSW = 4;
    static constexpr int cursorSizeS = 5;
    static constexpr int cursorSizeSE = 6;
    static constexpr int cursorSizeE = 7;
    static constexpr int cursorSizeAll = 8;

    // Width of the grab zone at the left, top and bottom edges.
    static constexpr int latitude = 10;
    static constexpr int CURSOR_PRIORITY = 2;
    // Used where a window's own limit reads 0.
    static constexpr double FALLBACK_MIN_WIDTH = 180;
    static constexpr double FALLBACK_MIN_HEIGHT = 220;
    static constexpr double FALLBACK_MAX_WIDTH = 2000;
    static constexpr double FALLBACK_MAX_HEIGHT = 2000;

    // The direction cursors, the kit's 22 x 22 pictures (other views reuse sizeAllCursorSymbol
    // for their own move handles). Fixed: no runtime changes another's cursors.
    static const platform::CursorManager::CursorFactory sizeNSCursorSymbol;
    static const platform::CursorManager::CursorFactory sizeNESWCursorSymbol;
    static const platform::CursorManager::CursorFactory sizeWECursorSymbol;
    static const platform::CursorManager::CursorFactory sizeNWSECursorSymbol;
    static const platform::CursorManager::CursorFactory sizeAllCursorSymbol;

    // The header's parts in one style of the window.
    struct HeaderMetrics {
        const char* minimizeStyle;
        const char* maximizeStyle;
        double buttonWidth, buttonHeight;
        double closeWidth, closeHeight;
        double iconSize;
        double titleHeight;
        double emptyHeaderTextHeight;
    };

    KalvoWindow();
    ~KalvoWindow() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // --- automation
    const Text& automationName() const { return name(); }
    void setAutomationName(const Text& n) { setName(n); }

    // --- options
    bool isMoveable() const { return isMoveable_; }
    virtual void setIsMoveable(bool v);
    bool resizable() const { return resizable_; }
    void setResizable(bool v);
    bool isModalOnPopupFocus() const { return isModalOnPopupFocus_; }
    void setIsModalOnPopupFocus(bool v);
    bool isSticky() const { return isSticky_; }
    void setIsSticky(bool v);
    bool stayOnTop() const { return stayOnTop_; }
    void setStayOnTop(bool v);
    bool isDragOutAllowed = false;
    bool isPersistentLayout = false;
    const Value& windowTitleIcon() const { return windowTitleIcon_; }
    void setWindowTitleIcon(const Value& icon);
    bool showMinimizeButton() const { return showMinimizeButton_; }
    void setShowMinimizeButton(bool v);
    bool showMaximizeButton() const { return showMaximizeButton_; }
    void setShowMaximizeButton(bool v);
    bool useMobileStyle() const { return useMobileStyle_; }
    void setUseMobileStyle(bool v);
    bool portrait() const { return portrait_; }
    virtual void setPortrait(bool v);
    bool usePortraitStyleOnMobile = true;
    // While unset (NaN), each reads as the current width or height.
    double landscapeWidth() const { return std::isnan(landscapeWidth_) ? width() : landscapeWidth_; }
    void setLandscapeWidth(double v) { landscapeWidth_ = v; }
    double landscapeHeight() const { return std::isnan(landscapeHeight_) ? height() : landscapeHeight_; }
    void setLandscapeHeight(double v) { landscapeHeight_ = v; }
    double portraitWidth() const { return std::isnan(portraitWidth_) ? width() : portraitWidth_; }
    void setPortraitWidth(double v) { portraitWidth_ = v; }
    double portraitHeight() const { return std::isnan(portraitHeight_) ? height() : portraitHeight_; }
    void setPortraitHeight(double v) { portraitHeight_ = v; }
    // Width of the grab zone at the right edge.
    uint32_t latitudeRight = 10;
    std::shared_ptr<platform::Tween> closingTween;

    // --- what the GUI manager keeps on the window
    std::shared_ptr<Object> tweenProxy;
    bool centered = false;

    // --- parts (null before the children exist)
    platform::Button* minimizeButton() const { return minimizeButton_.get(); }
    platform::Button* maximizeButton() const { return maximizeButton_.get(); }
    Canvas* bubbleContainer() const { return bubbleContainer_.get(); }
    TruncatingUITextField* titleText() const { return titleText_.get(); }
    LazyQueuedImage* titleIcon() const { return titleIcon_.get(); }
    // Null until the first window-local dialog.
    Canvas* dialogContainer() const { return dialogContainer_.get(); }
    PanelTitleBar* getWindowTitleBar() const { return titleBar(); }
    // Made on first use, placed at the header's height in the chrome level.
    Canvas& additionalChromeContainer();
    // Only replaces the reference: a container so given is not placed by the window.
    void setAdditionalChromeContainer(CanvasPtr c) { additionalChrome_ = std::move(c); }
    Canvas* getAdditionalChromeContainer() const { return additionalChrome_.get(); }

    // Dispatch the event of their button once the children exist, whether it shows or not.
    void close();
    void minimize();
    void maximize();

    // True to be placed on the GUI's video layer instead of the windows layer.
    virtual bool useVideoLayer() const { return false; }
    double getHeaderHeight() const override;
    // The style of the header's parts now: desktop, mobile landscape or mobile portrait.
    const HeaderMetrics& headerMetrics() const;

    // --- bubbles and window-local dialogs; the bubble layer exists once the children do, and
    // before that a bubble has nowhere to go (containerIsVisible is false, so overlays look
    // further up)
    void addBubble(const UIComponentPtr& component) override;
    void removeBubble(const UIComponentPtr& component) override;
    bool containerIsVisible() const override;
    void hideBubbles();
    void unhideBubbles();
    void addWindowLocalModalDialog(const DisplayObjectPtr& dialog,
                                   const Text& styleName = Text(DEFAULT_DIALOG_STYLE)) override;
    void removeWindowLocalModalDialog(const DisplayObjectPtr& dialog) override;

    // --- position: every assignment passes the clamps that keep the window reachable (on a
    // stage, 10 px stay visible horizontally; y is never above 30 unless the window is modal
    // under "popupFocus"). Placing the window directly (UIComponent::move) skips them.
    void setX(double v);
    void setY(double v);

    // --- pointer state
    bool isTitleBar = false;
    int currentCursorID = platform::CursorManager::NO_CURSOR;
    int prevCursor = cursorSizeNone;
    bool isResizing() const { return isResizing_; }
    bool isDragging() const { return isDragging_; }
    int resizeCursor() const { return resizeCursor_; }
    double regX() const { return regX_; }
    double regY() const { return regY_; }

    // --- pointer steps that subclasses may refine
    virtual int getCursorStyle(platform::MouseEvent& e);
    virtual void adjustCursor(platform::MouseEvent& e);
    virtual void clearCursor();
    virtual void startSizing(int direction, double stageX, double stageY);
    virtual void stopSizing();
    virtual void sizeWidth(platform::MouseEvent& e);
    virtual void sizeHeight(platform::MouseEvent& e);
    virtual int sizeTop(platform::MouseEvent& e);
    virtual int sizeLeft(platform::MouseEvent& e);
    void startDragging(platform::MouseEvent& e) override;
    void stopDragging() override;

    // Keeps the window inside its layer after a move or a resize; nothing without a parent.
    void fixPosition();
    // Writes the position and size to the window's store; a failure is logged and the window goes on.
    void storeLayout();

protected:
    void assignMoveable(bool v) { isMoveable_ = v; }
    // The size assigned for an orientation, NaN while unset (the public reads fall back to the
    // current size).
    double assignedWidth(bool forPortrait) const { return forPortrait ? portraitWidth_ : landscapeWidth_; }
    double assignedHeight(bool forPortrait) const { return forPortrait ? portraitHeight_ : landscapeHeight_; }
    void createChildren() override;
    void layoutChrome(double w, double h) override;
    // Also into the header's own title field; only a text that differs from the one shown
    // reaches it.
    void showTitle(const Text& t) override;
    void updateDisplayList(double w, double h) override;
    void dragMove(platform::MouseEvent& e) override;

private:
    class DialogCover : public Canvas {
    protected:
        void drawBackground(double w, double h) override;
    };

    void applyMobileStyleName();
    void layoutTitleText(double x, double width, double height);
    void changeOption(bool& field, bool v, const char* property);
    std::shared_ptr<platform::Button> makeHeaderButton(const char* automationSuffix, const char* eventType);
    void onHeaderButtonClick(platform::Event& e, const platform::Button* button, const char* eventType);
    void dispatchButtonEvent(const platform::DisplayObject* button, const char* type);
    void restack();
    void onDialogChildRemoved();
    void takeOutDialogContainer();

    // KalvoWindowPointer.cpp
    void installPointerHandlers();
    void onHeaderMove(platform::MouseEvent& e);
    void onWindowMove(platform::MouseEvent& e);
    void onPointerOut(platform::MouseEvent& e);
    void onPress(platform::MouseEvent& e);
    void followPointer();
    void onFollowedMove(platform::MouseEvent& e);
    void onFollowedRelease(platform::MouseEvent& e);
    void onStageLeave();
    void resizeStep(platform::MouseEvent& e);
    void endMoveState();
    double limit(double value, double fallback) const;
    void removeCursorOnly();
    std::shared_ptr<LocalStore> openLayoutStore() const;
    void restoreLayout();
    void centreOnStage();

    bool isMoveable_ = true;
    bool resizable_ = true;
    bool isModalOnPopupFocus_ = false;
    bool isSticky_ = false;
    bool stayOnTop_ = false;
    Value windowTitleIcon_;
    bool showMinimizeButton_ = false;
    bool showMaximizeButton_ = false;
    bool useMobileStyle_ = false;
    bool portrait_ = false;
    double landscapeWidth_ = NaN, landscapeHeight_ = NaN, portraitWidth_ = NaN, portraitHeight_ = NaN;

    std::shared_ptr<platform::Button> minimizeButton_, maximizeButton_;
    TruncatingUITextFieldPtr titleText_;
    LazyQueuedImagePtr titleIcon_;
    // What the icon was last given, so a factory it translated is not given again.
    Value titleIconGiven_;
    CanvasPtr bubbleContainer_;
    CanvasPtr dialogContainer_;
    CanvasPtr additionalChrome_;
    std::shared_ptr<IKalvoLogger> logger_;

    bool isResizing_ = false;
    bool isDragging_ = false;
    int resizeCursor_ = cursorSizeNone;
    int downX_ = 0, downY_ = 0;
    int startLeft_ = 0, startTop_ = 0, startWidth_ = 0, startHeight_ = 0;
    double regX_ = NaN, regY_ = NaN;
    platform::StagePointerFollower followMoves_, followReleases_;
    platform::Subscription stageLeave_;
    platform::Subscription rollOver_, rollOut_;
    std::weak_ptr<platform::SystemManager> cursorOwner_;
};

using KalvoWindowPtr = std::shared_ptr<KalvoWindow>;

// A window that keeps its landscape or desktop styling in both orientations: assigning
// portrait does nothing at all.
class StaticKalvoWindow : public KalvoWindow {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void setPortrait(bool) override {}
};

// A window that can be made movable also where windows are otherwise fixed ("popupFocus").
class ExceptionalKalvoWindow : public KalvoWindow {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void setIsMoveable(bool v) override;
};

}  // namespace kalvo
