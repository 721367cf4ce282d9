/*
 * Turns raw pointer, key and text input into events on display objects, and runs the frame cycle.
 * A move, press, release or wheel step first stores the pointer state, then finds its target by
 * hit test, settles the out and over events, and only then sends its own event; a text field acts
 * on the input after the listeners. The focused, hovered, pressed and last clicked objects are
 * held weakly, so they may be gone at any later input. Keys and text go to the focus while it is
 * on this stage, otherwise to the stage itself.
 */
#include "platform/display/Stage.h"

#include <algorithm>

#include "platform/display/FocusEvent.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/display/SpriteDrag.h"
#include "platform/display/TextEvent.h"
#include "platform/display/TextField.h"
#include "platform/value/Runtime.h"

namespace kalvo::platform {

namespace {

// What a search through one container found. With a null target, hitPlain tells a hit on plain
// content from no hit at all, and the caller decides whether the container takes it.
struct Pick {
    std::shared_ptr<InteractiveObject> target;
    bool hitPlain = false;  // a non-interactive child was hit: its container stands for it
};

// Tests what belongs to the container itself, leaving its children to the caller. A sprite with a
// hit area is judged by that area alone; its own drawing then no longer counts.
bool ownHit(const DisplayObjectContainer& c, const Point& g) {
    if (const auto* s = dynamic_cast<const Sprite*>(&c); s && s->hitArea())
        return s->hitArea()->hitTestShapeGlobal(g, true);
    Point local = c.globalToLocal(g);
    return c.hitTestContent(local.x, local.y);
}

Pick pick(const DisplayObjectContainer& c, const Point& g) {
    const auto& kids = c.children();
    // Later children lie on top, so the walk runs backwards and the first hit wins.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        const DisplayObjectPtr& child = *it;
        if (!child->visible() || child->isMask()) continue;
        if (!child->scrollRectContains(g)) continue;
        if (child->mask() && !child->mask()->hitTestShapeGlobal(g, true)) continue;
        auto io = std::dynamic_pointer_cast<InteractiveObject>(child);
        if (!io) {
            // Plain content ends the search here, so siblings below it are covered although no
            // target is known yet.
            if (child->hitTestShapeGlobal(g)) return {nullptr, true};
            continue;
        }
        auto* cont = dynamic_cast<DisplayObjectContainer*>(io.get());
        if (cont && cont->mouseChildren()) {
            Pick p = pick(*cont, g);
            if (p.target) return p;
            // A point on a Shape inside a sprite comes back from the inner call as hitPlain, and
            // the sprite becomes the target. The same happens when only the sprite's own drawing
            // or hit area is hit.
            if ((p.hitPlain || ownHit(*cont, g)) && io->mouseEnabled()) return {io};
            continue;  // not mouse-enabled: the pointer passes through
        }
        // No descent here: a container with mouseChildren off is tested as a whole, so none of its
        // children can become the target.
        bool hit = cont ? (ownHit(*cont, g) || cont->hitTestShapeGlobal(g)) : io->hitTestShapeGlobal(g);
        if (hit && io->mouseEnabled()) return {io};
    }
    return {};
}

// The object and its ancestors, nearest first.
std::vector<std::shared_ptr<InteractiveObject>> chainOf(const std::shared_ptr<InteractiveObject>& o) {
    std::vector<std::shared_ptr<InteractiveObject>> out;
    for (std::shared_ptr<InteractiveObject> p = o; p; p = p->parent()) out.push_back(p);
    return out;
}

bool inChain(const std::vector<std::shared_ptr<InteractiveObject>>& chain, const InteractiveObject* o) {
    return std::any_of(chain.begin(), chain.end(), [o](const auto& p) { return p.get() == o; });
}

}  // namespace

Stage::Stage(int width, int height) : width_(std::max(0, width)), height_(std::max(0, height)) {}

void Stage::resize(int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    dispatchEvent(std::make_shared<Event>(Event::RESIZE));
}

void Stage::setFrameRate(double fps) {
    // NaN is the one value that differs from itself. It is caught first because std::clamp would
    // not bring it into range.
    if (!(fps == fps)) return;  // NaN keeps the rate
    frameRate_ = std::clamp(fps, 0.01, 1000.0);
}

void Stage::setDisplayState(StageDisplayState s) {
    if (s == displayState_) return;
    displayState_ = s;
    dispatchEvent(std::make_shared<Event>(Event::FULLSCREEN, true));
}

