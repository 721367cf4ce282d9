#pragma once

#include <functional>
#include <memory>
#include <unordered_map>

#include "platform/display/DisplayObject.h"
#include "platform/loop/EventLoop.h"
#include "platform/ui/ToolTip.h"

namespace kalvo::platform {

class Runtime;

// Shows the tooltip text of the component under the pointer. One per runtime.
//
// Components report their tooltip (and validation error) text through registerToolTip and
// registerErrorString; the manager then follows the pointer over them. When the pointer
// enters a target, its tip appears after showDelay; with showDelay 0 or less it appears at
// once, inside the same mouse dispatch. A tip is placed below and right of the pointer on
// the top of the stage and kept inside the stage; an error tip stands right of its target.
// A tip goes when the pointer leaves its target, on a press anywhere on the stage, when the
// target's text is cleared, when the target leaves the stage, and after hideDelay (never
// when hideDelay is negative, infinite or NaN). When the pointer moves from one shown tip to
// another target within scrubDelay, the next tip shows at once.
//
// The error text of a target, when set, is shown instead of its tooltip text. The manager
// holds targets weakly and must itself be owned by a shared_ptr (of() and install() do so).
class ToolTipManager : public std::enable_shared_from_this<ToolTipManager> {
public:
    using ToolTipFactory = std::function<std::shared_ptr<ToolTip>()>;

    static constexpr double kDefaultShowDelay = 500;
    static constexpr double kDefaultHideDelay = 10000;
    static constexpr double kDefaultScrubDelay = 100;
    // Where a tip stands from the pointer: clear of an ordinary arrow cursor.
    static constexpr double kPointerOffsetX = 11;
    static constexpr double kPointerOffsetY = 22;
    static constexpr double kErrorTipGap = 4;

    explicit ToolTipManager(EventLoop& loop);
    ToolTipManager(const ToolTipManager&) = delete;
    ToolTipManager& operator=(const ToolTipManager&) = delete;
    virtual ~ToolTipManager();

    // The manager of the current runtime.
    static ToolTipManager& getInstance();
    // The runtime's manager, from the singleton registry: the installed one, or the standard
    // one made on first use.
    static ToolTipManager& of(Runtime& runtime);
    // Registers another implementation before the first use; a second install throws.
    static ToolTipManager& install(Runtime& runtime, std::shared_ptr<ToolTipManager> manager);

    virtual bool enabled() const { return enabled_; }
    // Disabling hides the tip shown and forgets the target.
    virtual void setEnabled(bool v);
    virtual double showDelay() const { return showDelay_; }
    virtual void setShowDelay(double ms) { showDelay_ = ms; }
    virtual double hideDelay() const { return hideDelay_; }
    virtual void setHideDelay(double ms) { hideDelay_ = ms; }
    virtual double scrubDelay() const { return scrubDelay_; }
    virtual void setScrubDelay(double ms) { scrubDelay_ = ms; }
    virtual const ToolTipFactory& toolTipClass() const { return toolTipClass_; }
    // An empty factory restores the standard ToolTip.
    virtual void setToolTipClass(ToolTipFactory factory);

    // The object whose tip is shown or pending, or null.
    virtual DisplayObjectPtr currentTarget() const { return currentTarget_.lock(); }
    // Makes `target` the object under the pointer, as a roll-over would.
    virtual void setCurrentTarget(const DisplayObjectPtr& target);
    virtual ToolTipPtr currentToolTip() const { return currentToolTip_; }

    // The target's tooltip or error text changed: starts or stops following it, and updates,
    // or hides, its tip when it is the current target.
    virtual void registerToolTip(DisplayObject& target, const Text& oldToolTip, const Text& newToolTip);
    virtual void registerErrorString(DisplayObject& target, const Text& oldErrorString, const Text& newErrorString);

    virtual void sizeTip(ToolTip& tip);
    // A tip at (x, y) on the stage of `context`, outside the pointer rules; gives null when the
    // factory gives none. errorTipBorderStyle empty: an ordinary tip.
    virtual ToolTipPtr createToolTip(const Text& text, double x, double y, const Text& errorTipBorderStyle = Text(),
                                     DisplayObject* context = nullptr);
    virtual void destroyToolTip(const ToolTipPtr& tip);

protected:
    // Whether a press on the stage hides the tip.
    virtual bool hidesOnPress() const { return true; }

private:
    struct Registration {
        std::weak_ptr<DisplayObject> target;
        Text toolTip;
        Text errorString;
        Subscription over;
        Subscription out;
        bool hasText() const { return !toolTip.empty() || !errorString.empty(); }
    };

    Registration* registrationOf(const DisplayObject* target);
    Registration& entryFor(DisplayObject& target);
    void update(DisplayObject& target);
    DisplayObjectPtr nearestTarget(DisplayObject* hit);
    void targetChanged(const DisplayObjectPtr& target, bool scrub);
    void showTip();
    void hideTip();
    void positionTip(ToolTip& tip, DisplayObject& target);
    void endScrub() { scrubbing_ = false; }
    Subscription after(double ms, void (ToolTipManager::*fn)());

    EventLoop& loop_;
    bool enabled_ = true;
    double showDelay_ = kDefaultShowDelay;
    double hideDelay_ = kDefaultHideDelay;
    double scrubDelay_ = kDefaultScrubDelay;
    ToolTipFactory toolTipClass_;
    std::unordered_map<const DisplayObject*, Registration> registrations_;
    std::size_t sweepAt_ = 64;  // entries of dead targets are dropped when the table grows
    std::weak_ptr<DisplayObject> currentTarget_;
    ToolTipPtr currentToolTip_;
    bool scrubbing_ = false;
    Subscription showTimer_;
    Subscription hideTimer_;
    Subscription scrubTimer_;
    Subscription pressed_;
    Subscription leftStage_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::ToolTipManager;
}  // namespace kalvo
