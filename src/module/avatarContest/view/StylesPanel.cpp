/*
 * Runs a carousel in which figures change roles: left_ becomes middle_, middle_ becomes right_ and
 * right_ becomes leaving_. A vote empties the middle and starts the outward movement; an entry
 * inserted at the front of the list then brings the left figure in. While a figure's moving flag
 * is set its tweens decide where it stands, otherwise the layout does. Movement ends compare the
 * figure they were started for with the one now in that role, so an outdated end changes nothing.
 * Rebuilding and removing figures wait for the next commit.
 */
#include "module/avatarContest/view/StylesPanel.h"

#include <utility>

#include "domain/Shared.gen.h"
#include "module/avatarContest/model/AnimationCurve.h"
#include "module/avatarContest/view/AvatarStyleRenderer.h"
#include "module/avatarContest/view/CarouselParts.h"
#include "platform/display/Shape.h"
#include "platform/ui/collections/CollectionEvent.h"
#include "platform/ui/tweens/Tween.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo {

namespace {

// The cast holds because each tween started here targets an AvatarStyleRenderer; another kind of
// target must not use these helpers.
AvatarStyleRenderer& figureOf(Object& o) {
    return static_cast<AvatarStyleRenderer&>(o);
}

// x along the path: y follows from x at every step.
TweenValue xOnPath(double to) {
    return {Text("x"), to, [](Object& o) { return figureOf(o).x(); },
            [](Object& o, double x) { figureOf(o).move(x, AnimationCurve::yOnVotingPath(x)); }};
}

// x alone, y kept.
TweenValue xOnly(double to) {
    return {Text("x"), to, [](Object& o) { return figureOf(o).x(); }, [](Object& o, double x) { figureOf(o).setX(x); }};
}

// The figure's size; with followPath its y is set from the path at every step too.
std::vector<TweenValue> size(double w, double h, bool followPath) {
    return {{Text("width"), w, [](Object& o) { return figureOf(o).width(); },
             [](Object& o, double v) {
                 auto& f = figureOf(o);
                 // Width and height run as two separate values, so each setter passes on the
                 // current value of the other; setting both from one would undo the other's
                 // progress.
                 f.setActualSize(v, f.height());
             }},
            {Text("height"), h, [](Object& o) { return figureOf(o).height(); },
             [followPath](Object& o, double v) {
                 auto& f = figureOf(o);
                 f.setActualSize(f.width(), v);
                 if (followPath) f.setY(AnimationCurve::yOnVotingPath(f.x()));
             }}};
}

}  // namespace

StylesPanel::StylesPanel() {
    setName(Text("stylePanel"));
    layer_ = std::make_shared<platform::UIComponent>();
    layer_->setName(Text("figureLayer"));
    mask_ = std::make_shared<platform::Shape>();
    mask_->setName(Text("figureMask"));
}

// Tweens hold their targets weakly: the figures go with the carousel.
StylesPanel::~StylesPanel() = default;

void StylesPanel::setStyles(std::shared_ptr<platform::ArrayCollection> styles) {
    // The same list again: the carousel goes on following it.
    if (styles == styles_) return;
    // Dropped before the new list is followed, so the former list can no longer send entries into
    // the carousel.
    following_.reset();
    styles_ = std::move(styles);
    if (styles_)
        following_ = platform::collectionEvents(*styles_).addEventListener(
            Text(platform::CollectionEvent::COLLECTION_CHANGE), weakly(this, &StylesPanel::collectionChanged),
            platform::weakOf(this));
    rebuildPending_ = true;
    invalidateProperties();
}

void StylesPanel::collectionChanged(platform::Event& e) {
    auto* change = dynamic_cast<platform::CollectionEvent*>(&e);
    // Position 0 holds the next entry, so only an insertion there moves figures. Taking the voted
    // entry out of the list, for example, changes nothing on screen.
    if (!change || change->kind() != platform::CollectionChangeKind::Add || change->location() != 0) return;
    for (const Value& item : change->items()) addNextStyleToVote(item.as<AvatarContestEntry>());
}

void StylesPanel::createChildren() {
    platform::UIComponent::createChildren();
    addChild(layer_);
    addChild(mask_);
    // The mask cuts figures at the panel's edge. At the measured width of 760 an entering figure
    // starts unseen at x -100 and a leaving one ends unseen at 660 + 200 = 860. The teaser is a
    // child of the panel, not of this layer, and is not cut.
    layer_->setMask(mask_);
}

void StylesPanel::commitProperties() {
    platform::UIComponent::commitProperties();
    if (rebuildPending_) {
        rebuildPending_ = false;
        rebuild();
    }
    // Figures that have finished leaving wait here for the commit; their boxes are closed before
    // they are taken out of the layer.
    for (const auto& figure : stylesToRemove_) {
        figure->hideTryOnBox();
        figure->hideVoteResults();
        takeOut(figure);
    }
    stylesToRemove_.clear();
}

