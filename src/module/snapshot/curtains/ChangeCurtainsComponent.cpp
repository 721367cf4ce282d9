/*
 * Builds the curtain panel and passes data between its owner and its parts. Lists and colour that
 * are set before the children exist are only stored, and createChildren hands them on; later calls
 * reach the children directly. An edit request from either list ends in edit(), which lays a
 * single reused editor over the whole panel until that editor reports "back". The host is read
 * only while the children are created, so it has to be set before then.
 */
#include "module/snapshot/curtains/ChangeCurtainsComponent.h"

#include "module/snapshot/Snapshot.texts.h"
#include "module/snapshot/curtains/AddInfo.h"
#include "module/snapshot/curtains/EditCurtainImageComponent.h"
#include "module/snapshot/curtains/ManageCurtainComponent.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/RichTextControls.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "runtime/events/KalvoVMEvent.h"
#include "texts/Shared.texts.h"
#include "uikit/view/controls/Button.h"

namespace kalvo::snapshot {

ChangeCurtainsComponent::ChangeCurtainsComponent() {
    setPercentWidth(100);
    setPercentHeight(100);
    // Both given lists begin with their back row, so the way back is there even before, or
    // without, any loaded picture.
    givenBackgrounds_ = std::make_shared<ArrayCollection>(ValueList{AddInfo::row(AddInfo::BACK(), Text(rows::BKG))});
    givenForegrounds_ = std::make_shared<ArrayCollection>(ValueList{AddInfo::row(AddInfo::BACK(), Text(rows::FRG))});
}

ChangeCurtainsComponent::~ChangeCurtainsComponent() = default;

std::shared_ptr<ManageCurtainComponent> ChangeCurtainsComponent::makeList(const Text& type) {
    return std::make_shared<ManageCurtainComponent>(type);
}

void ChangeCurtainsComponent::startLoads() {
    // The host is held weakly. If it was not set or is gone, nothing is loaded and the given lists
    // keep just their back rows.
    if (auto host = host_.lock()) host->loadGivenCurtains(givenBackgrounds_, givenForegrounds_);
}

// Runs after the setters may already have been called, so the stored colour, host and lists are
// applied to the new children here.
void ChangeCurtainsComponent::createChildren() {
    colorLabel_ = std::make_shared<platform::Label>();
    colorLabel_->setText(texts::snapshot::selectBackgroundColor);
    addChild(colorLabel_);
    colorPicker_ = std::make_shared<platform::ColorPicker>();
    colorPicker_->setSelectedColor(currentColor_);
    addChild(colorPicker_);
    bkgs_ = makeList(Text(rows::BKG));
    bkgs_->setHost(host_);
    bkgs_->setCurtains(backgrounds_);
    bkgs_->setGiven(givenBackgrounds_);
    addChild(bkgs_);
    frgs_ = makeList(Text(rows::FRG));
    frgs_->setHost(host_);
    frgs_->setCurtains(foregrounds_);
    frgs_->setGiven(givenForegrounds_);
    addChild(frgs_);
    back_ = std::make_shared<uikit::Button>();
    back_->setLabel(texts::toolbar::generalBack);
    addChild(back_);
    auto weak = weakOf(this);
    partListeners_.push_back(
        colorPicker_->addEventListener(Text("change"), weakly(weak, &ChangeCurtainsComponent::colorChanged)));
    // One handler serves both lists, because the row in the event carries its own type.
    for (const auto& list : {bkgs_, frgs_})
        partListeners_.push_back(list->addEventListener(Text(ManageCurtainComponent::EDIT_CURTAIN),
                                                        weakly(weak, &ChangeCurtainsComponent::editRequested)));
    partListeners_.push_back(
        back_->addEventListener(Text(platform::MouseEvent::CLICK), weakly(weak, &ChangeCurtainsComponent::goBack)));
    startLoads();
}

void ChangeCurtainsComponent::setBackgrounds(std::shared_ptr<ArrayCollection> rows) {
    backgrounds_ = std::move(rows);
    // Before createChildren there is no list to tell; the stored rows are handed over there.
    if (bkgs_) bkgs_->setCurtains(backgrounds_);
}

void ChangeCurtainsComponent::setForegrounds(std::shared_ptr<ArrayCollection> rows) {
    foregrounds_ = std::move(rows);
    if (frgs_) frgs_->setCurtains(foregrounds_);
}

void ChangeCurtainsComponent::setCurrentColor(uint32_t rgb) {
    // Keeps the 24 colour bits and drops anything above them: 0xFF336699 becomes 0x336699.
    currentColor_ = rgb & 0xFFFFFF;
    if (colorPicker_) colorPicker_->setSelectedColor(currentColor_);
}

// Only announces the choice. currentColor_ stays as it is until setCurrentColor is called.
void ChangeCurtainsComponent::colorPicked(uint32_t rgb) {
    dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(COLOR_SELECTED), Value(static_cast<double>(rgb & 0xFFFFFF))));
}

