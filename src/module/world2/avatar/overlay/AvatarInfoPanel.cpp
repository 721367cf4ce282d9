/*
 * Builds and updates a small overlay with a picture, a text label, two level badges and an away
 * animation. The setters keep their values in plain fields, so they can be called before the
 * children exist; createChildren ends by pushing those values into the new parts. A picture takes
 * another route: a changed source only sets a flag, and the next display list update hands it to
 * the image, waiting first if it is a loader without content. After dispose the image is null, so
 * later updates leave the picture alone.
 */
#include "module/world2/avatar/overlay/AvatarInfoPanel.h"

#include "module/world2/avatar/overlay/OverlayArt.h"
#include "platform/events/Event.h"
#include "platform/media/Loader.h"
#include "platform/ui/controls/Label.h"
#include "platform/value/ClassObject.h"
#include "uikit/view/images/LazyImage.h"
#include "uikit/view/images/LevelBadges.h"

namespace kalvo {

AvatarInfoPanel::AvatarInfoPanel() {
    setHeight(HEIGHT);
    setY(Y);
    setStyle(Text("borderStyle"), Value(Text("none")));
    setStyle(Text("backgroundAlpha"), Value(0));
}

void AvatarInfoPanel::createChildren() {
    BasicOverlayContainer::createChildren();
    // The canvas doubles as the mark that the children exist, so a repeated call adds no second
    // set.
    if (canvas_) return;
    canvas_ = std::make_shared<uikit::Canvas>();
    canvas_->move(0, 0);
    canvas_->setWidth(HEIGHT);
    canvas_->setHeight(HEIGHT);
    image_ = std::make_shared<LazyQueuedImage>();
    // Centres the picture in its square frame: (34 - 30) / 2 leaves a margin of 2 on each side.
    image_->move((HEIGHT - PICTURE_SIZE) / 2, (HEIGHT - PICTURE_SIZE) / 2);
    image_->setWidth(PICTURE_SIZE);
    image_->setHeight(PICTURE_SIZE);
    canvas_->addChild(image_);
    zzzAnimation_ = std::make_shared<LazyImage>();
    zzzAnimation_->setName(Text("zzzAnimation"));
    zzzAnimation_->setSource(classValue(AvatarInfoPanel_zzzAni::classInfoStatic()));
    zzzAnimation_->move(HEIGHT - 12, -12);
    canvas_->addChild(zzzAnimation_);
    addChild(canvas_);

    canv_ = std::make_shared<uikit::Canvas>();
    canv_->move(HEIGHT + 2, 0);
    canv_->setHeight(HEIGHT);
    text_ = std::make_shared<platform::Label>();
    text_->move(0, 0);
    canv_->addChild(text_);
    levelStar_ = std::make_shared<LevelStar>();
    levelStar_->setWidth(BADGE_WIDTH);
    levelStar_->move(0, HEIGHT - BADGE_WIDTH);
    canv_->addChild(levelStar_);
    prestigeUI_ = std::make_shared<PrestigeUI>();
    prestigeUI_->setName(Text("prestigeUI"));
    prestigeUI_->setWidth(BADGE_WIDTH);
    // The badges share the bottom row: both have y = 34 - 18 = 16, and this one starts at x = 18 +
    // 2 = 20, just right of the star.
    prestigeUI_->move(BADGE_WIDTH + 2, HEIGHT - BADGE_WIDTH);
    canv_->addChild(prestigeUI_);
    addChild(canv_);
    applyBindings();
}

void AvatarInfoPanel::applyBindings() {
    if (levelStar_) levelStar_->setLevel(level_);
    if (prestigeUI_) prestigeUI_->setLevel(prestige_);
    if (zzzAnimation_) zzzAnimation_->setVisible(isAFK_);
}

void AvatarInfoPanel::setLevel(int level) {
    if (level == level_) return;
    const int old = level_;
    level_ = level;
    // The parts are updated before the change is announced, so a listener finds the star already
    // at the new level.
    applyBindings();
    dispatchPropertyChange(Text("level"), Value(old), Value(level_));
}

void AvatarInfoPanel::setPrestige(int prestige) {
    if (prestige == prestige_) return;
    const int old = prestige_;
    prestige_ = prestige;
    applyBindings();
    dispatchPropertyChange(Text("prestige"), Value(old), Value(prestige_));
}

void AvatarInfoPanel::setIsAFK(bool afk) {
    if (afk == isAFK_) return;
    const bool old = isAFK_;
    isAFK_ = afk;
    applyBindings();
    dispatchPropertyChange(Text("isAFK"), Value(old), Value(isAFK_));
}

void AvatarInfoPanel::setText(const Text& text) {
    BasicOverlayContainer::setText(text);
    if (text_) {
        text_->setText(text);
        return;
    }
    callLater([this, text] { setText(text); });
}

void AvatarInfoPanel::updateDisplayList(double w, double h) {
    BasicOverlayContainer::updateDisplayList(w, h);
    if (!image_ || !imageSourceChanged) return;
    // Cleared before the source is examined, so each change is handled once; the completion
    // handler below sets it again to force a second pass, which then finds the loader's content.
    imageSourceChanged = false;
    pictureLoad_.reset();
    const Value& source = imageSource();
    if (auto loader = source.as<platform::Loader>()) {
        if (!loader->content()) {
            // Shown once it has arrived; a newer source replaces the wait.
            pictureLoad_ = loader->contentLoaderInfo()->addEventListener(Text(Event::COMPLETE), [this](Event&) {
                pictureLoad_.reset();
                imageSourceChanged = true;
                invalidateDisplayList();
            });
            return;
        }
        image_->setSource(Value(loader->content()));
        return;
    }
    image_->setSource(source);
}

void AvatarInfoPanel::dispose() {
    // Ends a pending wait first, so that a picture arriving late does not ask for another update.
    pictureLoad_.reset();
    if (image_) {
        image_->setSource(Value());
        image_.reset();
    }
    if (text_) {
        text_->setText(Text());
        text_.reset();
    }
    canvas_.reset();
    canv_.reset();
}

}  // namespace kalvo