void Stage::setFocus(const std::shared_ptr<InteractiveObject>& o) {
    auto old = focus_.lock();
    if (old == o) return;
    // Stored before the events go out, so listeners already see the new focus, and one that sets
    // the same focus again returns at once instead of looping.
    focus_ = o;
    // A composition left behind would stay drawn in the field.
    if (auto* tf = dynamic_cast<TextField*>(old.get())) tf->setComposition(Text(""));
    if (old) {
        auto e = std::make_shared<FocusEvent>(FocusEvent::FOCUS_OUT);
        e->relatedObject = o;
        old->dispatchEvent(e);
    }
    if (o) {
        auto e = std::make_shared<FocusEvent>(FocusEvent::FOCUS_IN);
        e->relatedObject = old;
        o->dispatchEvent(e);
    }
}

// The snapshot owns its objects: one removed by a listener stays alive and still gets the rest of
// this frame's events, while one added during the frame waits for the next tick.
void Stage::tick() {
    // Snapshots: listeners may change the tree while the frame runs.
    std::vector<DisplayObjectPtr> all;
    // Children are pushed in reverse so that they pop in list order, parents first: a stage with
    // children A and B, where A holds C, is visited as stage, A, C, B.
    std::vector<DisplayObjectPtr> stack{std::static_pointer_cast<DisplayObject>(shared_from_this())};
    while (!stack.empty()) {
        DisplayObjectPtr n = std::move(stack.back());
        stack.pop_back();
        if (auto* c = dynamic_cast<DisplayObjectContainer*>(n.get()))
            for (auto it = c->children().rbegin(); it != c->children().rend(); ++it) stack.push_back(*it);
        all.push_back(std::move(n));
    }
    auto broadcast = [&](const char* type) {
        for (const auto& o : all)
            if (o->hasEventListener(type)) o->dispatchEvent(std::make_shared<Event>(type));
    };
    broadcast(Event::ENTER_FRAME);
    for (const auto& o : all)
        if (auto* mc = dynamic_cast<MovieClip*>(o.get())) mc->advanceFrame();
    broadcast(Event::EXIT_FRAME);
    if (invalidated_) {
        // Cleared before the broadcast, so an invalidate() made by a render listener holds for the
        // next tick.
        invalidated_ = false;
        broadcast(Event::RENDER);
    }
    // A dragged item is moved after the pointer event that found it under the pointer: without
    // this, a quick move would leave it "rolled out" while it stands under the pointer again.
    if (pointerIn_) updateOver(hitTarget(mouseX_, mouseY_), modifiers_);
}

PointerShape Stage::pointerShape() const {
    auto over = over_.lock();
    if (auto* tf = dynamic_cast<const TextField*>(over.get())) {
        if (tf->pointerOverLink()) return PointerShape::Hand;
        if (tf->selectable() || tf->type() == TextFieldType::Input) return PointerShape::IBeam;
    }
    // A field that is neither selectable nor for input gets here too, so a label inside a button
    // sprite shows the button's pointer. The nearest ancestor in button mode decides, even when
    // its hand cursor is off.
    for (const DisplayObject* o = over.get(); o; o = o->parentRaw())
        if (const auto* s = dynamic_cast<const Sprite*>(o); s && s->buttonMode())
            return s->useHandCursor() ? PointerShape::Hand : PointerShape::Arrow;
    return PointerShape::Arrow;
}

std::optional<Rectangle> Stage::compositionRect() {
    auto* field = dynamic_cast<TextField*>(keyTarget().get());
    if (!field || field->type() != TextFieldType::Input) return std::nullopt;
    Rectangle caret = field->caretBounds(field->selectionBeginIndex());
    // Keeps the box from having no width; the minimum is in the field's own units, before the
    // transform to the stage.
    caret.width = std::max(caret.width, 1.0);
    return field->concatenatedMatrix().transformRect(caret);
}

std::shared_ptr<InteractiveObject> Stage::hitTarget(double x, double y) {
    Pick p = pick(*this, {x, y});
    if (p.target) return p.target;
    // shared_from_this needs the stage to be owned by a shared_ptr, so it cannot live on the stack
    // while it takes input.
    return std::static_pointer_cast<InteractiveObject>(shared_from_this());
}

void Stage::dispatchMouse(const std::shared_ptr<InteractiveObject>& target, const char* type, InputModifiers m,
                          int delta, const std::shared_ptr<InteractiveObject>& related) {
    // Roll events do not bubble because updateOver sends one to each object concerned; bubbling
    // would reach the ancestors again. The string_view compares the text of the type, not its
    // address.
    bool bubbles = std::string_view(type) != MouseEvent::ROLL_OVER && std::string_view(type) != MouseEvent::ROLL_OUT;
    auto e = std::make_shared<MouseEvent>(type, bubbles);
    Point local = target->globalToLocal({mouseX_, mouseY_});
    e->localX = local.x;
    e->localY = local.y;
    e->stageX = mouseX_;
    e->stageY = mouseY_;
    e->buttonDown = buttonDown_;
    e->ctrlKey = m.ctrl;
    e->altKey = m.alt;
    e->shiftKey = m.shift;
    e->delta = delta;
    e->relatedObject = related;
    target->dispatchEvent(e);
}

