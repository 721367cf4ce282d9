/*
 * Moves properties of objects toward given values, one step per frame. Tweens::to resolves each
 * property name to a getter and a setter and activates the tween; onFrame then advances the active
 * tweens by the loop's timer, drops the finished ones and calls their completion slots last. A
 * tween reads its starting values when its delay is over, not when it is made, and at that moment
 * takes its properties from other started tweens of the same target. The frame callback is held
 * only while there are tweens in the list.
 */
#include "platform/ui/tweens/Tween.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/loop/EventLoop.h"
#include "platform/util/CallSlot.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"

namespace kalvo::platform {

namespace {

using Getter = std::function<double(Object&)>;
using Setter = std::function<void(Object&, double)>;

// An unchecked cast: resolve installs the accessors that use it only after a dynamic_cast has
// shown that the target is a DisplayObject.
DisplayObject& display(Object& o) {
    return static_cast<DisplayObject&>(o);
}

// A colour transform channel of a display object.
void colourChannel(double ColorTransform::*field, Getter& get, Setter& set) {
    get = [field](Object& o) { return display(o).colorTransform().*field; };
    set = [field](Object& o, double v) {
        // The current transform is read again for each write, so several channels tweened together
        // do not undo one another.
        ColorTransform ct = display(o).colorTransform();
        ct.*field = v;
        display(o).setColorTransform(ct);
    };
}

bool displayAccessors(std::string_view name, Getter& get, Setter& set) {
    struct Plain {
        std::string_view name;
        double (DisplayObject::*get)() const;
        void (DisplayObject::*set)(double);
    };
    static const Plain plain[] = {
        {"x", &DisplayObject::x, &DisplayObject::setX},
        {"y", &DisplayObject::y, &DisplayObject::setY},
        {"scaleX", &DisplayObject::scaleX, &DisplayObject::setScaleX},
        {"scaleY", &DisplayObject::scaleY, &DisplayObject::setScaleY},
        {"rotation", &DisplayObject::rotation, &DisplayObject::setRotation},
        {"alpha", &DisplayObject::alpha, &DisplayObject::setAlpha},
        {"width", &DisplayObject::width, &DisplayObject::setWidth},
        {"height", &DisplayObject::height, &DisplayObject::setHeight},
    };
    for (const Plain& p : plain) {
        if (p.name != name) continue;
        get = [g = p.get](Object& o) { return (display(o).*g)(); };
        set = [s = p.set](Object& o, double v) { (display(o).*s)(v); };
        return true;
    }
    if (name == "scale") {
        // The start comes from scaleX alone while both axes are written, so an object with uneven
        // scales becomes even at the first step.
        get = [](Object& o) { return display(o).scaleX(); };
        set = [](Object& o, double v) {
            display(o).setScaleX(v);
            display(o).setScaleY(v);
        };
        return true;
    }
    static const std::pair<std::string_view, double ColorTransform::*> channels[] = {
        {"redMultiplier", &ColorTransform::redMultiplier},   {"greenMultiplier", &ColorTransform::greenMultiplier},
        {"blueMultiplier", &ColorTransform::blueMultiplier}, {"alphaMultiplier", &ColorTransform::alphaMultiplier},
        {"redOffset", &ColorTransform::redOffset},           {"greenOffset", &ColorTransform::greenOffset},
        {"blueOffset", &ColorTransform::blueOffset},         {"alphaOffset", &ColorTransform::alphaOffset},
    };
    for (const auto& [channel, field] : channels) {
        if (channel != name) continue;
        colourChannel(field, get, set);
        return true;
    }
    return false;
}

// The order decides who wins: accessors supplied by the caller, then a declared property that can
// be read and written, then the display accessors, then an existing dynamic member. A name that
// fits none of these throws.
void resolve(Object& target, TweenValue& value) {
    if (value.get && value.set) return;
    const std::string_view name = value.name.view();
    const PropertyInfo* declared = target.classInfo().findProperty(name);
    if (declared && declared->readable() && declared->writable()) {
        // The lambdas capture their own copy of the name, because they outlive the local view.
        value.get = [name = value.name](Object& o) { return toNumber(o.get(name.view())); };
        value.set = [name = value.name](Object& o, double v) { o.set(name, Value(v)); };
        return;
    }
    if (dynamic_cast<DisplayObject*>(&target) && displayAccessors(name, value.get, value.set)) return;
    // Only a member that already exists is accepted, so a misspelt name throws instead of creating
    // a new member.
    if (!declared && target.members().find(name)) {
        value.get = [name = value.name](Object& o) { return toNumber(o.get(name.view())); };
        value.set = [name = value.name](Object& o, double v) { o.set(name, Value(v)); };
        return;
    }
    throw Error(Text("a tween of the unknown property \"" + value.name.str() + "\""));
}

}  // namespace

// --- Tween

Tween::Tween(Key, std::weak_ptr<Tweens*> engine, const std::shared_ptr<Object>& target, double seconds,
             TweenOptions options)
    : engine_(std::move(engine)),
      target_(target),
      targetKey_(target.get()),
      durationMs_(std::max(0.0, seconds) * 1000),
      options_(std::move(options)),
      position_(-std::max(0.0, options_.delay) * 1000) {
    // position_ starts at minus the delay in milliseconds (-500 for half a second), so 0 marks the
    // start of the first run. A repeat of -1 stays, meaning endless; anything lower becomes 0.
    if (!options_.ease) options_.ease = Easing::defaultEase;
    if (options_.repeat < -1) options_.repeat = 0;
}

// The delay is not included: 200 ms with a repeat of 2 gives 600. The repeat is widened to double
// before adding 1, so a large count cannot overflow.
double Tween::totalMs() const {
    if (options_.repeat < 0) return std::numeric_limits<double>::infinity();
    return durationMs_ * (static_cast<double>(options_.repeat) + 1);
}

void Tween::reverse() {
    if (killed_) return;
    reversed_ = !reversed_;
    if (active_) return;
    // Played to one end: it plays again toward the other.
    active_ = true;
    // activate also resets last_, so the time spent idle is not taken as elapsed on the next
    // frame.
    if (auto engine = engine_.lock()) (*engine)->activate(shared_from_this());
}

// Only marks the tween; the next sweep in onFrame or finish takes it out of the list. That lets
// overwrite call this while it walks the list.
void Tween::kill() {
    killed_ = true;
    active_ = false;
}

// Runs once per tween, so a tween that is reversed and played again still returns to the values
// first read here.
void Tween::start(Object& target) {
    started_ = true;
    for (Channel& c : channels_) c.from = c.value.get(target);
    if (auto engine = engine_.lock()) (*engine)->overwrite(*this);
}

// Returns true when the tween has nothing more to do: an end is reached or the target is gone.
// onFrame then tells these cases apart to decide on completion.
bool Tween::advance(int32_t now) {
    const double dt = static_cast<double>(now - last_);
    last_ = now;
    position_ += reversed_ ? -dt : dt;
    auto target = target_.lock();
    if (!target) return true;
    if (!started_) {
        if (reversed_) return true;  // turned back before it began: nothing to undo
        // Still within the delay; the target has not been read or written yet.
        if (position_ < 0) return false;
        start(*target);
    }
    if (!reversed_ && position_ >= totalMs()) {
        // Clamped so that a later reverse starts from the exact end: without it, a frame landing
        // on 610 of 600 ms would add 10 ms to the way back.
        position_ = totalMs();
        renderEnd(*target);
        return true;
    }
    if (reversed_ && position_ <= 0) {
        position_ = 0;
        setAll(*target, 0);
        return true;
    }
    render(*target, position_);
    return false;
}

void Tween::render(Object& target, double position) {
    // Avoids a division by zero. With a zero duration and endless repeats the total is never
    // reached, so this branch runs on each frame.
    if (durationMs_ <= 0) {
        renderEnd(target);
        return;
    }
    // With runs of 200 ms, position 450 is run 2 at share 0.25. Position 250 is run 1, also at
    // 0.25, which a yoyo turns into 0.75 because odd runs go back.
    const double run = std::floor(position / durationMs_);
    double share = (position - run * durationMs_) / durationMs_;
    if (options_.yoyo && std::fmod(run, 2) == 1) share = 1 - share;
    setAll(target, options_.ease(share));
}

void Tween::renderEnd(Object& target) {
    // The last run goes back when a yoyo has an odd number of repeats.
    const bool backwards = options_.yoyo && options_.repeat > 0 && options_.repeat % 2 == 1;
    // The ease is not consulted here, so an ease that misses its end by rounding still lands on
    // the exact value.
    setAll(target, backwards ? 0 : 1);
}

void Tween::setAll(Object& target, double eased) {
    for (const Channel& c : channels_) {
        // The ends are set exactly, never as from + (to - from) * 1.
        const double v = eased == 1 ? c.value.to : (eased == 0 ? c.from : c.from + (c.value.to - c.from) * eased);
        c.value.set(target, v);
    }
}

// --- Tweens

Tweens::Tweens(EventLoop& loop) : loop_(loop), self_(std::make_shared<Tweens*>(this)) {}

Tweens::~Tweens() = default;

Tweens& Tweens::current() {
    return of(Runtime::current());
}

Tweens& Tweens::of(Runtime& runtime) {
    return runtime.lazy<Tweens>([&runtime] { return std::make_shared<Tweens>(EventLoop::of(runtime)); });
}

TweenPtr Tweens::to(const std::shared_ptr<Object>& target, double seconds, std::vector<TweenValue> values,
                    TweenOptions options) {
    if (!target) throw Error(Text("a tween needs a target"));
    // The tween gets only a weak link to self_, which dies with this engine. A tween kept longer
    // finds the link expired, and reverse or start then leaves the engine out.
    auto tween = std::make_shared<Tween>(Tween::Key{}, self_, target, seconds, std::move(options));
    for (TweenValue& v : values) {
        // May throw, and does so before the tween is activated, so a bad name leaves nothing
        // running.
        resolve(*target, v);
        tween->channels_.push_back({std::move(v)});
    }
    activate(tween);
    return tween;
}

void Tweens::activate(const TweenPtr& tween) {
    tween->last_ = loop_.getTimer();
    // An ended tween can still be in the list until the next sweep, so the search prevents a
    // second entry when it is reversed in the meantime.
    if (std::find(tweens_.begin(), tweens_.end(), tween) == tweens_.end()) tweens_.push_back(tween);
    if (frames_.active()) return;
    frames_ = loop_.onFrame(weakly(std::weak_ptr<Tweens*>(self_), [](Tweens** engine) { (*engine)->onFrame(); }));
}

void Tweens::onFrame() {
    const int32_t now = loop_.getTimer();
    // Walks a copy, because setters may run code that adds tweens. Those wait for the next frame,
    // and a tween killed meanwhile is caught by the active_ test.
    const std::vector<TweenPtr> running = tweens_;
    std::vector<TweenPtr> ended;
    for (const TweenPtr& t : running) {
        if (!t->active_) continue;
        if (t->advance(now)) {
            t->active_ = false;
            // Reaching the start in reverse counts as completion too; a kill or a lost target does
            // not.
            if (!t->killed_ && !t->target_.expired()) ended.push_back(t);
        }
    }
    std::erase_if(tweens_, [](const TweenPtr& t) { return !t->active_; });
    if (tweens_.empty()) frames_.reset();
    // Comes after the sweep and the reset, so a completion slot that starts or reverses a tween
    // finds a settled list, and activate can ask for frames again.
    complete(ended);
}

void Tweens::overwrite(const Tween& starting) {
    for (const TweenPtr& other : tweens_) {
        // Tweens that have not started keep their channels; they take over in turn when their own
        // delay ends.
        if (other.get() == &starting || !other->active_ || !other->started_ || other->targetKey_ != starting.targetKey_)
            continue;
        // Only the shared names are taken: if one tween moves x and y and another starts on x, the
        // first goes on with y. Names are compared as text, so scale and scaleX do not displace
        // each other.
        std::erase_if(other->channels_, [&](const Tween::Channel& c) {
            return std::any_of(starting.channels_.begin(), starting.channels_.end(),
                               [&](const Tween::Channel& s) { return s.value.name == c.value.name; });
        });
        if (other->channels_.empty()) other->kill();
    }
}

void Tweens::finish(std::vector<TweenPtr>& ended, const std::function<bool(const Tween&)>& which, bool complete) {
    for (const TweenPtr& t : tweens_) {
        if (!t->active_ || !which(*t)) continue;
        t->active_ = false;
        // Without completion the properties stay at the values they have now, and no slot is
        // called.
        if (!complete) {
            t->killed_ = true;
            continue;
        }
        if (auto target = t->target_.lock()) {
            // A tween still in its delay has no starting values yet; start reads them and also
            // displaces rival tweens, as it would on a frame.
            if (!t->started_) t->start(*target);
            // A reversed tween finishes at its starting values, a forward one where its last run
            // would end.
            if (t->reversed_) {
                t->setAll(*target, 0);
            } else {
                t->renderEnd(*target);
            }
            ended.push_back(t);
        }
    }
    std::erase_if(tweens_, [](const TweenPtr& t) { return !t->active_; });
    if (tweens_.empty()) frames_.reset();
}

void Tweens::complete(const std::vector<TweenPtr>& ended) {
    for (const TweenPtr& t : ended) {
        callSlot(t->options_.onComplete);
    }
}

void Tweens::killTweensOf(const Object* target, bool complete) {
    std::vector<TweenPtr> ended;
    // The target is compared by address and not dereferenced. Null matches nothing, since to
    // refuses a null target.
    finish(
        ended, [target](const Tween& t) { return t.targetKey_ == target; }, complete);
    Tweens::complete(ended);
}

void Tweens::killChildTweensOf(const DisplayObjectContainer& parent, bool complete) {
    // The descendants are gathered in full before any tween is finished, because setters and
    // completion slots may change the tree. The parent itself is not included.
    std::unordered_set<const Object*> below;
    std::vector<const DisplayObjectContainer*> pending{&parent};
    while (!pending.empty()) {
        const DisplayObjectContainer* c = pending.back();
        pending.pop_back();
        for (int i = 0; i < c->numChildren(); ++i) {
            const DisplayObject* child = c->getChildAt(i).get();
            below.insert(child);
            if (auto* inner = dynamic_cast<const DisplayObjectContainer*>(child)) pending.push_back(inner);
        }
    }
    std::vector<TweenPtr> ended;
    finish(
        ended, [&below](const Tween& t) { return below.count(t.targetKey_) != 0; }, complete);
    Tweens::complete(ended);
}

// A tween still waiting out its delay counts as well.
bool Tweens::isTweening(const Object* target) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [target](const TweenPtr& t) { return t->active_ && t->targetKey_ == target; });
}

}  // namespace kalvo::platform
