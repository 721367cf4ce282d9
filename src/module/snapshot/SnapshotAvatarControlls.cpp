/*
 * Lays out an avatar's tools inside a margin and turns pointer input into a new position, a redraw
 * request to the window, or an event for whoever listens. Mouse moves on the stage reach
 * pointerMoved, which serves hovering and dragging alike; startDrag and endDrag only switch the
 * dragging part on and off. isOver_ and preloading_ together decide in showPanel whether the tools
 * are seen. The controls move only themselves, so the avatar's view has to be bound to their
 * position from outside. Call discard before letting go of them, as it gives back the stage
 * listeners and the cursor.
 */
#include "module/snapshot/SnapshotAvatarControlls.h"

#include <algorithm>
#include <cmath>

#include "framework/creatorAvatar/view/AvatarPlayAnimationEvent.h"
#include "module/snapshot/KalvoModuleSnapshot.h"
#include "module/snapshot/SnapshotWindow.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/RichTextControls.h"
#include "platform/ui/managers/CursorManager.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/ArrayCollection.h"
#include "texts/Texts.gen.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo::snapshot {

using platform::MouseEvent;

const std::vector<const char*>& SnapshotAvatarControlls::animationNames() {
    // The order matters: the combo box shows its labels in this order and animationChosen turns
    // the chosen index back into a name, so index 2 plays "walk". A new name also needs its
    // "animation_" text in the bundle.
    static const std::vector<const char*> names{"still", "dance", "walk", "sit",   "lie",
                                                "idle1", "idle2", "wave", "appear"};
    return names;
}

SnapshotAvatarControlls::SnapshotAvatarControlls()
    : controls_(std::make_shared<platform::UIComponent>()),
      dragSurface_(std::make_shared<platform::UIComponent>()),
      panel_(std::make_shared<platform::UIComponent>()),
      animateComboBox_(std::make_shared<platform::ComboBox>()),
      closeButton_(std::make_shared<uikit::CloseButton>()),
      leftArrow_(std::make_shared<uikit::Button>()),
      rightArrow_(std::make_shared<uikit::Button>()),
      nameLabel_(std::make_shared<platform::Label>()) {
    setHorizontalScrollPolicy(ScrollPolicy::Off);
    setVerticalScrollPolicy(ScrollPolicy::Off);
    setWidth(WIDTH);
    setHeight(HEIGHT);
    controls_->setName(Text("controls"));
    dragSurface_->setName(Text("dragSurface"));
    dragSurface_->setDoubleClickEnabled(true);
    animateComboBox_->setName(Text("animateComboBox"));
    leftArrow_->setStyleName(Text("arrowAvatarLeft"));
    rightArrow_->setStyleName(Text("arrowAvatarRight"));
    showAnimationNames();
    animateComboBox_->setEditable(false);
    texts_ = texts::resources().addEventListener(Text(platform::ResourceManager::CHANGE),
                                                 [this](platform::Event&) { showAnimationNames(); });

    // Listeners on its own parts, ended with it.
    parts_.push_back(addEventListener(Text(platform::Event::ADDED_TO_STAGE), [this](platform::Event& e) {
        // The target check lets through only the event for the controls themselves, not one that
        // reaches them from a child.
        if (e.target() == this) onAddedToStage();
    }));
    parts_.push_back(dragSurface_->addEventListener(Text(MouseEvent::MOUSE_DOWN), [this](platform::Event& e) {
        if (auto* m = dynamic_cast<MouseEvent*>(&e)) startDrag(m->stageX, m->stageY);
    }));
    parts_.push_back(
        dragSurface_->addEventListener(Text(MouseEvent::DOUBLE_CLICK), [this](platform::Event&) { putBack(); }));
    parts_.push_back(dragSurface_->addEventListener(Text(MouseEvent::MOUSE_OVER), [this](platform::Event&) {
        // cursorId_ 0 means no cursor is held. The check keeps a repeated MOUSE_OVER from setting
        // a second cursor whose predecessor's id would be lost.
        if (cursorId_ == 0)
            cursorId_ = platform::CursorManager::getInstance().setCursor(KalvoWindow::sizeAllCursorSymbol,
                                                                         CURSOR_PRIORITY, -10, -10);
    }));
    parts_.push_back(dragSurface_->addEventListener(Text(MouseEvent::MOUSE_OUT), [this](platform::Event&) {
        if (cursorId_ == 0) return;
        platform::CursorManager::getInstance().removeCursor(cursorId_);
        cursorId_ = 0;
    }));
    parts_.push_back(animateComboBox_->addEventListener(Text(platform::Event::CHANGE),
                                                        [this](platform::Event&) { animationChosen(); }));
    parts_.push_back(
        closeButton_->addEventListener(Text(MouseEvent::CLICK), [this](platform::Event&) { send(CLOSE); }));
    // The event type is copied into the lambda because the pair it comes from ends with the loop.
    for (const auto& [arrow, type] : {std::pair{leftArrow_, ROTATE_LEFT}, std::pair{rightArrow_, ROTATE_RIGHT}}) {
        parts_.push_back(arrow->addEventListener(Text(MouseEvent::MOUSE_DOWN),
                                                 [this, type = type](platform::Event&) { send(type); }));
        // A turn has to stop on release and also when the pointer slips off the pressed arrow,
        // since the release then happens elsewhere. Rolling out without a press sends ROTATE_STOP
        // too, so listeners must accept a stop with no turn before it.
        for (const char* end : {MouseEvent::MOUSE_UP, MouseEvent::ROLL_OUT})
            parts_.push_back(arrow->addEventListener(Text(end), [this](platform::Event&) { send(ROTATE_STOP); }));
    }
}