void StylesPanel::measure() {
    setMeasuredWidth(WIDTH);
    setMeasuredHeight(HEIGHT);
}

std::shared_ptr<AvatarStyleRenderer> StylesPanel::makeFigure(const std::shared_ptr<AvatarContestEntry>& entry) {
    if (!entry) return nullptr;
    auto figure = std::make_shared<AvatarStyleRenderer>();
    figure->setStyle(entry);
    // New figures start at the middle size; the layout or place() gives them the size of their
    // role.
    figure->setActualSize(MIDDLE.width, MIDDLE.height);
    return figure;
}

void StylesPanel::place(AvatarStyleRenderer& figure, const Place& p) {
    figure.setActualSize(p.width, p.height);
    figure.move(p.x, p.y);
}

void StylesPanel::addFigure(const std::shared_ptr<AvatarStyleRenderer>& figure) {
    // A figure already in the layer is not added again and so keeps its depth among the others.
    if (figure && figure->parent().get() != layer_.get()) layer_->addChild(figure);
}

void StylesPanel::takeOut(const std::shared_ptr<AvatarStyleRenderer>& figure) {
    if (figure && figure->parent().get() == layer_.get()) layer_->removeChild(figure);
}

void StylesPanel::setVotingAnimationRunning(bool on) {
    if (on == votingAnimationRunning_) return;
    votingAnimationRunning_ = on;
    // The early return above means the value has flipped, so !on is the old value.
    dispatchPropertyChange(Text(VOTING_ANIMATION_RUNNING), Value(!on), Value(on));
}

bool StylesPanel::teaserShown() const {
    return teaser_ && teaser_->parent().get() == this;
}

void StylesPanel::showTeaser() {
    // Made at first use and kept when hidden, so later rounds show the same object again.
    if (!teaser_) teaser_ = std::make_shared<AvatarStyleVoteTeaser>();
    if (teaser_->parent().get() != this) addChild(teaser_);
    invalidateDisplayList();
}

void StylesPanel::hideTeaser() {
    if (teaserShown()) removeChild(teaser_);
}

void StylesPanel::rebuild() {
    auto& tweens = Tweens::current();
    for (const auto& figure : {right_, leaving_, lastMiddle_, middle_, left_}) {
        if (!figure) continue;
        // Tweens stop before the figures are dropped, so none goes on moving a figure of the old
        // list. One figure can come up twice here, as lastMiddle_ is often also middle_ or right_;
        // takeOut checks the parent, so the second pass does nothing.
        tweens.killTweensOf(figure.get());
        takeOut(figure);
    }
    for (const auto& figure : stylesToRemove_) takeOut(figure);
    stylesToRemove_.clear();
    leftMoving_ = middleMoving_ = rightMoving_ = false;
    hideTeaser();
    left_.reset();
    middle_.reset();
    right_.reset();
    leaving_.reset();
    lastMiddle_.reset();
    if (!styles_) return;
    // Raised first and lowered only when a figure stands in the middle. An empty list therefore
    // leaves the flag on, and there is no style to vote on.
    setVotingAnimationRunning(true);
    const std::size_t n = styles_->length();
    // From a list A, B, C the left figure is A and the middle one B; C is not shown. A single
    // entry goes straight to the middle and the left stays empty.
    if (n >= 2) {
        left_ = makeFigure(styles_->getItemAt(0).as<AvatarContestEntry>());
        middle_ = makeFigure(styles_->getItemAt(1).as<AvatarContestEntry>());
    } else if (n == 1) {
        middle_ = makeFigure(styles_->getItemAt(0).as<AvatarContestEntry>());
    }
    if (middle_) {
        setVotingAnimationRunning(false);
        showTeaser();
        addFigure(middle_);
    }
    addFigure(left_);
    invalidateDisplayList();
}

std::shared_ptr<AvatarContestEntry> StylesPanel::getCurrentStyleToVote() const {
    if (votingAnimationRunning_ || !middle_) return nullptr;
    return middle_->style();
}