void Stage::hoverText(const std::shared_ptr<InteractiveObject>& target) {
    if (auto* tf = dynamic_cast<TextField*>(target.get())) {
        Point local = tf->globalToLocal({mouseX_, mouseY_});
        tf->handleMouseMove(local.x, local.y);
    }
}

// Moving from A to its sibling B under parent P sends mouseOut and rollOut to A, then rollOver and
// mouseOver to B. P is in both chains, so it gets no roll event. Both chains are built before the
// first event, so a listener that changes the tree does not change who is told.
void Stage::updateOver(const std::shared_ptr<InteractiveObject>& target, InputModifiers m) {
    auto old = over_.lock();
    if (old == target) return;
    // Set before any event, so a nested call with the same target returns at once and nothing is
    // sent twice.
    over_ = target;
    if (auto* tf = dynamic_cast<TextField*>(old.get())) tf->handleMouseOut();
    auto oldChain = old ? chainOf(old) : std::vector<std::shared_ptr<InteractiveObject>>{};
    auto newChain = target ? chainOf(target) : std::vector<std::shared_ptr<InteractiveObject>>{};
    if (old) {
        dispatchMouse(old, MouseEvent::MOUSE_OUT, m, 0, target);
        // Left: the old object and its ancestors that do not hold the new one, nearest first.
        for (const auto& o : oldChain) {
            if (inChain(newChain, o.get())) break;
            dispatchMouse(o, MouseEvent::ROLL_OUT, m, 0, target);
        }
    }
    if (target) {
        // Entered: outermost first, down to the new object.
        std::vector<std::shared_ptr<InteractiveObject>> entered;
        for (const auto& o : newChain) {
            if (inChain(oldChain, o.get())) break;
            entered.push_back(o);
        }
        for (auto it = entered.rbegin(); it != entered.rend(); ++it)
            dispatchMouse(*it, MouseEvent::ROLL_OVER, m, 0, old);
        dispatchMouse(target, MouseEvent::MOUSE_OVER, m, 0, old);
    }
}

void Stage::mouseMove(double x, double y, InputModifiers m) {
    mouseX_ = x;
    mouseY_ = y;
    pointerIn_ = true;
    modifiers_ = m;
    // The dragged sprite is where the pointer is before anyone hears of the move.
    if (auto* runtime = Runtime::currentOrNull()) SpriteDrag::of(*runtime).follow(*this);
    // The right and bottom edges are outside: at width 800, x 799 is inside and 800 is not. Coming
    // back with the button held cancels the leave that would follow the release.
    if (x >= 0 && y >= 0 && x < width_ && y < height_) leavePending_ = false;  // back inside
    auto t = hitTarget(x, y);
    updateOver(t, m);
    dispatchMouse(t, MouseEvent::MOUSE_MOVE, m);
    hoverText(t);
    // Dragging across a text field selects, also beyond its edges.
    if (auto pressed = pressed_.lock(); buttonDown_ && pressed)
        if (auto* tf = dynamic_cast<TextField*>(pressed.get())) {
            Point local = tf->globalToLocal({x, y});
            tf->handleMouseDrag(local.x, local.y);
        }
}

void Stage::mouseDown(double x, double y, double timeMs, InputModifiers m) {
    mouseX_ = x;
    mouseY_ = y;
    pointerIn_ = true;
    modifiers_ = m;
    buttonDown_ = true;
    auto t = hitTarget(x, y);
    updateOver(t, m);
    pressed_ = t;
    // A press on something that cannot take focus clears the focus. This comes before the
    // mouseDown event, so its listeners see the new focus.
    setFocus(t->focusable() ? t : nullptr);
    dispatchMouse(t, MouseEvent::MOUSE_DOWN, m);
    hoverText(t);
    // Listeners have run since pressed_ was set. If one of them caused a release or another press,
    // the field must not begin a selection.
    if (auto* tf = dynamic_cast<TextField*>(t.get()); tf && pressed_.lock() == t) {
        Point local = tf->globalToLocal({x, y});
        tf->handleMouseDown(local.x, local.y, m.shift, timeMs);
    }
}

