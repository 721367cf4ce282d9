/*
 * Shows the counts of the model's map as a column of labels. A property change of the model, a new
 * model and the creation of the children all lead to refresh, which rebuilds the labels from
 * lines.
 */
#include "module/world2/hlo/view/FunctionalItemInventoryWindow.h"

#include <algorithm>
#include <string>

#include "module/world2/World2.texts.h"
#include "module/world2/hlo/FunctionalItemInventoryProxy.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"

namespace kalvo {

FunctionalItemInventoryWindow::FunctionalItemInventoryWindow() {
    setAutomationName(Text("FunctionalItemInventoryWindow"));
    setTitle(texts::world::functionalItemInventoryTitle);
    setShowCloseButton(true);
    setWidth(240);
    setHeight(300);
}

FunctionalItemInventoryWindow::~FunctionalItemInventoryWindow() = default;

void FunctionalItemInventoryWindow::setModel(const std::shared_ptr<FunctionalItemInventoryProxy>& model) {
    model_ = model;
    // The old model's subscription is dropped even when the new model is null, so the window
    // follows one model at most.
    modelChange_.reset();
    if (model) {
        modelChange_ = model->addEventListener(Text(platform::PropertyChangeEvent::PROPERTY_CHANGE),
                                               weakly(this, &FunctionalItemInventoryWindow::refresh));
    }
    refresh();
}

void FunctionalItemInventoryWindow::createChildren() {
    KalvoWindow::createChildren();
    list_ = std::make_shared<platform::VBox>();
    list_->setName(Text("functionalItemList"));
    addChild(list_);
    // A model set before the list existed has shown nothing so far; this fills in its lines.
    refresh();
}

std::vector<Text> FunctionalItemInventoryWindow::lines() const {
    std::vector<Text> out;
    auto model = model_.lock();
    // The model is held weakly, so once it is gone, or while it has no map, there are no lines.
    const auto& counts = model ? model->functionalItemCountBySku() : nullptr;
    if (!counts) return out;
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& [key, v] : counts->members().entries())
        entries.emplace_back(key.str(), platform::toDisplayText(v).str());
    // Pairs sort by sku first, comparing characters by code, so "Water" comes before "apple".
    // Counts are text here: "water" with 3 gives "water: 3".
    std::sort(entries.begin(), entries.end());
    for (const auto& [sku, count] : entries) out.emplace_back(sku + ": " + count);
    return out;
}

void FunctionalItemInventoryWindow::refresh() {
    // setModel may run before createChildren has made the list.
    if (!list_) return;
    // labels_ remembers which children to take out; it is cleared before the new labels are added,
    // so none is removed twice.
    for (auto& label : labels_) list_->removeChild(label);
    labels_.clear();
    for (const Text& line : lines()) {
        auto label = std::make_shared<platform::Label>();
        label->setText(line);
        list_->addChild(label);
        labels_.push_back(label);
    }
}

}  // namespace kalvo
