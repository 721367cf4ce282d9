/*
 * Shows a level number over scalable artwork, with an optional bar behind it and a shine that
 * sweeps across once. Setters and animation requests raise flags, and the next commitProperties
 * applies them in a fixed order that ends with the rescaling. Subclasses supply artwork, bar and
 * shine in createChildren and must do so before calling the base version, which measures the
 * artwork unscaled. The shine runs by itself once it is on the stage and reports its end by an
 * event, upon which the badge flags its removal for a following pass.
 */
#include "uikit/view/images/LevelBadges.h"

#include <algorithm>
#include <cmath>

#include "platform/display/BitmapData.h"
#include "platform/events/Event.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"
#include "uikit/view/images/KitArt.h"

namespace kalvo {

namespace {

constexpr uint32_t kTextColor = 0x000A14;
constexpr const char* kFont = "kalvoFont";

}  // namespace

// --- IconWithShine

IconWithShine::IconWithShine(DisplayObjectPtr picture, uint32_t color, double thickness, double durationFactor)
    : picture_(std::move(picture)),
      color_(color & 0xFFFFFF),
      thickness_(thickness),
      duration_(BASE_DURATION * durationFactor) {
    if (!picture_) throw Error("IconWithShine needs a picture");
    onFirstAdded(*this, pictureAdded_, [this] { addChild(picture_); });
    // The size is taken once, here, and begin relies on it for the strip, the mask and the path.
    pictureWidth_ = picture_->width();
    pictureHeight_ = picture_->height();
    added_ = addEventListener(Text(Event::ADDED_TO_STAGE), [this](Event&) {
        // Being taken off the stage and put back does not start a second sweep.
        if (started_) return;
        started_ = true;
        // Starts on the next frame, when the picture has been drawn where it stands.
        frame_ = addEventListener(Text(Event::ENTER_FRAME), [this](Event&) {
            frame_.reset();
            begin();
        });
    });
}

IconWithShine::~IconWithShine() {
    // Ends a sweep that is still running, so the tween does not go on moving the strip after its
    // owner is gone.
    if (tween_) tween_->kill();
}

void IconWithShine::begin() {
    const double w = pictureWidth_, h = pictureHeight_;
    const double side = std::max(w, h);
    // The diagonal of a square on the longer side, long enough to cross the picture at a slant. A
    // 40 by 40 picture gives about 56.6. Its strip starts at (20, -20), along the top left corner,
    // and ends at (60, 20), along the bottom right one.
    const double length = std::sqrt(2 * side * side);

    strip_ = std::make_shared<Shape>();
    strip_->graphics().beginFill(color_, 1);
    strip_->graphics().drawRect(0, 0, length, thickness_);
    strip_->graphics().endFill();
    strip_->setRotation(135);
    // Its vertical start, too, is taken from the width.
    strip_->setX(0.5 * w);
    strip_->setY(-0.5 * w);

    // The picture's own transparency as the mask: the shine shows only where the picture does.
    const int pw = std::max(1, static_cast<int>(std::ceil(w)));
    // Like the width, rounded up and kept to at least 1: 30.2 becomes 31, so no edge is cut off,
    // and 0 becomes 1, so the bitmap has a size.
    const int ph = std::max(1, static_cast<int>(std::ceil(h)));
    auto pixels = std::make_shared<BitmapData>(pw, ph, true, 0x00000000);
    // A snapshot: if the picture changes during the sweep, the mask does not follow.
    pixels->draw(*picture_);
    mask_ = std::make_shared<Bitmap>(pixels);
    // Strip and mask are both cached as bitmaps so that masking works by pixel transparency and
    // not by the mask's outline.
    strip_->setCacheAsBitmap(true);
    mask_->setCacheAsBitmap(true);
    addChild(strip_);
    addChild(mask_);
    strip_->setMask(mask_);
    platform::TweenOptions options;
    // Bound weakly, so the tween's callback does not keep this object alive.
    options.onComplete = weakly(this, &IconWithShine::finish);
    tween_ =
        platform::Tweens::current().to(strip_, duration_, {{Text("x"), w + 0.5 * h}, {Text("y"), 0.5 * h}}, options);
}

void IconWithShine::finish() {
    tween_.reset();
    if (strip_) {
        // The mask is detached before either object leaves the children.
        strip_->setMask(nullptr);
        removeChild(strip_);
        strip_.reset();
    }
    if (mask_) {
        removeChild(mask_);
        mask_.reset();
    }
    // Only this reference is dropped; the picture is not removed from the children and stays
    // visible.
    picture_.reset();
    dispatchEvent(std::make_shared<Event>(Text(Event::COMPLETE)));
}

// The duration is 0.333 × 1.5 = 0.4995.
FameStarAnimated::FameStarAnimated() : IconWithShine(std::make_shared<FameStar>(), 0xFFFFFF, 30, 1.5) {}

PrestigeLevelAnimated::PrestigeLevelAnimated() : IconWithShine(std::make_shared<PrestigeLevel>(), 0xFFFFFF, 20, 1.5) {}

// --- BaseLevelComponent

BaseLevelComponent::BaseLevelComponent() {
    setMouseEnabled(false);
    setMouseChildren(false);
    // The size is left to the subclass constructors; the format reaches the text field in
    // createChildren.
    format_.align = platform::TextFormatAlign::Center;
    format_.color = kTextColor;
    format_.font = Text(kFont);
}

void BaseLevelComponent::invalidateAll() {
    invalidateProperties();
    invalidateDisplayList();
}

void BaseLevelComponent::setLevel(int level) {
    // There is no check for an equal level, so setting the same one again still rewrites and
    // places the text.
    level_ = level;
    levelChanged_ = true;
    invalidateAll();
}

void BaseLevelComponent::setWidth(double width) {
    width_ = width;
    relayout_ = true;
    invalidateAll();
}

void BaseLevelComponent::setShowBar(bool show) {
    if (show == showBar_) return;
    showBar_ = show;
    barChanged_ = true;
    invalidateAll();
}

void BaseLevelComponent::startAnimation(Event*) {
    // The event is ignored; the parameter lets the method serve directly as a listener.
    startAsked_ = true;
    invalidateAll();
}

void BaseLevelComponent::stopAnimation(Event*) {
    stopAsked_ = true;
    invalidateAll();
}

Text BaseLevelComponent::getLevelText(int level) const {
    return Text(std::to_string(level));
}

void BaseLevelComponent::changeBackgroudFrame(int frame) {
    // Has no effect until createChildren has supplied the artwork.
    if (!background_) return;
    background_->gotoAndStop(frame);
    relayout_ = true;
    invalidateAll();
}

void BaseLevelComponent::applyFormat() {
    // The default format covers text set later, the second call the text already in the field.
    textField_->setDefaultTextFormat(format_);
    textField_->setTextFormat(format_);
}

void BaseLevelComponent::createChildren() {
    if (!background_) throw Error("a level badge needs its artwork before its children are made");
    // Read before any scaling, because every later scale is worked out from this natural size.
    naturalWidth_ = background_->width();
    naturalHeight_ = background_->height();
    textField_ = std::make_shared<platform::TextField>();
    textField_->setSelectable(false);
    textField_->setMouseEnabled(false);
    textField_->setMultiline(false);
    textField_->setWordWrap(false);
    textField_->setText(getLevelText(level_));
    applyFormat();
    textField_->setFieldSize(naturalWidth_, textField_->textHeight() + 4);
    addChild(textField_);
}

void BaseLevelComponent::placeText() {
    // The field keeps the height of its text, so the number is centred on the artwork.
    textField_->setFieldSize(textField_->fieldWidth(), textField_->textHeight() + 4);
    // With a natural height of 100, a field height of 40, level 12 and scale 0.5, y is (100 - 40 -
    // 10) × 0.5 × 0.5 = 12.5, rounded up to 13. Without the bar x is -5 × 0.5 = -2.5.
    const double d = level_ > 99 ? 8 : 10;
    textField_->setY(std::ceil((naturalHeight_ - textField_->fieldHeight() - d) * textField_->scaleY() * 0.5));
    textField_->setX((showBar_ ? textXWithBar_ : textXWithoutBar_) * textField_->scaleX());
}

void BaseLevelComponent::commitProperties() {
    UIComponent::commitProperties();
    // Before the children exist the flags stay raised, so a level, width or bar set early is
    // applied in a later pass.
    if (!textField_) return;
    // A width of 50 over artwork 200 wide gives 0.25. Artwork without a width falls back to 1 and
    // avoids a division by zero.
    const double scale = naturalWidth_ > 0 ? width_ / naturalWidth_ : 1;
    if (levelChanged_) {
        levelChanged_ = false;
        textField_->setText(getLevelText(level_));
        applyFormat();
        placeText();
    }
    if (barChanged_) {
        barChanged_ = false;
        if (showBar_ && bar_) {
            bar_->setScaleX(scale);
            bar_->setScaleY(scale);
            // Taking over the artwork's index pushes the artwork up one place, which puts the bar
            // behind it.
            addChildAt(bar_, getChildIndex(background_));
            invalidateSize();
        } else if (!showBar_ && bar_ && bar_->parentRaw() == this) {
            removeChild(bar_);
            invalidateSize();
        }
    }
    if (startAsked_) {
        startAsked_ = false;
        // A request made while a shine is present is dropped, not queued.
        if (!animation_ && shineClass_) {
            animation_ = shineClass_();
            animation_->setX(background_->x());
            animation_->setY(background_->y());
            animation_->setScaleX(background_->scaleX());
            animation_->setScaleY(background_->scaleX());
            // One place above the artwork, and so still below the number.
            addChildAt(animation_, getChildIndex(background_) + 1);
            // The badge owns the shine, so a listener that owned the badge would keep both alive
            // in a ring.
            auto self = weakOf(this);
            animationDone_ = animation_->addEventListener(
                Text(Event::COMPLETE),
                weakly(self, [](BaseLevelComponent* badge, Event& e) { badge->stopAnimation(&e); }));
        }
    }
    // Handled after the start, so asking for both in one pass leaves no shine.
    if (stopAsked_) {
        stopAsked_ = false;
        if (animation_) {
            animationDone_.reset();
            if (animation_->parentRaw() == this) removeChild(animation_);
            animation_.reset();
        }
    }
    if (relayout_) {
        textField_->setScaleX(scale);
        textField_->setScaleY(scale);
        background_->setScaleX(scale);
        background_->setScaleY(scale);
        if (bar_) {
            bar_->setScaleX(scale);
            bar_->setScaleY(scale);
        }
        // The text is placed again because its position depends on the scale set just above.
        placeText();
        invalidateSize();
        relayout_ = false;
    }
}

void BaseLevelComponent::measure() {
    if (!background_) return;
    // The artwork's current size counts, not the natural one; the bar adds nothing to it.
    setMeasuredWidth(background_->width());
    setMeasuredHeight(background_->height());
}

// --- LevelStar

LevelStar::LevelStar() {
    format_.size = 32;
}

void LevelStar::createChildren() {
    background_ = std::make_shared<FameStar>();
    background_->gotoAndStop(1);
    addChild(background_);
    // Only made here; commitProperties adds it to the children once the bar is asked for.
    bar_ = std::make_shared<FameStarBar>();
    shineClass_ = [] { return std::make_shared<FameStarAnimated>(); };
    textXWithoutBar_ = -5;
    textXWithBar_ = 75;
    BaseLevelComponent::createChildren();
}

void LevelStar::showLevelLock(Event*) {
    changeBackgroudFrame(LOCK_FRAME);
}

Text LevelStar::getLevelText(int level) const {
    return level > 0 ? Text(std::to_string(level)) : Text();
}

double LevelStar::textSizeFor(int level, bool withBar) {
    // Three digits get a smaller size: level 100 has 32 with the bar and 28 without, level 99 has
    // 36 and 32.
    if (level > 99) return withBar ? 32 : 28;
    return withBar ? 36 : 32;
}

void LevelStar::commitProperties() {
    // Must run before the base version, which clears levelChanged_ and writes the text in the
    // current format.
    if (levelChanged_ && textField_) {
        const double size = textSizeFor(level(), showBar());
        if (format_.size != size) {
            format_.size = size;
            applyFormat();
        }
        relayout_ = true;
    }
    // Copied because the base version resets the flag, and the lock's shift below depends on it.
    const bool relayout = relayout_;
    BaseLevelComponent::commitProperties();
    if (relayout && textField_ && background_->currentFrame() == LOCK_FRAME) {
        // The base version has just placed the text afresh, so the shift does not add up over
        // passes. At level 5 on the lock frame, y 13 becomes 15 and x -2.5 becomes -5.5.
        textField_->setY(textField_->y() + (level() > 99 ? 4 : 2));
        textField_->setX(textField_->x() - 3);
    }
}

// --- PrestigeUI

PrestigeUI::PrestigeUI() {
    format_.size = 36;
}

void PrestigeUI::createChildren() {
    background_ = std::make_shared<PrestigeLevel>();
    background_->gotoAndStop(1);
    addChild(background_);
    bar_ = std::make_shared<PrestigeLevelBar>();
    shineClass_ = [] { return std::make_shared<PrestigeLevelAnimated>(); };
    textXWithoutBar_ = -5;
    textXWithBar_ = 75;
    BaseLevelComponent::createChildren();
    // Possible only after the base version has made the field. A natural width of 200 leaves 110,
    // and placeText keeps that width when it resets the height.
    textField_->setFieldSize(naturalWidth() - 90, textField_->fieldHeight());
    // Going through the setter raises barChanged_, which is what gets the bar added in the next
    // pass.
    setShowBar(true);
}

}  // namespace kalvo
