#pragma once

#include <memory>

#include "platform/display/TextField.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/containers/StagePointer.h"

namespace kalvo::platform {

class MouseEvent;

// The header of a panel: a band in the panel's "headerColors" holding the title text.
class PanelTitleBar : public UIComponent {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void updateDisplayList(double w, double h) override;
};

// A layer above a panel's content and header for decoration: a canvas that draws nothing of
// its own and does not clip.
class ChromeLayer : public Canvas {
public:
    ChromeLayer();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    std::shared_ptr<UIComponent> makeBorderSkin() override;
};

enum class PanelLayout { Vertical, Horizontal, Absolute };

// A container with a header bar carrying a title, its content below the header laid out
// vertically (the default), horizontally or absolutely (with constraints), and a chrome level
// above both. The header is "headerHeight" high when that style is a number, else the title
// text's height plus HEADER_PADDING.
class Panel : public Container {
public:
    static constexpr double HEADER_PADDING = 8;
    static constexpr double TITLE_X = 10;

    Panel();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& title() const { return title_; }
    // A given title ends a declared one; a declared title is looked up again on every change of
    // the runtime's texts.
    void setTitle(const Text& t);
    void setTitle(texts::TextRef<0> t);
    PanelLayout layout() const { return layout_; }
    void setLayout(PanelLayout l);

    // Null before the children exist.
    PanelTitleBar* titleBar() const { return titleBar_.get(); }
    TextField* titleTextField() const { return titleField_.get(); }
    // The chrome level (made with the children).
    Canvas* chrome() const { return chrome_.get(); }

    virtual double getHeaderHeight() const;
    EdgeMetrics borderMetrics() const override;
    void styleChanged(const Text& name) override;

protected:
    void createChildren() override;
    void measure() override;
    ContentSize measureContent() override;
    void layoutContent(double w, double h) override;
    void updateDisplayList(double w, double h) override;
    // Places the header's parts once the panel is laid out; subclasses add theirs.
    virtual void layoutChrome(double w, double h);
    // Puts a title into the header; subclasses with a header of their own show it there too.
    virtual void showTitle(const Text& t);

private:
    void applyTitleFormat();

    Text title_;
    PanelLayout layout_ = PanelLayout::Vertical;
    std::shared_ptr<PanelTitleBar> titleBar_;
    std::shared_ptr<TextField> titleField_;
    std::shared_ptr<ChromeLayer> chrome_;
    // Last: ended before the rest of the panel goes.
    BoundText declaredTitle_;
};

// The button at the right end of a title window's header: a box with a cross.
class TitleWindowCloseButton : public UIComponent {
public:
    static constexpr double SIZE = 16;
    TitleWindowCloseButton();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void measure() override;
    void updateDisplayList(double w, double h) override;
};

// A panel with an optional close button in its header (a click dispatches "close") and, while
// it is shown as a pop-up (isPopUp), a header that drags it: a press on the header, off the
// close button, starts a move that follows the pointer until the button is released.
class TitleWindow : public Panel {
public:
    static constexpr const char* CLOSE = "close";

    TitleWindow();
    ~TitleWindow() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    bool showCloseButton() const { return showCloseButton_; }
    void setShowCloseButton(bool v);
    // Null before the children exist.
    TitleWindowCloseButton* closeButton() const { return closeButton_.get(); }
    bool dragging() const { return dragMove_.active(); }

    // The steps of a move by the header; subclasses refine them.
    virtual void startDragging(MouseEvent& e);
    virtual void stopDragging();

protected:
    void createChildren() override;
    void layoutChrome(double w, double h) override;
    // One pointer move of a running move: the window follows the pointer by its grab offset.
    virtual void dragMove(MouseEvent& e);
    // The grab offset: the pointer less the window's position, in the parent's space.
    double regX() const { return regX_; }
    double regY() const { return regY_; }
    // A stage point in the parent's space.
    Point toParent(double stageX, double stageY) const;

private:
    void onHeaderPress(MouseEvent& e);

    bool showCloseButton_ = false;
    std::shared_ptr<TitleWindowCloseButton> closeButton_;
    double regX_ = NaN, regY_ = NaN;
    StagePointerFollower dragMove_, dragUp_;
};

using TitleWindowPtr = std::shared_ptr<TitleWindow>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::ChromeLayer;
using platform::Panel;
using platform::PanelLayout;
using platform::PanelTitleBar;
using platform::TitleWindow;
using platform::TitleWindowCloseButton;
using platform::TitleWindowPtr;
}  // namespace kalvo
