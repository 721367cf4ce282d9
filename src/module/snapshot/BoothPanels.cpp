#include "module/snapshot/BoothPanels.h"

#include "module/snapshot/SnapshotWindow.h"
#include "module/snapshot/curtains/ChangeCurtainsComponent.h"
#include "module/snapshot/curtains/CurtainImageComponent.h"
#include "module/snapshot/picture/TakePictureComponent.h"

namespace kalvo::snapshot {

std::shared_ptr<platform::UIComponent> BoothPanels::makeCurtainView(const Value& img, SnapshotWindow&) {
    auto curtain = img.as<CurtainImage>();
    if (!curtain) return nullptr;
    auto view = std::make_shared<CurtainImageComponent>();
    view->setImg(std::move(curtain));
    return view;
}

bool BoothPanels::showsPicture(const platform::UIComponent& view, const Value& img) const {
    const auto* curtainView = dynamic_cast<const CurtainImageComponent*>(&view);
    auto curtain = img.as<CurtainImage>();
    return curtainView && curtain && curtainView->img() == curtain;
}

std::shared_ptr<platform::UIComponent> BoothPanels::makeCurtainChooser(SnapshotWindow& window) {
    auto chooser = std::make_shared<ChangeCurtainsComponent>();
    chooser->setBackgrounds(window.backgrounds());
    chooser->setForegrounds(window.foregrounds());
    chooser->setCurrentColor(window.bkgColor());
    return chooser;
}

std::shared_ptr<platform::UIComponent> BoothPanels::makePicturePanel(SnapshotWindow& window) {
    auto panel = std::make_shared<TakePictureComponent>();
    panel->setTarget(window.picContent());
    return panel;
}

}  // namespace kalvo::snapshot
