// Info windows and the page-level openers of the container's links and the toolbar's buttons.
#include "module/guimanager/GuiManager.h"

namespace kalvo {

void GuiManager::openModuleInfo() {
    IGuiManager::Unbuilt::openModuleInfo();
}
void GuiManager::openStatsInfo() {
    IGuiManager::Unbuilt::openStatsInfo();
}
void GuiManager::openRainbow() {
    IGuiManager::Unbuilt::openRainbow();
}
void GuiManager::openTimeLogWindow() {
    IGuiManager::Unbuilt::openTimeLogWindow();
}
void GuiManager::onOpenImprint(platform::Event&) {}
void GuiManager::onSportBets(platform::Event&) {}
void GuiManager::onOpenVIP(platform::Event&) {}
void GuiManager::onOpenInvite(platform::Event&) {}
void GuiManager::onOpenPromotion(platform::Event&) {}

}  // namespace kalvo