void StylesPanel::styleVoted() {
    // Nothing stands in the middle to be voted on.
    if (!middle_) return;
    hideTeaser();
    setVotingAnimationRunning(true);
    // The order matters: right_ must be handed to leaving_ before the voted figure takes its
    // place. With A, B, C from left to right, this gives left A, middle empty, right B, leaving C.
    leaving_ = right_;
    right_ = middle_;
    middle_.reset();
    auto& tweens = Tweens::current();
    auto weak = platform::weakOf(this);
    // Kept only to compare identities when the movement ends; it is not dereferenced, so it does
    // not need to keep the figure alive.
    const AvatarStyleRenderer* voted = right_.get();
    tweens.to(right_, MOVE_SECONDS, {xOnPath(RIGHT.x)},
              {.ease = Easing::sineIn, .onComplete = weakly(weak, &StylesPanel::votedMovementEnded, voted)});
    tweens.to(right_, RESIZE_SECONDS, size(RIGHT.width, RIGHT.height, false), {.ease = Easing::circIn});
    // Has no end callback of its own: it runs as long as the voted figure's movement, whose end
    // also collects the leaving figure.
    if (leaving_) tweens.to(leaving_, MOVE_SECONDS, {xOnly(leaving_->x() + LEAVE_DISTANCE)}, {.ease = Easing::sineIn});
    rightMoving_ = true;
}

void StylesPanel::addNextStyleToVote(std::shared_ptr<AvatarContestEntry> entry) {
    // A vote has to come first, since styleVoted is what empties the middle. An insertion while a
    // figure stands there is ignored.
    if (middle_ || !left_) return;
    middle_ = left_;
    lastMiddle_ = middle_;
    left_ = makeFigure(entry);
    auto& tweens = Tweens::current();
    auto weak = platform::weakOf(this);
    const AvatarStyleRenderer* walking = middle_.get();
    // Either end clears the flag: the growth, 0.9 s after the start, comes first.
    auto arrived = platform::weakly(weak, [walking](StylesPanel* self, bool inPlace) {
        // Growth ends at 0.2 + 0.7 = 0.9 s and already allows voting; the walk ends at 1 s and
        // only then may the layout place the figure. If a vote falls between the two, middle_ is
        // empty and the second call stops here.
        if (self->middle_.get() != walking) return;
        self->setVotingAnimationRunning(false);
        if (inPlace) {
            self->middleMoving_ = false;
            self->invalidateDisplayList();
        }
    });
    tweens.to(middle_, MOVE_SECONDS, {xOnPath(MIDDLE.x)},
              {.ease = Easing::sineIn, .onComplete = [arrived]() mutable { arrived(true); }});
    tweens.to(
        middle_, RESIZE_SECONDS, size(MIDDLE.width, MIDDLE.height, true),
        {.delay = GROW_DELAY_SECONDS, .ease = Easing::circIn, .onComplete = [arrived]() mutable { arrived(false); }});
    if (left_) {
        // Shrunk and set outside the left edge before it joins the layer. ENTERING and LEFT share
        // y 290, so moving x from -100 to 100 is enough.
        place(*left_, ENTERING);
        addFigure(left_);
        const AvatarStyleRenderer* entering = left_.get();
        tweens.to(left_, MOVE_SECONDS, {xOnly(LEFT.x)},
                  {.ease = Easing::sineIn, .onComplete = platform::weakly(weak, [entering](StylesPanel* self) {
                                               if (self->left_.get() != entering) return;
                                               self->leftMoving_ = false;
                                               self->invalidateDisplayList();
                                           })});
        leftMoving_ = true;
    }
    middleMoving_ = true;
}

void StylesPanel::votedMovementEnded(const AvatarStyleRenderer* figure) {
    if (!right_ || right_.get() != figure) return;
    rightMoving_ = false;
    right_->displayTryOnBox();
    // Votes that came during the movement were only stored by displayVoteResults; their box opens
    // now.
    if (right_->votes()) right_->displayVoteResults();
    if (leaving_ && leaving_->parent().get() == layer_.get()) {
        stylesToRemove_.push_back(leaving_);
        leaving_.reset();
        invalidateProperties();
    }
    invalidateDisplayList();
}

void StylesPanel::displayVoteResults(std::shared_ptr<Votes> votes) {
    if (!right_) return;
    right_->setVotes(std::move(votes));
    // While it still moves, its box shows when it arrives.
    if (!rightMoving_) right_->displayVoteResults();
}

void StylesPanel::updateDisplayList(double w, double h) {
    layer_->move(0, 0);
    layer_->setActualSize(w, h);
    auto& g = mask_->graphics();
    g.clear();
    g.beginFill(0xFFFFFF);
    g.drawRect(0, 0, w, h);
    g.endFill();
    // A moving figure is skipped; placing it here would make it jump to its goal in the middle of
    // a tween.
    if (left_ && !leftMoving_) place(*left_, LEFT);
    if (middle_ && !middleMoving_) place(*middle_, MIDDLE);
    if (right_ && !rightMoving_) place(*right_, RIGHT);
    if (teaserShown()) {
        teaser_->move(HINT_X, HINT_Y);
        teaser_->setActualSize(teaser_->getExplicitOrMeasuredWidth(), teaser_->getExplicitOrMeasuredHeight());
    }
}

}  // namespace kalvo
