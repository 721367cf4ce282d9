/*
 * Lays out one row per reward from the public lists and turns a click on the dialog's button into
 * a CLOSE event. The lists are read once, when addCopy runs, so they must be filled before that;
 * later changes do not reach the rows.
 */
#include "module/tasks/view/DialogReactivation.h"

#include "platform/events/Event.h"
#include "platform/ui/controls/Label.h"
#include "uikit/view/images/QueuedImage.h"

namespace kalvo {

DialogReactivation::DialogReactivation() {
    clicked_ = addEventListener(Text(DIALOG_BUTTON_CLICKED), [this](platform::Event&) { close(); });
}

void DialogReactivation::close() {
    dispatchEvent(std::make_shared<platform::Event>(Text(CLOSE)));
}

void DialogReactivation::addCopy() {
    BaseDialog::addCopy();
    rows_ = std::make_shared<VBox>();
    // Runs to the end of the longer list: three pictures and two texts give three rows, the last
    // with an empty text.
    for (std::size_t i = 0; i < pics.size() || i < rewardTexts.size(); ++i) {
        auto row = std::make_shared<HBox>();
        row->setStyle(Text("verticalAlign"), Value(Text("middle")));
        // The picture sits in a frame of its own size; a product's picture at its given place.
        auto frame = std::make_shared<Canvas>();
        auto picture = std::make_shared<ResourceImage>();
        const std::optional<platform::Rectangle> place =
            dimensions && i < dimensions->size() ? (*dimensions)[i] : std::nullopt;
        if (place) {
            picture->move(place->x, place->y);
            picture->setWidth(place->width);
            picture->setHeight(place->height);
            // The frame reaches to the picture's far edge, offset included: x 10 and width 40 make
            // it 50 wide.
            frame->setWidth(place->x + place->width);
            frame->setHeight(place->y + place->height);
        } else {
            picture->setWidth(PICTURE_SIZE);
            picture->setHeight(PICTURE_SIZE);
            frame->setWidth(PICTURE_SIZE);
            frame->setHeight(PICTURE_SIZE);
        }
        // Without a source the frame still keeps its size, so the text stays beside an empty
        // space.
        if (i < pics.size() && !pics[i].isNull() && !pics[i].empty()) picture->setSource(Value(pics[i]));
        frame->addChild(picture);
        row->addChild(frame);
        auto text = std::make_shared<platform::Label>();
        text->setText(i < rewardTexts.size() && !rewardTexts[i].isNull() ? rewardTexts[i] : Text(""));
        row->addChild(text);
        rows_->addChild(row);
    }
    vBoxContainer_->addChild(rows_);
}

}  // namespace kalvo
