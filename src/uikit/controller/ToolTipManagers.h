#pragma once

#include <memory>

#include "platform/ui/ToolTip.h"
#include "platform/ui/ToolTipManager.h"

namespace kalvo {

// The tooltip manager of the installed application: every tip asked of it shows nothing.
// Properties read false or 0 and ignore writes. A validation error still reaches its component,
// as an "errorMessage" event carrying the new text, when the component listens for one.
class DisabledToolTipManagerImpl : public ToolTipManager {
public:
    explicit DisabledToolTipManagerImpl(platform::EventLoop& loop) : ToolTipManager(loop) {}

    // The shared instance of the current runtime, made on first use.
    static DisabledToolTipManagerImpl& getInstance();
    // Makes it the runtime's tooltip manager; before the framework's first use.
    static void install(platform::Runtime& runtime);

    bool enabled() const override { return false; }
    void setEnabled(bool) override {}
    double showDelay() const override { return 0; }
    void setShowDelay(double) override {}
    double hideDelay() const override { return 0; }
    void setHideDelay(double) override {}
    double scrubDelay() const override { return 0; }
    void setScrubDelay(double) override {}
    const ToolTipFactory& toolTipClass() const override;
    void setToolTipClass(ToolTipFactory) override {}
    DisplayObjectPtr currentTarget() const override { return nullptr; }
    void setCurrentTarget(const DisplayObjectPtr&) override {}
    ToolTipPtr currentToolTip() const override { return nullptr; }
    void registerToolTip(DisplayObject&, const Text&, const Text&) override {}
    void registerErrorString(DisplayObject& target, const Text& oldErrorString, const Text& newErrorString) override;
    void sizeTip(ToolTip&) override {}
    ToolTipPtr createToolTip(const Text&, double, double, const Text& = Text(), DisplayObject* = nullptr) override {
        return nullptr;
    }
    void destroyToolTip(const ToolTipPtr&) override {}
};

// A tip shown through the forced manager: scaled like a bubble, by the bubble scale of the pop-up
// manager in force (1 where that is not the scaled one).
class MobileToolTip : public ToolTip {
public:
    MobileToolTip();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// The framework's manager with two changes: its tips are MobileToolTip, and a press on the stage
// does not hide the tip shown.
class MobileToolTipManagerImpl : public ToolTipManager {
public:
    explicit MobileToolTipManagerImpl(platform::EventLoop& loop);

protected:
    bool hidesOnPress() const override { return false; }
};

// The few tips that must show where the framework's tips show nothing go through this facade
// over one mobile manager of the current runtime, made on first use. Every call is forwarded
// unchanged; without a manager (none could be made) calls do nothing and reads give none.
class MobileForcedToolTipManager {
public:
    // The facade's manager, or null.
    static MobileToolTipManagerImpl* manager();

    static DisplayObjectPtr currentTarget();
    static void setCurrentTarget(const DisplayObjectPtr& target);
    static ToolTipPtr currentToolTip();
    static bool enabled();
    static void setEnabled(bool v);
    static double hideDelay();
    static void setHideDelay(double ms);
    static double scrubDelay();
    static void setScrubDelay(double ms);
    static double showDelay();
    static void setShowDelay(double ms);
    static void setToolTipClass(ToolTipManager::ToolTipFactory factory);
    static void registerToolTip(DisplayObject& target, const Text& oldToolTip, const Text& newToolTip);
    static void registerErrorString(DisplayObject& target, const Text& oldErrorString, const Text& newErrorString);
    static void sizeTip(ToolTip& tip);
    static ToolTipPtr createToolTip(const Text& text, double x, double y, const Text& errorTipBorderStyle = Text(),
                                    DisplayObject* context = nullptr);
    static void destroyToolTip(const ToolTipPtr& tip);
};

}  // namespace kalvo
