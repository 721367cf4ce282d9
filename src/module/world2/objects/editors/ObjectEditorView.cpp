/*
 * Lays out the rows of the editor forms and connects their inputs to the handlers the forms pass
 * in. createChildren sets the padding and then calls the form's buildRows, which adds rows from
 * top to bottom through addLabelRow and addInputRow. A handler gets the input's whole text at each
 * change and may answer through markInput.
 */
#include "module/world2/objects/editors/ObjectEditorView.h"

#include "platform/events/Event.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/WeakSelf.h"

namespace kalvo {

using platform::GridItem;
using platform::GridRow;

namespace {

constexpr double kInnerMargin = 5;
constexpr double kInputPercentWidth = 94;
constexpr int32_t kRefusedColor = 0xFF0000;

void addRow(platform::Grid& grid, const std::shared_ptr<DisplayObject>& content) {
    auto row = std::make_shared<GridRow>();
    row->setPercentWidth(100);
    auto item = std::make_shared<GridItem>();
    item->setPercentWidth(100);
    item->addChild(content);
    row->addChild(item);
    grid.addChild(row);
}

}  // namespace

ObjectEditorView::ObjectEditorView(std::string_view editorName) {
    setName(Text(editorName));
}

// The grid's own children are created before the form's rows, so a form that overrides buildRows
// can add to a grid that is already set up.
void ObjectEditorView::createChildren() {
    platform::Grid::createChildren();
    for (const char* side : {"paddingLeft", "paddingRight", "paddingTop", "paddingBottom"})
        setStyle(Text(side), Value(kInnerMargin));
    buildRows();
}

// The colour is set in both cases; the thickness alone, 1 or 0, decides whether the border shows.
void ObjectEditorView::markInput(platform::TextInput& input, bool accepted) {
    input.setStyle(Text("borderColor"), Value(kRefusedColor));
    input.setStyle(Text("borderThickness"), Value(int32_t(accepted ? 0 : 1)));
}

void ObjectEditorView::addLabelRow(std::string_view text) {
    auto label = std::make_shared<platform::Label>();
    label->setText(Text(text));
    addRow(*this, label);
}

std::shared_ptr<platform::TextInput> ObjectEditorView::addInputRow(std::optional<Text> restrict,
                                                                   std::function<void(const Text&)> onChange) {
    auto input = std::make_shared<platform::TextInput>();
    input->setPercentWidth(kInputPercentWidth);
    if (restrict) input->setRestrict(std::move(restrict));
    // The listener is stored on the input itself, so it holds the input weakly: a strong pointer
    // there would be a cycle that keeps the input alive.
    std::weak_ptr<platform::TextInput> weak = input;
    input
        ->addEventListener(
            Text(Event::CHANGE),
            platform::weakly(
                weak,
                [](platform::TextInput* in, const std::function<void(const Text&)>& changed) { changed(in->text()); },
                std::move(onChange)))
        .detach();
    addRow(*this, input);
    // Returned for forms that mark or prefill the input later; others can ignore it, since the row
    // already owns it.
    return input;
}

}  // namespace kalvo
