/*
 * Builds the shop's preview column, with a name bar above the area that holds the model, and turns
 * presses in it into events. Setters store their value and, where a child shows it, apply it if
 * that child exists; createChildren applies most stored values when it builds the children. Wishes
 * for the shop, such as opening the undress panel or renaming the style, go out as events of the
 * canvas itself. Turning and animation requests are sent to the avatarPreview_ object instead and
 * are dropped while there is none. A drag runs from pressAt through moveTo to release, and a NaN
 * in dragStartX_ means that none is running.
 */
#include "framework/avatarShop/view/AvatarPreviewCanvas.h"

#include <cmath>
#include <string>

#include "framework/avatarShop/AvatarShop.texts.h"
#include "framework/avatarShop/events/ShopAvatarEvents.h"
#include "framework/creatorAvatar/view/AvatarPlayAnimationEvent.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/RichTextControls.h"
#include "platform/ui/controls/TextInput.h"
#include "platform/util/WeakSelf.h"
#include "runtime/events/KalvoVMEvent.h"
#include "texts/Texts.gen.h"
#include "uikit/view/controls/LocaleText.h"

namespace kalvo {

namespace {

// Width and height of the square buttons; the undress button has its own size.
constexpr double kButton = 37;

std::shared_ptr<platform::Button> button(const char* name, const char* style, double w, double h) {
    auto b = std::make_shared<platform::Button>();
    b->setName(Text(name));
    b->setStyleName(Text(style));
    b->setWidth(w);
    b->setHeight(h);
    b->setUseHandCursor(true);
    return b;
}

template <class T>
void dispatchChange(platform::UIComponent& c, const char* property, const T& old, const T& now) {
    c.dispatchPropertyChange(Text(property), Value(old), Value(now));
}

}  // namespace

AvatarPreviewCanvas::AvatarPreviewCanvas() {
    setPercentWidth(100);
    setPercentHeight(100);
    // The model's view is larger than the shop's column; measured, it would push the purchase
    // button below the window, where it is cut off and cannot be pressed.
    setExplicitMinWidth(0);
    setExplicitMinHeight(0);
}

AvatarPreviewCanvas::~AvatarPreviewCanvas() = default;

// A half-transparent white glow, put on the model's holder while the mouse is over it.
platform::GlowFilter AvatarPreviewCanvas::glow() {
    platform::GlowFilter g;
    g.color = 0xFFFFFF;
    g.alpha = 0.5;
    g.blurX = 12;
    g.blurY = 12;
    g.strength = 2;
    return g;
}

void AvatarPreviewCanvas::setAnimationPreviewEnabled(bool value) {
    // Before the children exist the flag is just stored, and createChildren reads it. The test for
    // the combo box keeps a repeated call from adding a second chooser.
    animationPreviewEnabled_ = value;
    // Children made already: the chooser comes in where they would have put it, after the undress button.
    if (value && !animateComboBox_ && undressButton_) addAnimationChooser();
}

// --- properties

void AvatarPreviewCanvas::setAvatarIsRendering(bool value) {
    if (value == avatarIsRendering_) return;
    // No child changes here. The flag is read on the next roll-over, which then shows no glow, and
    // by mayTurn, so a drag under way ends at its next move.
    avatarIsRendering_ = value;
    dispatchChange(*this, "avatarIsRendering", !value, value);
}

void AvatarPreviewCanvas::setPreviewThumb(Value source) {
    if (strictEquals(source, previewThumb_)) return;
    const Value old = previewThumb_;
    // A thumbnail that is set also stops turning by drag, because mayTurn asks for an empty one.
    previewThumb_ = std::move(source);
    if (thumbnail_) thumbnail_->setSource(previewThumb_);
    dispatchPropertyChange(Text("previewThumb"), old, previewThumb_);
}

void AvatarPreviewCanvas::setIsNameEditable(bool value) {
    if (value == isNameEditable_) return;
    isNameEditable_ = value;
    if (editButton_) editButton_->setVisible(value);
    dispatchChange(*this, "isNameEditable", !value, value);
}

void AvatarPreviewCanvas::setDisplayGenderChangeButton(bool value) {
    if (value == displayGenderChangeButton_) return;
    displayGenderChangeButton_ = value;
    if (sexChangeButton_) sexChangeButton_->setVisible(value);
    dispatchChange(*this, "displayGenderChangeButton", !value, value);
}

void AvatarPreviewCanvas::setAvatarName(Text name) {
    if (name == avatarName_) return;
    const Text old = avatarName_;
    avatarName_ = std::move(name);
    // While the user is typing, the field keeps the typed text; the new name is still stored and
    // announced.
    if (nameField_ && !editing_) nameField_->setText(avatarName_);
    dispatchChange(*this, "avatarName", old, avatarName_);
}

void AvatarPreviewCanvas::setBundle(Text bundle) {
    if (bundle == bundle_) return;
    const Text old = bundle_;
    bundle_ = std::move(bundle);
    // One arrow stands for all three controls: createChildren makes them in a single run, so if
    // this one exists the others do too.
    if (leftArrow_) {
        const Value name[] = {Value(avatarName_)};
        const Text rotate = localeText(bundle_.view(), "rotateButton", Args(name));
        leftArrow_->setToolTip(rotate);
        rightArrow_->setToolTip(rotate);
        previewHolder_->setToolTip(localeText(bundle_.view(), "undressPaneTooltip", Args(name)));
    }
    dispatchChange(*this, "bundle", old, bundle_);
}

// --- the layers of the 3D view holder

void AvatarPreviewCanvas::setAvatarPreview(DisplayObjectPtr view) {
    // A view may arrive before the children were made; initializing here provides the holder that
    // the lines below need.
    if (!previewHolder_) initialize();
    // The old view is removed only while it is still in this holder, since it may have been taken
    // elsewhere in the meantime.
    if (avatarPreview_ && previewHolder_->getChildIndex(avatarPreview_) >= 0)
        previewHolder_->removeChild(avatarPreview_);
    avatarPreview_ = std::move(view);
    if (avatarPreview_) previewHolder_->addChild(avatarPreview_);
    // The foreground stays on top of the view.
    if (appearanceForeground_) previewHolder_->addChild(appearanceForeground_);
}

void AvatarPreviewCanvas::setAppearanceForeground(DisplayObjectPtr layer) {
    if (!previewHolder_) initialize();
    if (appearanceForeground_ && previewHolder_->getChildIndex(appearanceForeground_) >= 0)
        previewHolder_->removeChild(appearanceForeground_);
    appearanceForeground_ = std::move(layer);
    // Added last, so it lies over the view. Null just takes the old layer away.
    if (appearanceForeground_) previewHolder_->addChild(appearanceForeground_);
}

void AvatarPreviewCanvas::setAppearanceBackground(DisplayObjectPtr layer) {
    if (!previewHolder_) initialize();
    if (appearanceBackground_ && previewHolder_->getChildIndex(appearanceBackground_) >= 0)
        previewHolder_->removeChild(appearanceBackground_);
    appearanceBackground_ = std::move(layer);
    // Index 0 puts the layer beneath the view and the foreground, whichever of the three was set
    // first.
    if (appearanceBackground_) previewHolder_->addChildAt(appearanceBackground_, 0);
}

// --- children

void AvatarPreviewCanvas::createChildren() {
    Canvas::createChildren();
    // The handlers hold the panel weakly. The panel owns the children that keep these handlers, so
    // a strong pointer would form a cycle and neither would be freed.
    std::weak_ptr<AvatarPreviewCanvas> weak = std::static_pointer_cast<AvatarPreviewCanvas>(shared_from_this());
    auto on = [&](const std::shared_ptr<platform::UIComponent>& target, const char* type, auto handler) {
        // The subscriptions are collected in listeners_, so they last as long as the panel keeps
        // that list.
        listeners_.push_back(target->addEventListener(
            Text(type), weakly(weak, [handler](AvatarPreviewCanvas* self, platform::Event& e) { handler(*self, e); })));
    };

    nameBar_ = std::make_shared<platform::Canvas>();
    nameBar_->setY(2);
    nameBar_->setHeight(37);
    nameBar_->setPercentWidth(100);
    addChild(nameBar_);
    nameField_ = std::make_shared<platform::TextInput>();
    nameField_->setName(Text("avatarStyleName"));
    nameField_->setStyleName(Text("formTextInput16"));
    // The name is for reading until the edit button enables the field.
    nameField_->setEnabled(false);
    nameField_->setText(avatarName_);
    for (const char* side : {"left", "right", "top"}) nameField_->setStyle(Text(side), Value(5));
    nameBar_->addChild(nameField_);
    editButton_ = button("editStyleName", "editButtonAvatar", kButton, kButton);
    editButton_->setStyle(Text("right"), Value(27));
    // Takes up a value set before the button existed, as the gender button does below.
    editButton_->setVisible(isNameEditable_);
    nameBar_->addChild(editButton_);
    sexChangeButton_ = button("sexChangeButton", "previewGenderButton", kButton, kButton);
    sexChangeButton_->setX(8);
    sexChangeButton_->setVisible(displayGenderChangeButton_);
    nameBar_->addChild(sexChangeButton_);

    main_ = std::make_shared<platform::Canvas>();
    main_->setName(Text("main"));
    main_->setStyle(Text("top"), Value(MAIN_TOP));
    for (const char* side : {"left", "right", "bottom"}) main_->setStyle(Text(side), Value(0));
    // The centred model reaches out of the area; it is cut, never a reason to grow.
    main_->setExplicitMinWidth(0);
    main_->setExplicitMinHeight(0);
    // Clear, but there to be pressed anywhere.
    main_->setStyle(Text("backgroundColor"), Value(0));
    main_->setStyle(Text("backgroundAlpha"), Value(0.0));
    addChild(main_);
    thumbnail_ = std::make_shared<platform::Image>();
    thumbnail_->setPercentWidth(100);
    thumbnail_->setPercentHeight(100);
    thumbnail_->setSource(previewThumb_);
    main_->addChild(thumbnail_);
    previewHolder_ = std::make_shared<platform::Canvas>();
    previewHolder_->setName(Text("avatarPreviewComp"));
    // Scale and offsets apply to the holder, so they hold for whichever view or layer is put into
    // it.
    previewHolder_->setScaleX(PREVIEW_SCALE);
    previewHolder_->setScaleY(PREVIEW_SCALE);
    previewHolder_->setStyle(Text("horizontalCenter"), Value(PREVIEW_OFFSET_X));
    previewHolder_->setStyle(Text("verticalCenter"), Value(PREVIEW_OFFSET_Y));
    main_->addChild(previewHolder_);
    leftArrow_ = button("leftArrow", "arrowAvatarLeft", kButton, kButton);
    leftArrow_->setStyle(Text("left"), Value(0));
    leftArrow_->setStyle(Text("verticalCenter"), Value(0));
    main_->addChild(leftArrow_);
    rightArrow_ = button("rightArrow", "arrowAvatarRight", kButton, kButton);
    rightArrow_->setStyle(Text("right"), Value(0));
    rightArrow_->setStyle(Text("verticalCenter"), Value(0));
    main_->addChild(rightArrow_);
    undressButton_ = button("undressButton", "shopUndressButtonNew", 46, 30);
    main_->addChild(undressButton_);
    // Has to follow the undress button, because the chooser's place is worked out from that
    // button's index.
    if (animationPreviewEnabled_) addAnimationChooser();
    squareWarning_ = std::make_shared<platform::Canvas>();
    squareWarning_->setName(Text("squareWarning"));
    squareWarning_->setStyleName(Text("blackBackground"));
    squareWarning_->setStyle(Text("backgroundAlpha"), Value(0.2));
    squareWarning_->setPercentWidth(100);
    squareWarning_->setPercentHeight(100);
    // The warning covers the whole area, so it must let the mouse through; otherwise the arrows
    // and the model beneath could not be pressed.
    squareWarning_->setMouseEnabled(false);
    squareWarning_->setMouseChildren(false);
    auto warning = std::make_shared<platform::Label>();
    warning->setStyleName(Text("redFont"));
    warning->setSelectable(false);
    warning->setText(texts::shop::previewSquareWarning);
    warning->setPercentWidth(100);
    warning->setPercentHeight(100);
    squareWarning_->addChild(warning);
    main_->addChild(squareWarning_);

    // A click on the model and one on the undress button send the same event.
    on(previewHolder_, platform::MouseEvent::CLICK, [](AvatarPreviewCanvas& c, platform::Event&) {
        c.dispatchEvent(std::make_shared<platform::Event>(Text(OPEN_SHOP_UNDRESS)));
    });
    on(undressButton_, platform::MouseEvent::CLICK, [](AvatarPreviewCanvas& c, platform::Event&) {
        c.dispatchEvent(std::make_shared<platform::Event>(Text(OPEN_SHOP_UNDRESS)));
    });
    on(previewHolder_, platform::MouseEvent::ROLL_OVER, [](AvatarPreviewCanvas& c, platform::Event&) {
        // The filter is chosen at the moment of pointing: during rendering an empty list is set,
        // so no glow appears.
        c.previewHolder_->setFilters(c.avatarIsRendering_ ? platform::FilterList{} : platform::FilterList{glow()});
    });
    on(previewHolder_, platform::MouseEvent::ROLL_OUT,
       [](AvatarPreviewCanvas& c, platform::Event&) { c.previewHolder_->setFilters({}); });
    on(sexChangeButton_, platform::MouseEvent::CLICK, [](AvatarPreviewCanvas& c, platform::Event&) {
        c.dispatchEvent(std::make_shared<ShopAvatarEvent>(Text(ShopAvatarEvent::CHANGE_GENDER), true));
    });
    // The model turns while an arrow is held down. Roll-out stops it as well as mouse-up, because
    // a button released outside the arrow would send it no mouse-up and the model would go on
    // turning.
    for (auto [arrow, start] : {std::pair{leftArrow_, "autoRotateLeft"}, std::pair{rightArrow_, "autoRotateRight"}}) {
        // A plain copy for the handler below, as lambdas cannot capture a structured binding
        // before C++20.
        const char* type = start;
        on(arrow, platform::MouseEvent::MOUSE_DOWN,
           [type](AvatarPreviewCanvas& c, platform::Event&) { c.request(type); });
        for (const char* stop : {platform::MouseEvent::MOUSE_UP, platform::MouseEvent::ROLL_OUT})
            on(arrow, stop, [](AvatarPreviewCanvas& c, platform::Event&) { c.request("autoRotateStop"); });
    }
    // The button has two roles: the first press opens the field for typing, the next one commits
    // the name.
    on(editButton_, platform::MouseEvent::CLICK, [](AvatarPreviewCanvas& c, platform::Event&) {
        if (!c.editing_) {
            c.editing_ = true;
            c.nameField_->setEnabled(true);
            return;
        }
        c.commitName();
    });
    on(nameField_, platform::TextInput::ENTER, [](AvatarPreviewCanvas& c, platform::Event&) {
        // Enter does the same as the second press of the edit button, and is ignored when no
        // editing is open.
        if (c.editing_) c.commitName();
    });
    on(main_, platform::MouseEvent::MOUSE_DOWN, [](AvatarPreviewCanvas& c, platform::Event& e) {
        auto* mouse = dynamic_cast<platform::MouseEvent*>(&e);
        if (!mouse) return;
        // Stage coordinates are turned into those of main_, the same system moveTo uses, so start
        // and current position can be subtracted.
        const auto local = c.main_->globalToLocal({mouse->stageX, mouse->stageY});
        c.pressAt(local.x, e);
    });
    on(std::static_pointer_cast<platform::UIComponent>(shared_from_this()), "creationComplete",
       [](AvatarPreviewCanvas& c, platform::Event&) { c.onCreationComplete(); });
}

void AvatarPreviewCanvas::addAnimationChooser() {
    animateComboBox_ = std::make_shared<platform::ComboBox>();
    animateComboBox_->setName(Text("animateComboBox"));
    animateComboBox_->setEditable(false);
    animateComboBox_->setWidth(100);
    animateComboBox_->setHeight(24);
    animateComboBox_->setStyle(Text("right"), Value(0));
    animateComboBox_->setStyle(Text("top"), Value(0));
    // The entries are the animations' names in the user's language, in the order of ANIMATIONS.
    auto labels = std::make_shared<ArrayCollection>();
    for (const char* name : ANIMATIONS) {
        // An animation without a translated text shows its plain name, so the list keeps one entry
        // for each animation and its indexes stay those of ANIMATIONS.
        const Text label = findText(texts::shopAvatar::BUNDLE, std::string("animation_") + name);
        labels->addItem(Value(label.isNull() ? Text(name) : label));
    }
    animateComboBox_->setDataProvider(labels);
    listeners_.push_back(animateComboBox_->addEventListener(Text(platform::Event::CHANGE),
                                                            weakly(this, &AvatarPreviewCanvas::animationChosen)));
    // Directly after the undress button in the child order, which gives the same place whether the
    // chooser is made with the other children or added later.
    main_->addChildAt(animateComboBox_, main_->getChildIndex(undressButton_) + 1);
}

void AvatarPreviewCanvas::animationChosen() {
    const int index = animateComboBox_ ? animateComboBox_->selectedIndex() : -1;
    // Covers -1, meaning no chooser or no selection, and guards the array access below.
    if (index < 0 || index >= static_cast<int>(ANIMATIONS.size())) return;
    playAnimation(Text(ANIMATIONS[static_cast<std::size_t>(index)]));
}

void AvatarPreviewCanvas::onCreationComplete() {
    // The runtime-version warning is kept only when asked for at this point.
    if (!squareStatus_ && squareWarning_ && squareWarning_->parent()) main_->removeChild(squareWarning_);
}

// Ends the editing and sends the typed name out in an event. avatarName_ is not changed here; it
// changes when setAvatarName is called.
void AvatarPreviewCanvas::commitName() {
    const Text name = nameField_->text();
    // An empty name is refused: the editor stays open.
    if (name.empty()) return;
    // Cleared before the event goes out: a listener that answers with setAvatarName then finds
    // editing closed, and the field takes the name.
    editing_ = false;
    nameField_->setEnabled(false);
    dispatchEvent(
        std::make_shared<AvatarStyleNameChangeEvent>(Text(AvatarStyleNameChangeEvent::STYLE_NAME_CHANGE), name));
}

// Ends an open edit without sending the name. It may be called before the children exist.
void AvatarPreviewCanvas::close() {
    editing_ = false;
    if (nameField_) nameField_->setEnabled(false);
}

void AvatarPreviewCanvas::playAnimation(const Text& name) {
    if (!avatarPreview_) return;
    avatarPreview_->dispatchEvent(
        std::make_shared<AvatarPlayAnimationEvent>(Text(AvatarPlayAnimationEvent::PLAY), name));
}

// --- turning by dragging

bool AvatarPreviewCanvas::mayTurn() const {
    // A drag needs interaction allowed, a view to turn, no rendering under way and no thumbnail
    // set.
    return canInteract_ && avatarPreview_ && !avatarIsRendering_ && previewThumb_.isNullish();
}

bool AvatarPreviewCanvas::isButtonHit(const platform::Event& press) const {
    auto* target = dynamic_cast<const DisplayObject*>(press.target());
    const DisplayObject* controls[] = {editButton_.get(), sexChangeButton_.get(), leftArrow_.get(),
                                       rightArrow_.get(), undressButton_.get(),   animateComboBox_.get()};
    for (const DisplayObject* b : controls)
        for (const DisplayObject* t = target; b && t; t = t->parent().get())
            if (t == b) return true;
    return false;
}

void AvatarPreviewCanvas::request(const char* type, Value data) {
    if (!avatarPreview_) return;
    // Without data a plain event is enough; with data, such as the degrees of a turn, the value
    // travels in a data event.
    if (data.isUndefined())
        avatarPreview_->dispatchEvent(std::make_shared<platform::Event>(Text(type)));
    else
        avatarPreview_->dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(type), std::move(data), false, true));
}

