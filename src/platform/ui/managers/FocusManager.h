#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/InteractiveObject.h"
#include "platform/util/Subscription.h"

namespace kalvo::platform {

class Stage;
class SystemManager;

// The keyboard focus of a system manager. Tab moves the focus to the next tab stop and
// Shift+Tab to the previous one, in display order, wrapping around. Tab stops are the visible,
// tab-enabled objects (and input text fields) on the screen, not inside a disabled component
// or under a container whose tabChildren is off.
//
// A modal pop-up takes the keyboard: while it is up, the focus stays inside it and the pop-ups
// added after it (a press on its veil or a focus given elsewhere is taken back), and when it
// goes, the focus it found when it came is given back. Objects are held weakly.
class FocusManager {
public:
    static constexpr uint32_t kTabKey = 9;

    explicit FocusManager(SystemManager& systemManager);
    FocusManager(const FocusManager&) = delete;
    FocusManager& operator=(const FocusManager&) = delete;
    ~FocusManager();

    // The focus manager of the current runtime's top-level system manager; Error without one.
    static FocusManager& getInstance();

    // The stage's focus (null: the stage itself takes the keys).
    InteractiveObject* getFocus() const;
    void setFocus(const std::shared_ptr<InteractiveObject>& o);
    // The tab stop after the focus (before it, backward) among those the keyboard may reach;
    // null when there is none.
    std::shared_ptr<InteractiveObject> getNextFocusManagerComponent(bool backward = false) const;
    // What Tab and Shift+Tab do.
    void moveFocus(bool backward);

    // The pop-up manager reports its pop-ups: a modal one takes the focus into itself (to its
    // first tab stop, or to none) and, when removed, gives back the focus it found; any pop-up
    // does so when the focus leaves the screen with it.
    void popUpAdded(const DisplayObjectPtr& popUp, bool modal);
    void popUpRemoved(const DisplayObject* popUp);

private:
    struct PopUp {
        std::weak_ptr<DisplayObject> popUp;
        const DisplayObject* raw;
        bool modal;
        std::weak_ptr<InteractiveObject> previousFocus;
    };

    Stage* stage() const;
    // The roots the keyboard may reach: the pop-ups from the top modal one on, or the screen.
    std::vector<DisplayObjectPtr> scope() const;
    // Whether a modal pop-up is up.
    bool modalActive() const;
    bool inScope(const DisplayObject* o) const;
    std::vector<std::shared_ptr<InteractiveObject>> tabStops() const;
    void onKeyDown(Event& e);
    void onFocusIn(Event& e);
    void onFocusOut(Event& e);

    SystemManager& sm_;
    std::vector<PopUp> popUps_;  // in the order added
    std::weak_ptr<InteractiveObject> lastInScope_;
    std::vector<Subscription> listeners_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::FocusManager;
}  // namespace kalvo