SnapshotAvatarControlls::~SnapshotAvatarControlls() {
    // The subscriptions end with their members, but the cursor belongs to a shared manager and
    // must be handed back by its id. After discard the id is 0 and nothing is removed twice.
    if (cursorId_ != 0) platform::CursorManager::getInstance().removeCursor(cursorId_);
}

void SnapshotAvatarControlls::createChildren() {
    platform::Canvas::createChildren();
    // Later children lie above earlier ones: the drag surface goes in first so that the list, the
    // arrows and the close button get their own clicks. The name label lies on top, but with the
    // mouse disabled it doesn't block a drag beneath it.
    controls_->addChild(dragSurface_);
    panel_->addChild(animateComboBox_);
    panel_->addChild(closeButton_);
    panel_->addChild(leftArrow_);
    panel_->addChild(rightArrow_);
    controls_->addChild(panel_);
    nameLabel_->setSelectable(false);
    nameLabel_->setMouseEnabled(false);
    controls_->addChild(nameLabel_);
    addChild(controls_);
    showPanel();
}

void SnapshotAvatarControlls::updateDisplayList(double w, double h) {
    platform::Canvas::updateDisplayList(w, h);
    // At the default 400 by 475 this gives an inner area of 200 by 450. A frame narrower than both
    // margins gives 0 rather than a negative size.
    const double iw = std::max(0.0, w - 2 * INNER_SIDE), ih = std::max(0.0, h - INNER_TOP);
    controls_->setActualSize(iw, ih);
    controls_->move(INNER_SIDE, INNER_TOP);
    for (const auto& part : {dragSurface_, panel_}) {
        part->setActualSize(iw, ih);
        part->move(0, 0);
    }
    // The surface takes the pointer over its whole area, though nothing shows on it.
    auto& g = dragSurface_->graphics();
    // Each layout pass draws the surface again, so the old rectangle is cleared first.
    g.clear();
    g.beginFill(0x000000, 0);
    g.drawRect(0, 0, iw, ih);
    g.endFill();
    animateComboBox_->setActualSize(COMBO_WIDTH, COMBO_HEIGHT);
    animateComboBox_->move(0, 0);
    const double close = closeButton_->getExplicitOrMeasuredWidth();
    closeButton_->setActualSize(close, closeButton_->getExplicitOrMeasuredHeight());
    closeButton_->move(iw - close, 0);
    leftArrow_->setActualSize(ARROW_SIZE, ARROW_SIZE);
    // Arrows are centred on the height and rounded to whole pixels: with ih 450, (450 - 37) / 2 =
    // 206.5 becomes 207. The right arrow then starts at 200 - 37 = 163.
    leftArrow_->move(0, std::round((ih - ARROW_SIZE) / 2));
    rightArrow_->setActualSize(ARROW_SIZE, ARROW_SIZE);
    rightArrow_->move(iw - ARROW_SIZE, std::round((ih - ARROW_SIZE) / 2));
    const double labelH = nameLabel_->getExplicitOrMeasuredHeight();
    nameLabel_->setActualSize(iw, labelH);
    nameLabel_->move(0, std::max(0.0, ih - labelH));
}

void SnapshotAvatarControlls::setAvatarName(Text name) {
    avatarName_ = std::move(name);
    nameLabel_->setText(avatarName_.isNull() ? Text("") : avatarName_);
    // The label's place depends on its measured height, which a new text can change, so the layout
    // runs again.
    invalidateDisplayList();
}

void SnapshotAvatarControlls::setPreloading(bool v) {
    // The pointer is followed during preloading as well, so a panel whose avatar becomes ready
    // under a resting pointer appears at once, without waiting for the next move.
    preloading_ = v;
    showPanel();
}

// The panel shows while the pointer is over a ready avatar.
void SnapshotAvatarControlls::showPanel() {
    panel_->setVisible(isOver_ && !preloading_);
}

