#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/util/Subscription.h"

namespace kalvo::platform {

class Runtime;
class SystemManager;

// The layer a pop-up goes to: the application's, the pop-ups' (the usual one), or the one its
// parent is in.
enum class PopUpManagerChildList { Application, PopUp, Parent };

// Places pop-ups (dialogs, menus, drop-downs) above the application in the system manager of
// their parent. A modal pop-up gets a veil under it over the whole screen, drawn in the style
// "modalTransparencyColor" at the opacity "modalTransparency", fading in over
// "modalTransparencyDuration" milliseconds; with "modalTransparencyBlur" above 0 the
// application layer is blurred by that much while it is up. The veil takes every press and
// move, so nothing below the pop-up receives them, follows the screen's size and goes with
// its pop-up. The styles are the pop-up's (the sheet's global ones for a pop-up that is no
// component).
//
// One per runtime, found through the singleton registry (Singleton::POP_UP_MANAGER); a
// replacement derives from this class. Pop-ups and their parents are held weakly: a pop-up
// taken out of its layer by other code loses its veil and record, and a parent dropped from the
// screen is freed.
class PopUpManagerImpl {
public:
    using PopUpFactory = std::function<DisplayObjectPtr()>;

    // Veil styles when the sheet gives none.
    static constexpr uint32_t kDefaultModalTransparencyColor = 0xDDDDDD;
    static constexpr double kDefaultModalTransparency = 0.5;
    static constexpr double kDefaultModalTransparencyBlur = 3;
    static constexpr double kDefaultModalTransparencyDuration = 100;

    explicit PopUpManagerImpl(Runtime& runtime);
    PopUpManagerImpl(const PopUpManagerImpl&) = delete;
    PopUpManagerImpl& operator=(const PopUpManagerImpl&) = delete;
    virtual ~PopUpManagerImpl();

    // The registered implementation of the current runtime.
    static PopUpManagerImpl& getInstance();

    // Shows popUp over parent (null: the top-level system manager). A pop-up shown already is
    // taken off first and shown anew. Throws Error for a null pop-up or without a system manager.
    virtual void addPopUp(const DisplayObjectPtr& popUp, const DisplayObjectPtr& parent, bool modal = false,
                          PopUpManagerChildList childList = PopUpManagerChildList::PopUp);
    // Makes the pop-up with factory and shows it; throws Error when the factory gives none.
    virtual DisplayObjectPtr createPopUp(const DisplayObjectPtr& parent, const PopUpFactory& factory,
                                         bool modal = false,
                                         PopUpManagerChildList childList = PopUpManagerChildList::PopUp);
    // Takes the pop-up and its veil off the screen; anything that is no pop-up is left alone.
    virtual void removePopUp(const DisplayObjectPtr& popUp);
    // Centres the pop-up (a component is validated first, so its size is current) over its
    // parent, or over the screen when the parent is the system manager, gone or off the
    // screen; at whole pixels.
    virtual void centerPopUp(const DisplayObjectPtr& popUp);
    // Moves the pop-up (with its veil) to the top of its layer.
    virtual void bringToFront(const DisplayObjectPtr& popUp);

    bool isPopUp(const DisplayObject* o) const { return find(o) != nullptr; }
    bool isModal(const DisplayObject* o) const;
    // The parent the pop-up was shown over, while it lives.
    DisplayObjectPtr popUpParent(const DisplayObject* popUp) const;
    // The veil of a modal pop-up, or null.
    SpritePtr modalWindow(const DisplayObject* popUp) const;

protected:
    Runtime& runtime() const { return runtime_; }

private:
    struct Record {
        std::weak_ptr<DisplayObject> popUp;
        const DisplayObject* raw = nullptr;
        std::weak_ptr<DisplayObject> parent;
        std::weak_ptr<SystemManager> systemManager;
        SpritePtr veil;
        double blur = 0;
        Subscription removed;
    };

    const Record* find(const DisplayObject* popUp) const;
    SpritePtr makeVeil(SystemManager& sm, const DisplayObject& popUp, double& blur);
    // Takes the record out (before the display list changes, so its own removal is no news).
    void forget(const DisplayObject* popUp, bool takeOffScreen);
    void updateBlur(SystemManager& sm);

    Runtime& runtime_;
    std::vector<Record> records_;  // in the order shown
};

// The framework's calls, forwarded to the registered implementation of the current runtime.
struct PopUpManager {
    static void addPopUp(const DisplayObjectPtr& popUp, const DisplayObjectPtr& parent, bool modal = false,
                         PopUpManagerChildList childList = PopUpManagerChildList::PopUp) {
        PopUpManagerImpl::getInstance().addPopUp(popUp, parent, modal, childList);
    }
    static DisplayObjectPtr createPopUp(const DisplayObjectPtr& parent, const PopUpManagerImpl::PopUpFactory& factory,
                                        bool modal = false,
                                        PopUpManagerChildList childList = PopUpManagerChildList::PopUp) {
        return PopUpManagerImpl::getInstance().createPopUp(parent, factory, modal, childList);
    }
    static void removePopUp(const DisplayObjectPtr& popUp) { PopUpManagerImpl::getInstance().removePopUp(popUp); }
    static void centerPopUp(const DisplayObjectPtr& popUp) { PopUpManagerImpl::getInstance().centerPopUp(popUp); }
    static void bringToFront(const DisplayObjectPtr& popUp) { PopUpManagerImpl::getInstance().bringToFront(popUp); }
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::PopUpManager;
using platform::PopUpManagerChildList;
using platform::PopUpManagerImpl;
}  // namespace kalvo