void AvatarPreviewCanvas::pressAt(double x, const platform::Event& press) {
    // Presses on the controls bubble up to main_ as well; without this test, holding an arrow
    // would also start a drag.
    if (!mayTurn() || isButtonHit(press)) return;
    dragStartX_ = x;
    moves_ = 0;
    request("startManualRotation");
    Stage* stage = this->stage();
    if (!stage) return;
    std::weak_ptr<AvatarPreviewCanvas> weak = std::static_pointer_cast<AvatarPreviewCanvas>(shared_from_this());
    // The stage is followed rather than main_, so the drag goes on, and its end is noticed, when
    // the mouse leaves the preview.
    dragMoves_.follow(*stage, Text(platform::MouseEvent::MOUSE_MOVE),
                      weakly(weak, [](AvatarPreviewCanvas* self, platform::Event& e) {
                          if (auto* mouse = dynamic_cast<platform::MouseEvent*>(&e))
                              self->moveTo(self->main_->globalToLocal({mouse->stageX, mouse->stageY}).x);
                      }));
    dragRelease_.follow(*stage, Text(platform::MouseEvent::MOUSE_UP), weakly(weak, &AvatarPreviewCanvas::release));
}

void AvatarPreviewCanvas::moveTo(double x) {
    // A move that arrives after the drag has ended is ignored.
    if (std::isnan(dragStartX_)) return;
    // Conditions can change during a drag, for example when rendering starts; the drag is then
    // ended properly instead of just pausing.
    if (!mayTurn()) {
        release();
        return;
    }
    const double halfWidth = main_->width() / 2;
    // Measured from the start of the drag, not from the last move, so rounding does not add up.
    // With main_ 300 wide, a drag from 200 to 125 gives 75 / 150 = 0.5, half of
    // DEGREES_PER_HALF_WIDTH. Moving right gives a negative angle, and a width of 0 gives 0
    // instead of a division by zero.
    const double fraction = halfWidth > 0 ? (dragStartX_ - x) / halfWidth : 0;
    // Cut toward zero, so small moves to the left and to the right both give 0.
    const auto degrees = static_cast<long>(std::trunc(fraction * DEGREES_PER_HALF_WIDTH));
    request("applyManualRotation", Value(Text(std::to_string(degrees))));
    // The flag goes up at the second move, so a single one does not count as turning.
    if (++moves_ == 2) turning_ = true;
}

void AvatarPreviewCanvas::release() {
    // Makes a second call harmless, so the stop request is sent once for each drag.
    if (std::isnan(dragStartX_)) return;
    // Marked as ended before anything else, so a call that comes back in through the stop request
    // returns at the test above.
    dragStartX_ = std::numeric_limits<double>::quiet_NaN();
    turning_ = false;
    dragMoves_.reset();
    dragRelease_.reset();
    request("stopManualRotation");
}

}  // namespace kalvo
