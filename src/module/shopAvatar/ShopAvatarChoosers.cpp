/*
 * Draws the avatar shop's size pictures and runs its gender clip. A size chooser builds one
 * three-state button for each picture name; a click on another size leaves through sendSize as a
 * bubbling event, and the selection moves only when the owner answers with setSize, which ends in
 * showSize. The gender clip is driven by frame scripts: entering a frame poses both figures,
 * switches the click listeners and then runs the owner's action for that frame.
 */
#include "module/shopAvatar/ShopAvatarChoosers.h"

#include <cmath>

#include "domain/catalogue/Appearance.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "framework/shop/events/ShopEvents.h"
#include "platform/display/Graphics.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Sprite.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/WeakSelf.h"
#include "uikit/view/images/QueuedImage.h"

namespace kalvo {

namespace {

std::string_view valueOf(const WireEnum* e) {
    return e ? e->val().view() : std::string_view();
}

// The size pictures are drawn by the client: a figure of the picture's build ("thin", "normal",
// "fat") and sex, grey when not chosen, light under the pointer, in the sex's colour when chosen.
enum class PictureState { Unselected, Active, Selected };

// The name alone decides the drawing. "thinMan" gives a half width of 8 and the man's colour;
// "normalWoman" starts with neither "thin" nor "fat" and gets 12. The search for "Man" is
// case-sensitive, so the "man" inside "Woman" does not match.
std::shared_ptr<platform::Sprite> sizePicture(std::string_view name, PictureState state) {
    const bool man = name.find("Man") != std::string_view::npos;
    const double half = name.rfind("thin", 0) == 0 ? 8 : name.rfind("fat", 0) == 0 ? 17 : 12;
    const uint32_t chosen = man ? 0x3A7BD5 : 0xE05A8A;
    const uint32_t color = state == PictureState::Selected ? chosen
                           : state == PictureState::Active ? 0x9CC3EC
                                                           : 0xB4B4B4;
    auto s = std::make_shared<platform::Sprite>();
    auto& g = s->graphics();
    const double centre = SizeChooserBase::COLUMN_WIDTH / 2;
    g.beginFill(color);
    g.drawCircle(centre, 10, 8);
    // The widest man, half 17 around centre 25, covers x 8 to 42 and stays inside the 50 wide
    // column.
    if (man) {
        g.drawRoundRect(centre - half, 20, 2 * half, 48, 8, 8);
    } else {
        // A dress: narrow at the waist, wide at the hem.
        g.drawRoundRect(centre - half * 0.8, 20, 1.6 * half, 22, 8, 8);
        // The hem starts at y 40 while the upper part ends at 42, so the two overlap without a
        // gap. Its lower edge at 68 matches the man's, and the widest hem covers x 5 to 45.
        g.drawRoundRect(centre - half - 3, 40, 2 * half + 6, 28, 6, 6);
    }
    g.endFill();
    return s;
}

}  // namespace

// --- three-state picture

ThreeStateImage::ThreeStateImage() {
    setButtonMode(true);
    setUseHandCursor(true);
    // Pointer events then come from the button itself and not from the image inside it.
    setMouseChildren(false);
}

void ThreeStateImage::createChildren() {
    platform::Canvas::createChildren();
    image_ = std::make_shared<ResourceImage>();
    image_->setScaleContent(false);
    addChild(image_);
    // A selection made before the children existed is picked up here. The three pictures are read
    // directly, so they have to be set before this runs.
    show(selected_ ? imageSelected : imageUnselected);
    const auto weak = platform::weakOf(this);
    pointer_.push_back(addEventListener(
        Text(platform::MouseEvent::ROLL_OVER),
        [this](platform::Event&) {
            if (!selected_) show(imageActive);
        },
        weak));
    pointer_.push_back(addEventListener(
        Text(platform::MouseEvent::ROLL_OUT),
        [this](platform::Event&) { show(selected_ ? imageSelected : imageUnselected); }, weak));
}

void ThreeStateImage::setSelected(bool v) {
    selected_ = v;
    selectedChanged_ = true;
    invalidateProperties();
}

void ThreeStateImage::commitProperties() {
    platform::Canvas::commitProperties();
    // Without this check any unrelated property pass would replace the active picture while the
    // pointer is still over the button.
    if (!selectedChanged_) return;
    selectedChanged_ = false;
    show(selected_ ? imageSelected : imageUnselected);
}

// Remembers the picture even while there is no image yet, as a property pass may come before the
// children are made.
void ThreeStateImage::show(const Value& picture) {
    shown_ = picture;
    if (image_) image_->setSource(picture);
}

void ThreeStateImage::updateDisplayList(double w, double h) {
    platform::Canvas::updateDisplayList(w, h);
    if (!image_) return;
    const double iw = image_->getExplicitOrMeasuredWidth();
    image_->setActualSize(iw, image_->getExplicitOrMeasuredHeight());
    // Centred across and aligned to the top, on whole pixels: an image 41 wide in a width of 50
    // lies at round(4.5) = 5.
    image_->move(std::round((w - iw) / 2), 0);
}

void ThreeStateImage::dispose() {
    imageUnselected = imageActive = imageSelected = Value();
    pointer_.clear();
}

// --- the size choosers

SizeChooserBase::SizeChooserBase(std::vector<Column> columns) : columns_(std::move(columns)) {
    setStyle(Text("horizontalScrollPolicy"), Value(Text("off")));
    setStyle(Text("verticalScrollPolicy"), Value(Text("off")));
}

void SizeChooserBase::createChildren() {
    platform::Canvas::createChildren();
    for (const Column& column : columns_) {
        auto label = std::make_shared<platform::Label>();
        label->setText(Text(column.label));
        labels_.push_back(label);
        addChild(label);
        for (const char* name : column.pictures) {
            auto picture = std::make_shared<ThreeStateImage>();
            picture->setName(Text(name));
            // The pictures are filled in before addChild because the button's createChildren shows
            // one of them.
            picture->imageUnselected =
                Value(std::static_pointer_cast<Object>(sizePicture(name, PictureState::Unselected)));
            picture->imageActive = Value(std::static_pointer_cast<Object>(sizePicture(name, PictureState::Active)));
            picture->imageSelected = Value(std::static_pointer_cast<Object>(sizePicture(name, PictureState::Selected)));
            pictures_.emplace(name, picture);
            addChild(picture);
            // The column's size is copied into the listener, but currentSize() is asked at the
            // click, so a size set later is respected.
            clicks_.push_back(picture->addEventListener(
                Text(platform::MouseEvent::CLICK),
                [this, size = column.size](platform::Event&) {
                    // The current size is no choice; the owner updates the inputs.
                    if (size != currentSize()) sendSize(size);
                },
                platform::weakOf(this)));
        }
    }
    // A size set before this point found no pictures to mark, so the selection is applied now.
    showSize();
}

std::shared_ptr<ThreeStateImage> SizeChooserBase::picture(std::string_view name) const {
    auto it = pictures_.find(name);
    return it == pictures_.end() ? nullptr : it->second;
}

// With no size set, currentSize() is empty and no column with a real size matches, which leaves
// the pictures unselected. It relies on a virtual method and must not be called from the base
// constructor.
void SizeChooserBase::showSize() {
    for (const Column& column : columns_)
        for (const char* name : column.pictures)
            if (auto p = picture(name)) p->setSelected(column.size == currentSize());
}

void SizeChooserBase::updateDisplayList(double w, double h) {
    platform::Canvas::updateDisplayList(w, h);
    // Columns lie at x 0, 50 and 100. The check against labels_ makes this do nothing before the
    // children are made and after dispose.
    for (std::size_t i = 0; i < columns_.size() && i < labels_.size(); ++i) {
        const double x = static_cast<double>(i) * COLUMN_WIDTH;
        labels_[i]->setActualSize(COLUMN_WIDTH, LABEL_HEIGHT);
        labels_[i]->move(x, 0);
        // Both pictures of a column lie at the same place.
        for (const char* name : columns_[i].pictures)
            if (auto p = picture(name)) {
                p->setActualSize(COLUMN_WIDTH, PICTURE_HEIGHT);
                p->move(x, LABEL_HEIGHT);
            }
    }
}

// Click listeners go first, then the pictures drop their own listeners before the map lets go of
// them. Afterwards picture() finds nothing, so a late showSize has no effect.
void SizeChooserBase::dispose() {
    clicks_.clear();
    for (auto& [name, p] : pictures_) p->dispose();
    pictures_.clear();
    labels_.clear();
    while (numChildren() > 0) removeChildAt(0);
}

FigureChooserCanvas::FigureChooserCanvas()
    : SizeChooserBase({{"S", {"thinWoman", "thinMan"}, AvatarSize::S_VALUE},
                       {"M", {"normalWoman", "normalMan"}, AvatarSize::M_VALUE},
                       {"L", {"fatWoman", "fatMan"}, AvatarSize::L_VALUE}}) {}

// The visible pictures change before the property change is sent, so its listeners meet the new
// state. The event is sent for an equal value too.
void FigureChooserCanvas::setSex(std::shared_ptr<AvatarSex> sex) {
    const auto old = sex_;
    sex_ = std::move(sex);
    showSex();
    dispatchPropertyChange(Text("sex"), Value(std::static_pointer_cast<Object>(old)),
                           Value(std::static_pointer_cast<Object>(sex_)));
}

void FigureChooserCanvas::setSize(std::shared_ptr<AvatarSize> size) {
    const auto old = size_;
    size_ = std::move(size);
    showSize();
    dispatchPropertyChange(Text("size"), Value(std::static_pointer_cast<Object>(old)),
                           Value(std::static_pointer_cast<Object>(size_)));
}

void FigureChooserCanvas::showSex() {
    // A missing sex reads as an empty string, which is not male, so the women's pictures are
    // shown.
    const bool male = valueOf(sex_.get()) == AvatarSex::MALE_VALUE;
    for (const auto& [name, p] : pictures_) p->setVisible((name.find("Man") != std::string::npos) == male);
}

std::string_view FigureChooserCanvas::currentSize() const {
    return valueOf(size_.get());
}

// Wraps the size in a new object and leaves size_ alone. The event bubbles, so an ancestor can
// listen for it without knowing the chooser.
void FigureChooserCanvas::sendSize(std::string_view size) {
    dispatchEvent(std::make_shared<FigureSizeChangeEvent>(Text(FigureSizeChangeEvent::CHANGE_FIGURE_SIZE),
                                                          std::make_shared<AvatarSize>(Text(size)), true, true));
}

ChestChooserCanvas::ChestChooserCanvas()
    : SizeChooserBase({{"S", {"thinWoman"}, AvatarChestSize::S_VALUE},
                       {"M", {"normalWoman"}, AvatarChestSize::M_VALUE},
                       {"L", {"fatWoman"}, AvatarChestSize::L_VALUE}}) {
    // The columns reuse the women's picture names, so sizePicture draws the same figures here as
    // in the figure chooser.
    setStyle(Text("backgroundColor"), Value(0xFFFFFF));
}

void ChestChooserCanvas::setSize(std::shared_ptr<AvatarChestSize> size) {
    const auto old = size_;
    size_ = std::move(size);
    showSize();
    dispatchPropertyChange(Text("size"), Value(std::static_pointer_cast<Object>(old)),
                           Value(std::static_pointer_cast<Object>(size_)));
}

std::string_view ChestChooserCanvas::currentSize() const {
    return valueOf(size_.get());
}

void ChestChooserCanvas::sendSize(std::string_view size) {
    dispatchEvent(std::make_shared<ChestSizeChangeEvent>(Text(ChestSizeChangeEvent::CHANGE_CHEST_SIZE),
                                                         std::make_shared<AvatarChestSize>(Text(size)), true, true));
}

// --- the gender clip

namespace {

// The same two colours as the chosen state in sizePicture; change them together to keep figures
// and size pictures matching.
constexpr uint32_t kWomanColor = 0xE05A8A;
constexpr uint32_t kManColor = 0x3A7BD5;

// A simple standing figure: head and body, drawn around its feet's centre.
std::shared_ptr<platform::Sprite> figure(const char* name, uint32_t color) {
    auto s = std::make_shared<platform::Sprite>();
    s->setName(Text(name));
    s->setButtonMode(true);
    s->setUseHandCursor(true);
    auto& g = s->graphics();
    g.beginFill(color);
    // The origin lies between the feet: the body ends at y 0 and the head reaches up to -172.
    // Scaling in pose therefore keeps the feet in place.
    g.drawCircle(0, -150, 22);
    g.drawRoundRect(-30, -122, 60, 122, 16, 16);
    g.endFill();
    return s;
}

}  // namespace

GenderChooser::GenderChooser() {
    setTotalFrames(FRAMES);
    man_ = figure("man", kManColor);
    woman_ = figure("woman", kWomanColor);
    for (int frame = 1; frame <= FRAMES; ++frame)
        // The clip holds its own scripts, so they never outlive it.
        addFrameScript(frame - 1, [this, frame](platform::MovieClip&) { enter(frame); });
}

// Replaces an earlier action of the same frame; an empty function switches it off, as enter tests
// it before the call.
void GenderChooser::setFrameAction(int frame, std::function<void()> action) {
    actions_[frame] = std::move(action);
}

// The clip waits at frame 2 and nothing in this class plays it on; the turn towards frame 25
// starts when the owner does so.
void GenderChooser::bringManInFront() {
    gotoAndStop(MAN_REQUESTED);
}

void GenderChooser::bringWomanInFront() {
    gotoAndStop(WOMAN_REQUESTED);
}

void GenderChooser::enter(int frame) {
    // Children join once the clip is held, at its first frame.
    if (!man_->parent()) {
        addChild(man_);
        addChild(woman_);
    }
    // Posing reorders the children, so both figures must have joined the clip before it.
    pose(frame);
    const auto weak = platform::weakOf(this);
    if (frame == WOMAN_FRONT) {
        stop();
        manClick_ = man_->addEventListener(
            Text(platform::MouseEvent::CLICK), [this](platform::Event&) { bringManInFront(); }, weak);
    } else if (frame == MAN_REQUESTED + 1) {
        // Dropping the subscription ends the listening. Until this frame the man can still be
        // clicked while the clip waits at frame 2.
        manClick_ = {};
    } else if (frame == MAN_FRONT) {
        stop();
        womanClick_ = woman_->addEventListener(
            Text(platform::MouseEvent::CLICK), [this](platform::Event&) { bringWomanInFront(); }, weak);
    } else if (frame == WOMAN_REQUESTED + 1) {
        womanClick_ = {};
    }
    // Runs last, so an action that moves the clip on finds the pose and listeners of this frame
    // settled.
    if (auto it = actions_.find(frame); it != actions_.end() && it->second) it->second();
}

void GenderChooser::pose(int frame) {
    // 0: the woman in front, 1: the man; the turns move the figures around each other.
    double t = 0;
    // Frame 13 gives 11/23, about 0.48, and frame 14 gives 12/23, about 0.52. On the way back
    // frame 48 gives 1/23, leaving the last step to frame 1.
    if (frame > MAN_REQUESTED && frame < MAN_FRONT)
        t = static_cast<double>(frame - MAN_REQUESTED) / (MAN_FRONT - MAN_REQUESTED);
    else if (frame >= MAN_FRONT && frame <= WOMAN_REQUESTED)
        t = 1;
    else if (frame > WOMAN_REQUESTED)
        t = 1 - static_cast<double>(frame - WOMAN_REQUESTED) / (FRAMES + 1 - WOMAN_REQUESTED);
    const double front = 1, back = 0.7;
    const double angle = t * M_PI;
    // The figure in front stands left and low; the other right and smaller.
    auto place = [&](platform::Sprite& s, double phase) {
        // The phases differ by half a turn, so the two k values add up to 1. At t = 0 the woman
        // has k = 1, scale 1 and y 266, while the man has k = 0, scale 0.7 and y 236.
        const double k = (1 + std::cos(angle + phase)) / 2;  // 1: in front
        const double scale = back + (front - back) * k;
        s.setScaleX(scale);
        s.setScaleY(scale);
        s.setX(WIDTH * (0.35 + 0.3 * (1 - k)));
        s.setY(HEIGHT - 10 - 30 * (1 - k));
    };
    place(*woman_, 0);
    place(*man_, M_PI);
    // The figure nearer the front is drawn last.
    const bool manInFront = t > 0.5;
    // The order flips when t passes 0.5: the man comes on top at frame 14 and the woman again at
    // frame 38.
    setChildIndex(manInFront ? man_ : woman_, numChildren() - 1);
}

}  // namespace kalvo