void Stage::mouseUp(double x, double y, double timeMs, InputModifiers m) {
    mouseX_ = x;
    mouseY_ = y;
    pointerIn_ = true;
    modifiers_ = m;
    buttonDown_ = false;
    release(timeMs, m);
    // Delivers the leave that mouseLeave put off, after mouseUp and any click; with buttonDown_
    // now false it runs to its end.
    if (leavePending_) mouseLeave();
}

void Stage::release(double timeMs, InputModifiers m) {
    auto t = hitTarget(mouseX_, mouseY_);
    updateOver(t, m);
    dispatchMouse(t, MouseEvent::MOUSE_UP, m);
    hoverText(t);
    auto pressed = pressed_.lock();
    // Cleared before the click events, so listeners no longer find a press in progress.
    pressed_.reset();
    if (auto* tf = dynamic_cast<TextField*>(pressed.get())) {
        Point local = tf->globalToLocal({mouseX_, mouseY_});
        tf->handleMouseUp(local.x, local.y, pressed == t);
    }
    // A click needs press and release on the same object; a release elsewhere ends here, after the
    // pressed field has been told.
    if (pressed != t) return;
    // Clicks at 1000 and 1400 ms are 400 apart, within the limit, so the second sends doubleClick
    // in place of click. lastClick_ is then empty, and a third at 1600 counts as a first click
    // again.
    if (t->doubleClickEnabled() && lastClick_.lock() == t && timeMs - lastClickMs_ <= kDoubleClickMs) {
        lastClick_.reset();
        dispatchMouse(t, MouseEvent::DOUBLE_CLICK, m);
        return;
    }
    lastClick_ = t;
    lastClickMs_ = timeMs;
    dispatchMouse(t, MouseEvent::CLICK, m);
}

void Stage::mouseWheel(double x, double y, int delta, InputModifiers m) {
    mouseX_ = x;
    mouseY_ = y;
    pointerIn_ = true;
    modifiers_ = m;
    auto t = hitTarget(x, y);
    updateOver(t, m);
    dispatchMouse(t, MouseEvent::MOUSE_WHEEL, m, delta);
    // A text field scrolls a line a wheel step, up for a positive delta.
    if (auto* tf = dynamic_cast<TextField*>(t.get()); tf && tf->mouseWheelEnabled())
        tf->setScrollV(tf->scrollV() - delta);
}

void Stage::mouseLeave() {
    // With the button down only this flag is set, so the hovered object and pointerIn_ stay as
    // they are while a drag goes on outside the window.
    leavePending_ = buttonDown_;
    if (leavePending_) return;
    pointerIn_ = false;
    updateOver(nullptr, {});
    dispatchEvent(std::make_shared<Event>(Event::MOUSE_LEAVE));
}

std::shared_ptr<InteractiveObject> Stage::keyTarget() {
    auto f = focus_.lock();
    // A focus that left the stage no longer takes keys.
    if (f && f->stage() == this) return f;
    return std::static_pointer_cast<InteractiveObject>(shared_from_this());
}

void Stage::keyDown(uint32_t keyCode, uint32_t charCode, InputModifiers m) {
    auto t = keyTarget();
    auto e = std::make_shared<KeyboardEvent>(KeyboardEvent::KEY_DOWN);
    e->keyCode = keyCode;
    e->charCode = charCode;
    e->ctrlKey = m.ctrl;
    e->altKey = m.alt;
    e->shiftKey = m.shift;
    bool go = t->dispatchEvent(e);
    // The field acts after the listeners, and only when dispatchEvent returned true.
    if (auto* tf = dynamic_cast<TextField*>(t.get()); tf && go) tf->handleKeyDown(*e);
}

void Stage::keyUp(uint32_t keyCode, uint32_t charCode, InputModifiers m) {
    auto e = std::make_shared<KeyboardEvent>(KeyboardEvent::KEY_UP);
    e->keyCode = keyCode;
    e->charCode = charCode;
    e->ctrlKey = m.ctrl;
    e->altKey = m.alt;
    e->shiftKey = m.shift;
    keyTarget()->dispatchEvent(e);
}

void Stage::textInput(const Text& text) {
    auto t = keyTarget();
    bool go = t->dispatchEvent(std::make_shared<TextEvent>(TextEvent::TEXT_INPUT, text));
    if (auto* tf = dynamic_cast<TextField*>(t.get()); tf && go) tf->handleTextInput(text);
}

void Stage::composition(const Text& text, int cursor) {
    auto* tf = dynamic_cast<TextField*>(keyTarget().get());
    // Composing text goes straight to the field without an event; a target that is not an input
    // field ignores it.
    if (tf && tf->type() == TextFieldType::Input) tf->setComposition(text, cursor);
}

}  // namespace kalvo::platform
