/*
 * Moves the keyboard focus through the tab stops and keeps it inside a modal pop-up. Listeners on
 * the stage drive it: Tab leads to moveFocus(), while focus changes are checked against scope()
 * and undone when they leave a modal pop-up. The list of pop-ups, in the order added, decides that
 * scope. popUpAdded() and popUpRemoved() maintain the list, save the earlier focus and give it
 * back.
 */
#include "platform/ui/managers/FocusManager.h"

#include <algorithm>

#include "platform/display/FocusEvent.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/managers/SystemManager.h"
#include "platform/value/Error.h"

namespace kalvo::platform {

namespace {

// An input field is a stop even with tabEnabled off; other text fields and objects need it on.
bool isTabStop(const InteractiveObject& o) {
    if (auto* tf = dynamic_cast<const TextField*>(&o)) return tf->type() == TextFieldType::Input || tf->tabEnabled();
    return o.tabEnabled();
}

// Goes depth first with a parent before its children, which gives display order. A hidden node or
// disabled component drops its whole subtree, while tabChildren off drops only the children, so
// the container itself can still be a stop.
void collect(const DisplayObjectPtr& node, std::vector<std::shared_ptr<InteractiveObject>>& out) {
    if (!node->visible()) return;
    if (auto* c = dynamic_cast<UIComponent*>(node.get()); c && !c->enabled()) return;
    auto io = std::dynamic_pointer_cast<InteractiveObject>(node);
    if (io && isTabStop(*io)) out.push_back(io);
    auto* cont = dynamic_cast<DisplayObjectContainer*>(node.get());
    if (!cont || !cont->tabChildren()) return;
    for (const DisplayObjectPtr& child : cont->children()) collect(child, out);
}

bool within(const DisplayObject& root, const DisplayObject* o) {
    if (o == &root) return true;
    auto* cont = dynamic_cast<const DisplayObjectContainer*>(&root);
    return cont && cont->contains(o);
}

}  // namespace

FocusManager::FocusManager(SystemManager& systemManager) : sm_(systemManager) {
    Stage* s = stage();
    if (!s) throw Error(Text("a focus manager needs its system manager on a stage"));
    // Tab in the capture phase, before a focused control acts on it; at the target when the
    // stage itself has the keys.
    listeners_.push_back(s->addEventListener(
        Text(KeyboardEvent::KEY_DOWN), [this](Event& e) { onKeyDown(e); }, true));
    listeners_.push_back(s->addEventListener(Text(KeyboardEvent::KEY_DOWN), [this](Event& e) {
        if (e.eventPhase() == EventPhase::AtTarget) onKeyDown(e);
    }));
    listeners_.push_back(s->addEventListener(Text(FocusEvent::FOCUS_IN), [this](Event& e) { onFocusIn(e); }));
    listeners_.push_back(s->addEventListener(Text(FocusEvent::FOCUS_OUT), [this](Event& e) { onFocusOut(e); }));
}

FocusManager::~FocusManager() = default;

FocusManager& FocusManager::getInstance() {
    SystemManager* sm = SystemManager::topLevel();
    if (!sm) throw Error(Text("there is no system manager for the focus manager"));
    return sm->focusManager();
}

Stage* FocusManager::stage() const {
    return sm_.stage();
}

InteractiveObject* FocusManager::getFocus() const {
    Stage* s = stage();
    return s ? s->focus() : nullptr;
}

void FocusManager::setFocus(const std::shared_ptr<InteractiveObject>& o) {
    if (Stage* s = stage()) s->setFocus(o);
}

// With a plain, a modal and another plain pop-up added in that order, the roots are the second and
// third; the first and the screen below are out of reach.
std::vector<DisplayObjectPtr> FocusManager::scope() const {
    std::vector<DisplayObjectPtr> roots;
    auto top = std::find_if(popUps_.rbegin(), popUps_.rend(), [](const PopUp& p) { return p.modal; });
    if (!modalActive() || top == popUps_.rend()) {
        roots.push_back(std::static_pointer_cast<DisplayObject>(sm_.shared_from_this()));
        return roots;
    }
    // base() of a reverse iterator is one past its element, so base() - 1 is the top modal entry
    // itself.
    for (auto it = top.base() - 1; it != popUps_.end(); ++it)
        if (auto p = it->popUp.lock(); p && p->stage()) roots.push_back(std::move(p));
    return roots;
}

// Pop-ups that were destroyed or are off the stage don't count, even while their entries are still
// in the list.
bool FocusManager::modalActive() const {
    return std::any_of(popUps_.begin(), popUps_.end(), [](const PopUp& p) {
        auto o = p.popUp.lock();
        return p.modal && o && o->stage();
    });
}

bool FocusManager::inScope(const DisplayObject* o) const {
    if (!o) return false;
    auto roots = scope();
    return std::any_of(roots.begin(), roots.end(), [o](const DisplayObjectPtr& r) { return within(*r, o); });
}

std::vector<std::shared_ptr<InteractiveObject>> FocusManager::tabStops() const {
    std::vector<std::shared_ptr<InteractiveObject>> out;
    for (const DisplayObjectPtr& root : scope()) collect(root, out);
    return out;
}

std::shared_ptr<InteractiveObject> FocusManager::getNextFocusManagerComponent(bool backward) const {
    auto stops = tabStops();
    if (stops.empty()) return nullptr;
    InteractiveObject* focus = getFocus();
    auto at = std::find_if(stops.begin(), stops.end(), [focus](const auto& s) { return s.get() == focus; });
    // When the focus is on no stop, going forward starts at the first and going backward at the
    // last.
    if (at == stops.end()) return backward ? stops.back() : stops.front();
    auto i = static_cast<std::size_t>(at - stops.begin());
    std::size_t n = stops.size();
    // Adding n before subtracting keeps the unsigned index from going below zero: with 3 stops,
    // backward from 0 gives (0 + 3 - 1) % 3 = 2, and forward from 2 gives 0.
    return stops[backward ? (i + n - 1) % n : (i + 1) % n];
}

void FocusManager::moveFocus(bool backward) {
    if (auto next = getNextFocusManagerComponent(backward)) setFocus(next);
}

void FocusManager::onKeyDown(Event& e) {
    auto& k = static_cast<KeyboardEvent&>(e);
    // Tab with Ctrl or Alt is left alone; Shift only chooses the direction.
    if (k.keyCode != kTabKey || k.ctrlKey || k.altKey) return;
    // The Tab moves the focus and is not typed into a field.
    k.preventDefault();
    moveFocus(k.shiftKey);
}

void FocusManager::onFocusIn(Event& e) {
    auto* target = e.targetAs<InteractiveObject>();
    if (!target) return;
    if (!modalActive() || inScope(target)) {
        lastInScope_ = std::static_pointer_cast<InteractiveObject>(target->shared_from_this());
        return;
    }
    // Given outside the modal pop-up: back to where it was inside, or to the first tab stop.
    auto back = lastInScope_.lock();
    // The remembered object may date from before the modal pop-up came, or may have left the
    // stage, so it is tested against the present scope.
    if (!back || !back->stage() || !inScope(back.get())) {
        auto stops = tabStops();
        back = stops.empty() ? nullptr : stops.front();
    }
    // Whatever is set here lies in scope, so the focus event it causes is accepted and the
    // correction doesn't repeat.
    setFocus(back);
}

// An expired relatedObject means that nothing else takes the focus; a focus that goes to another
// object is judged in onFocusIn().
void FocusManager::onFocusOut(Event& e) {
    auto& f = static_cast<FocusEvent&>(e);
    auto* target = e.targetAs<InteractiveObject>();
    // Only a modal pop-up holds the focus against a press on nothing that takes it (its veil).
    if (!target || !f.relatedObject.expired() || !modalActive()) return;
    // When a modal pop-up without tab stops clears the focus, the old target outside it is out of
    // scope and is not brought back.
    if (!target->stage() || !inScope(target)) return;
    setFocus(std::static_pointer_cast<InteractiveObject>(target->shared_from_this()));
}

void FocusManager::popUpAdded(const DisplayObjectPtr& popUp, bool modal) {
    if (!popUp) return;
    Stage* s = stage();
    std::weak_ptr<InteractiveObject> previous;
    if (s && s->focus()) previous = std::static_pointer_cast<InteractiveObject>(s->focus()->shared_from_this());
    // The entry goes in before setFocus(), so that onFocusIn() already works with the new scope.
    popUps_.push_back(PopUp{popUp, popUp.get(), modal, previous});
    if (!modal) return;
    std::vector<std::shared_ptr<InteractiveObject>> stops;
    collect(popUp, stops);
    setFocus(stops.empty() ? nullptr : stops.front());
}

void FocusManager::popUpRemoved(const DisplayObject* popUp) {
    // The raw address is only compared, so an entry can be found even when its pop-up is gone.
    auto it = std::find_if(popUps_.begin(), popUps_.end(), [popUp](const PopUp& p) { return p.raw == popUp; });
    if (it == popUps_.end()) return;
    PopUp gone = *it;
    auto above = std::find_if(it + 1, popUps_.end(), [](const PopUp& p) { return p.modal; });
    // Say the first modal pop-up saved a button and the second saved a field inside the first.
    // Once the first is removed and the field is off the stage, the second inherits the button.
    if (gone.modal && above != popUps_.end()) {
        // A modal pop-up above takes over the focus to give back, unless its own lies elsewhere.
        auto prev = above->previousFocus.lock();
        if (!prev || !prev->stage()) above->previousFocus = gone.previousFocus;
    }
    bool wasTop = gone.modal && above == popUps_.end();
    popUps_.erase(it);
    Stage* s = stage();
    if (!s) return;
    InteractiveObject* f = s->focus();
    // A modal pop-up on top gives back the focus it found; another pop-up only when the focus
    // leaves the screen with it.
    if (!wasTop && !(f && f->stage() != s)) return;
    auto back = gone.previousFocus.lock();
    // The saved focus must still be on this stage and, under another modal pop-up, within its
    // scope; otherwise the focus is cleared.
    setFocus(back && back->stage() == s && (!modalActive() || inScope(back.get())) ? back : nullptr);
}

}  // namespace kalvo::platform
