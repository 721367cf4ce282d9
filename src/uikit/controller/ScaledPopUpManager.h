#pragma once

#include <memory>
#include <vector>

#include "platform/ui/managers/PopUpManager.h"
#include "platform/ui/managers/SystemManager.h"
#include "platform/util/Subscription.h"

namespace kalvo {

// A pop-up that lays itself out for portrait or landscape.
class IMobileOrientationContainer {
public:
    virtual ~IMobileOrientationContainer() = default;
    virtual bool portrait() const = 0;
    virtual void setPortrait(bool v) = 0;
};

// A pop-up that fills the screen: one side keeps its design size, the other follows the
// screen's aspect, and the whole is scaled to the screen.
class IMobileFullscreenContainer : public virtual IMobileOrientationContainer {
public:
    virtual double fullscreenWidth() const = 0;
    // Gives the container that width at once.
    virtual void setFullscreenWidth(double w) = 0;
    virtual double fullscreenHeight() const = 0;
    virtual void setFullscreenHeight(double h) = 0;
    // The design size for the current orientation.
    virtual double originalWidth() const = 0;
    virtual double originalHeight() const = 0;
    // True: the width keeps its design size and the height follows; false: the reverse.
    virtual bool widthIsFixed() const = 0;
};

// A full-screen pop-up whose fixed side may be at most containerRatio times its free side.
class IMobileFullscreenContainerWithRatio : public virtual IMobileFullscreenContainer {
public:
    // NaN: no limit.
    virtual double containerRatio() const = 0;
};

// A pop-up centred with a shift.
class IOffsetPopup {
public:
    virtual ~IOffsetPopup() = default;
    virtual double xOffset() const = 0;
    virtual double yOffset() const = 0;
};

// A marker: such pop-ups keep their size.
class IDontScale {
public:
    virtual ~IDontScale() = default;
};

// The installed application's pop-up manager: each pop-up is scaled to the device screen when
// it is added (full-screen containers sized and scaled to fill it; others given a base scale,
// a magnification by kind, and shrunk to fit), and centred by the orientation (feature
// "landscape"; in portrait, pop-ups that do not fill the screen sit 96 px from the top).
// A pop-up without a size yet is scaled when its creation completes.
class ScaledPopUpManagerImpl : public PopUpManagerImpl {
public:
    static constexpr double bubbleScale = 1.2;
    static constexpr double actionBubbleLandscapeScale = 1.5;
    static constexpr double actionBubblePortraitScale = 1.25;
    // The magnification of the colour picker's swatch panel (the mini profile's mobile scale).
    static constexpr double swatchPanelScale = 1.5;
    static constexpr double PORTRAIT_TOP = 96;

    // Kinds of pop-up magnified on mobile that the kit itself does not define; the feature
    // that defines such a class names it here.
    enum class PopUpKind { ActionBubble };

    explicit ScaledPopUpManagerImpl(platform::Runtime& runtime);
    ~ScaledPopUpManagerImpl() override;

    // The runtime's registered pop-up manager when it is this one, else null.
    static ScaledPopUpManagerImpl* getInstance();
    // Makes it the runtime's pop-up manager; before the framework's first use.
    static void install(platform::Runtime& runtime);
    // The bubble scale of the pop-up manager in force: bubbleScale with this one, else 1.
    static double bubbleScaleInForce();

    // Framework-internal: the top-level screen owner whose screen the pop-ups are scaled to.
    // Until it is given, the runtime's top-level system manager stands in.
    struct kalvo_internal {
        static void setup(ScaledPopUpManagerImpl& m, const SystemManagerPtr& owner) { m.screenOwner_ = owner; }
    };

    void setPopUpKind(const ClassInfo& cls, PopUpKind kind);

    void addPopUp(const DisplayObjectPtr& popUp, const DisplayObjectPtr& parent, bool modal = false,
                  PopUpManagerChildList childList = PopUpManagerChildList::PopUp) override;
    void centerPopUp(const DisplayObjectPtr& popUp) override;
    // The parent is not used.
    void scalePopup(const DisplayObjectPtr& popUp, const DisplayObjectPtr& parent = nullptr);

    // Whether the pop-up waits for its creation to complete before it is scaled.
    bool isDeferred(const DisplayObject* popUp) const;

private:
    struct Deferred {
        const DisplayObject* raw;
        std::weak_ptr<DisplayObject> popUp;
        bool centerAsked = false;
        Subscription created;
    };
    struct Kind {
        const ClassInfo* cls;
        PopUpKind kind;
    };

    SystemManager* screenOwner() const;
    void defer(const DisplayObjectPtr& popUp);
    void arrange(const DisplayObject* raw);
    double magnification(const DisplayObject& popUp, bool landscape) const;

    std::weak_ptr<SystemManager> screenOwner_;
    std::vector<Deferred> deferred_;
    std::vector<Kind> kinds_;
};

}  // namespace kalvo