void SnapshotAvatarControlls::onAddedToStage() {
    auto* s = stage();
    // Being added again while the stage is still followed must not start a second listener.
    if (!s || hover_.active()) return;
    hover_.follow(*s, Text(MouseEvent::MOUSE_MOVE), [this](platform::Event& e) {
        if (auto* m = dynamic_cast<MouseEvent*>(&e)) pointerMoved(m->stageX, m->stageY);
    });
}

void SnapshotAvatarControlls::pointerMoved(double stageX, double stageY) {
    const auto local = controls_->globalToLocal(platform::Point{stageX, stageY});
    // The bounds are exclusive: in an inner area 200 wide, x = 0 and x = 200 both count as
    // outside. The margins around the inner area don't count as hovering either.
    const bool over = local.x > 0 && local.y > 0 && local.x < controls_->width() && local.y < controls_->height();
    if (over != isOver_) {
        isOver_ = over;
        showPanel();
    }
    // From here on the move matters only to a drag; dragMove_ being active is the sole sign of
    // one.
    if (!dragMove_.active()) return;
    // Leaving the control layer ends the drag; the layer takes no pointer of its own.
    if (auto* layer = dynamic_cast<platform::UIComponent*>(parentRaw())) {
        const auto at = layer->globalToLocal(platform::Point{stageX, stageY});
        // The edges themselves still count as inside. The step that leaves the layer isn't
        // applied, so the avatar stays where the previous step put it.
        if (at.x < 0 || at.y < 0 || at.x > layer->width() || at.y > layer->height()) return endDrag();
    }
    // Each step adds the distance since the last one: from stage x 300 to 310, an avatar at 50
    // goes to 60. Stage distances are added to layer coordinates, so the layer must not be scaled
    // against the stage.
    move(x() + stageX - lastX_, y() + stageY - lastY_);
    lastX_ = stageX;
    lastY_ = stageY;
    changed();
}

void SnapshotAvatarControlls::startDrag(double stageX, double stageY) {
    auto* s = stage();
    if (!s) return;
    // The starting point is stored before any move arrives; otherwise the first step would be
    // measured from the end of an earlier drag and the avatar would jump.
    lastX_ = stageX;
    lastY_ = stageY;
    // The hover listener moves the avatar while the drag lasts.
    dragMove_.follow(*s, Text(MouseEvent::MOUSE_MOVE), [](platform::Event&) {});
    dragUp_.follow(*s, Text(MouseEvent::MOUSE_UP), [this](platform::Event&) { endDrag(); });
}

void SnapshotAvatarControlls::endDrag() {
    // Also called by discard when no drag is under way, and from within dragUp_'s own listener.
    dragMove_.reset();
    dragUp_.reset();
}

void SnapshotAvatarControlls::putBack() {
    auto* layer = dynamic_cast<platform::UIComponent*>(parentRaw());
    if (!layer) return;
    // In a layer 600 high and with controls 475 high, y becomes 600 - 475 - 50 = 75. The
    // horizontal place is kept but pulled inside the layer; in a layer narrower than the controls
    // it becomes 0.
    const double y = layer->height() - height() - DEFAULT_AVATAR_BOTTOM_PADDING;
    const double x = std::max(0.0, std::min(this->x(), layer->width() - width()));
    move(x, y);
    changed();
}

void SnapshotAvatarControlls::discard() {
    hover_.reset();
    endDrag();
    if (cursorId_ != 0) {
        platform::CursorManager::getInstance().removeCursor(cursorId_);
        cursorId_ = 0;
    }
    // With the window forgotten, changed does nothing from now on.
    window_.reset();
}

void SnapshotAvatarControlls::changed() {
    if (auto w = window_.lock()) w->commitChanged();
}

void SnapshotAvatarControlls::send(const char* type) {
    dispatchEvent(std::make_shared<platform::Event>(Text(type)));
}

void SnapshotAvatarControlls::showAnimationNames() {
    auto labels = std::make_shared<ArrayCollection>();
    auto& resources = texts::resources();
    for (const char* name : animationNames())
        labels->addItem(Value(
            resources.getString(Text(KalvoModuleSnapshot::AVATAR_BUNDLE), Text(std::string("animation_") + name))));
    // The choice is read before the list is replaced and set again after it, so a change of texts
    // doesn't lose the selected animation.
    const int chosen = animateComboBox_->selectedIndex();
    animateComboBox_->setDataProvider(labels);
    animateComboBox_->setSelectedIndex(chosen);
}

void SnapshotAvatarControlls::animationChosen() {
    const int index = animateComboBox_->selectedIndex();
    const auto& names = animationNames();
    // An index below 0 means nothing is chosen; the upper check protects the array access.
    if (index < 0 || index >= static_cast<int>(names.size())) return;
    dispatchEvent(std::make_shared<AvatarPlayAnimationEvent>(Text(AvatarPlayAnimationEvent::PLAY), Text(names[index])));
}

}  // namespace kalvo::snapshot