void ChangeCurtainsComponent::goBack() {
    dispatchEvent(std::make_shared<platform::Event>(Text("back")));
    if (bkgs_) bkgs_->setViewState(Text(""));
    if (frgs_) frgs_->setViewState(Text(""));
}

void ChangeCurtainsComponent::colorChanged() {
    colorPicked(colorPicker_->selectedColor());
}

void ChangeCurtainsComponent::editRequested(platform::Event& e) {
    // The cast is unchecked, so this handler may only be subscribed to events that are a
    // KalvoVMDataEvent.
    edit(static_cast<KalvoVMDataEvent&>(e).data);
}

// A row without a curtain, such as an add row, still overwrites curtainToEdit_ with null and
// editType_ with the row's type, but neither opens nor closes the editor.
void ChangeCurtainsComponent::edit(const Value& row) {
    curtainToEdit_ = rows::curtainOf(row);
    editType_ = rows::typeOf(row);
    if (!curtainToEdit_) return;
    // The editor is made at the first request and then reused, so its "back" listener is
    // subscribed just once.
    if (!editor_) {
        editor_ = std::make_shared<EditCurtainImageComponent>();
        auto weak = weakOf(this);
        partListeners_.push_back(
            editor_->addEventListener(Text("back"), weakly(weak, &ChangeCurtainsComponent::closeEditor)));
    }
    editor_->setType(editType_);
    editor_->setImg(curtainToEdit_);
    // A second request while the editor is open only swaps its type and picture; it is already a
    // child.
    if (!editor_->parent()) addChild(editor_);
    viewState_ = Text(EDIT);
    invalidateDisplayList();
}

// Takes the editor out of the panel but keeps the object for the next edit. curtainToEdit_ and
// editType_ keep their last values.
void ChangeCurtainsComponent::closeEditor() {
    if (editor_ && editor_->parent()) removeChild(editor_);
    viewState_ = Text("");
    invalidateDisplayList();
}

// Uses the children without checking them, so it relies on createChildren having run. The lists
// are stacked from the top and the back button is placed from the bottom right corner.
void ChangeCurtainsComponent::updateDisplayList(double w, double h) {
    const double listHeight = bkgs_->getExplicitOrMeasuredHeight();
    colorLabel_->setActualSize(std::max(0.0, w - 60), 24);
    colorLabel_->move(10, 3);
    colorPicker_->setActualSize(colorPicker_->getExplicitOrMeasuredWidth(),
                                colorPicker_->getExplicitOrMeasuredHeight());
    // The label starts at 10 and is w - 60 wide, so it ends where the picker starts: at w = 400
    // both meet at x = 350. In a panel narrower than 60 the label shrinks to 0 and the picker
    // stays at 10.
    colorPicker_->move(std::max(10.0, w - 50), 3);
    bkgs_->setActualSize(w - 20, listHeight);
    bkgs_->move(10, COLOR_ROW_HEIGHT + 6);
    frgs_->setActualSize(w - 20, frgs_->getExplicitOrMeasuredHeight());
    // With a background list 80 high, that list starts at y = 36 and this one at 36 + 80 + 10 =
    // 126.
    frgs_->move(10, COLOR_ROW_HEIGHT + 6 + listHeight + 10);
    back_->setActualSize(std::max(uikit::Button::MIN_WIDTH, back_->getExplicitOrMeasuredWidth()),
                         uikit::Button::HEIGHT);
    // The button's top lies 29 above the bottom edge: at h = 300 it is at y = 271.
    back_->move(w - back_->width() - 10, h - BAR_HEIGHT + 5);
    if (editor_ && editor_->parent()) {
        editor_->setActualSize(w, h);
        editor_->move(0, 0);
    }
}

}  // namespace kalvo::snapshot
