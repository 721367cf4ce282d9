/*
 * Shows a list of text rows as labels in a vertical box. Setting the list only stores it and marks
 * it changed; commitProperties() later replaces all labels together, so several changes before one
 * commit cost a single rebuild.
 */
#include "module/guimanager/view/ModuleInfoWindow.h"

#include "module/guimanager/GuiManager.texts.h"
#include "platform/ui/controls/Label.h"

namespace kalvo {

ModuleInfoWindow::ModuleInfoWindow() {
    setShowCloseButton(true);
    setAutomationName(Text("moduleInfoWindow"));
    setTitle(texts::toolbar::moduleInfoTitle());
    setWidth(360);
    setHeight(300);
}

void ModuleInfoWindow::createChildren() {
    KalvoWindow::createChildren();
    rowBox_ = std::make_shared<platform::VBox>();
    rowBox_->setName(Text("rowBox"));
    rowBox_->setPercentWidth(100);
    addChild(rowBox_);
    // A list may have been set before the box existed, so the next commit has to fill it.
    listChanged_ = true;
}

void ModuleInfoWindow::setModuleList(std::vector<ModuleInfoRow> rows) {
    moduleList_ = std::move(rows);
    listChanged_ = true;
    invalidateProperties();
}

void ModuleInfoWindow::commitProperties() {
    KalvoWindow::commitProperties();
    if (!listChanged_ || !rowBox_) return;
    listChanged_ = false;
    rowBox_->removeAllChildren();
    for (const auto& row : moduleList_) {
        auto line = std::make_shared<platform::Label>();
        line->setText(row.label);
        rowBox_->addChild(line);
    }
}

}  // namespace kalvo
