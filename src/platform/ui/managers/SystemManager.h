#pragma once

#include <memory>

#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/ui/UIComponent.h"

namespace kalvo::platform {

class CursorManager;
class FocusManager;
class Runtime;

// The display root of the user interface on a stage: the screen rectangle and the layers, from
// the bottom: the application, pop-ups, raw children (objects placed outside any layout),
// tooltips, and the cursor on top. The application is given the screen's size, and the screen
// follows the stage's size ("resize" is dispatched here after the layers have followed).
//
// The first system manager made in a runtime is its top-level one, which the managers use when
// an object is not under any system manager.
class SystemManager : public Sprite {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Makes a system manager and puts it on the stage, above what is there already.
    static std::shared_ptr<SystemManager> create(const StagePtr& stage);
    ~SystemManager() override;

    // The current runtime's top-level system manager, or null.
    static SystemManager* topLevel();
    // The system manager above o, else the one on o's stage, else the top-level one (or null).
    static SystemManager* of(const DisplayObject& o);

    // The area the user interface uses: the stage's size, at the origin.
    Rectangle screen() const;

    const UIComponentPtr& application() const { return application_; }
    // Replaces the application in its layer (null removes it).
    void setApplication(UIComponentPtr application);

    const SpritePtr& applicationLayer() const { return applicationLayer_; }
    const SpritePtr& popUpChildren() const { return popUpLayer_; }
    const SpritePtr& rawChildren() const { return rawLayer_; }
    const SpritePtr& toolTipChildren() const { return toolTipLayer_; }
    const SpritePtr& cursorChildren() const { return cursorLayer_; }

    CursorManager& cursorManager() { return *cursorManager_; }
    FocusManager& focusManager() { return *focusManager_; }

    // Where tips go on a stage: its system manager's tooltip layer, or the stage itself.
    static DisplayObjectContainer& toolTipParent(Stage& stage);

    // Moves an object, through the component's own move when it is one.
    static void place(DisplayObject& o, double x, double y);

    // Follows the stage's size now (the stage's "resize" events do this).
    void stageResized();

private:
    struct Token {};

public:
    SystemManager(Token, const StagePtr& stage);

private:
    void sizeApplication();

    std::weak_ptr<Stage> stage_;
    Runtime* runtime_ = nullptr;
    SpritePtr applicationLayer_;
    SpritePtr popUpLayer_;
    SpritePtr rawLayer_;
    SpritePtr toolTipLayer_;
    SpritePtr cursorLayer_;
    UIComponentPtr application_;
    std::unique_ptr<CursorManager> cursorManager_;
    std::unique_ptr<FocusManager> focusManager_;
    double width_ = 0;
    double height_ = 0;
};

using SystemManagerPtr = std::shared_ptr<SystemManager>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::SystemManager;
using platform::SystemManagerPtr;
}  // namespace kalvo
