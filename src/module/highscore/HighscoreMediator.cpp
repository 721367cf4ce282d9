/*
 * Connects the ranking window with the model and the controller, and opens and closes it through
 * the GUI manager. initialize() creates the window, subscribes to its events and looks up
 * whichever of the two partners has not been set yet. The window's selection and refresh events go
 * to the controller, whose results reach the window through the shared proxy. The same window
 * object is shown each time, so it must exist before openHighscore() is called. The remaining
 * methods give the window, as its host, access to other services when they are available.
 */
#include "module/highscore/HighscoreMediator.h"

#include <utility>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "core/features/FeatureHost.h"
#include "domain/Shared.gen.h"
#include "module/highscore/Highscore.texts.h"
#include "module/highscore/HighscoreController.h"
#include "module/highscore/HighscoreProxy.h"
#include "module/highscore/HighscoreSelectionEvent.h"
#include "module/highscore/HighscoreWindow.h"
#include "platform/ui/controls/Alert.h"
#include "platform/ui/managers/PopUpManager.h"
#include "platform/util/WeakSelf.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

namespace {

// A null text and an empty one both count as not given.
bool given(const Text& text) {
    return !text.isNull() && !text.view().empty();
}

}  // namespace

HighscoreMediator::HighscoreMediator() = default;

HighscoreMediator::~HighscoreMediator() = default;

void HighscoreMediator::initialize() {
    window_ = std::make_shared<HighscoreWindow>();
    // The host is passed weakly because the mediator owns the window; a strong pointer back would
    // keep both alive.
    window_->setHost(platform::weakOf(this));
    viewComponent_ = Value(std::static_pointer_cast<Object>(window_));
    // The subscriptions are collected in listening_, and dispose() ends them all by clearing it.
    listening_.push_back(window_->addEventListener(Text(HighscoreSelectionEvent::UPDATE_HIGHSCORE),
                                                   weakly(&HighscoreMediator::onUpdate)));
    listening_.push_back(
        window_->addEventListener(Text(HighscoreWindow::REFRESH), weakly(&HighscoreMediator::onRefresh)));
    listening_.push_back(
        window_->addEventListener(Text(platform::CloseEvent::CLOSE), weakly(&HighscoreMediator::onClose)));
    // The declaration puts the model and the controller in before this member.
    if (auto context = facade()) {
        // A proxy set earlier is kept. The model is looked up before the controller because
        // setModelController() starts a load at once, and the window should already have its proxy
        // by then.
        if (!highscoreData_)
            if (auto proxy =
                    std::dynamic_pointer_cast<HighscoreProxy>(context->retrieveProxy(Text(HighscoreProxy::NAME))))
                setHighscoreData(proxy);
        if (!modelController_)
            if (auto controller = std::dynamic_pointer_cast<HighscoreController>(
                    context->retrieveMediator(Text(HighscoreController::NAME))))
                setModelController(controller);
    }
    // Needed for a proxy that was set before initialize(), when there was no window to pass it to.
    if (highscoreData_) window_->setProxy(highscoreData_);
    // On a phone the window follows the screen's orientation.
    if (features::on(features::mobile))
        listening_.push_back(features::host().addEventListener(Text("landscapeChanged"),
                                                               weakly(&HighscoreMediator::onLandscapeChanged)));
}

// Returns null when the user service is not available, so callers must check the result.
std::shared_ptr<IUserData> HighscoreMediator::ownUser() const {
    auto users = available<IUserHost>(contexts::User);
    return users ? users->authUser() : nullptr;
}

void HighscoreMediator::showProfile(int32_t profileId) {
    if (auto profiles = available<IProfile2Controller>(contexts::ProfileController)) profiles->showProfile(profileId);
}

std::optional<IFunctionalItemInventoryController::Stub> HighscoreMediator::functionalItemInventory() const {
    return available<IFunctionalItemInventoryController>(contexts::FunctionalItemInventory);
}

// The resolved services are not passed on, so a caller gets the stub from
// functionalItemInventory() afterwards. Both callbacks are invoked unchecked, and calling an empty
// std::function throws, so neither may be empty.
void HighscoreMediator::loadFunctionalItemInventory(std::function<void()> arrived, std::function<void()> failed) {
    Contexts::resolve(
        {Text(contexts::FunctionalItemInventory)}, [arrived = std::move(arrived)](const auto&) { arrived(); },
        [failed = std::move(failed)](const auto&) { failed(); });
}

std::optional<IConverterUtil::Stub> HighscoreMediator::converter() const {
    return available<IConverterUtil>(contexts::ConverterUtil);
}

void HighscoreMediator::onLandscapeChanged(platform::Event&) {
    if (!window_) return;
    window_->setWidth(features::on(features::landscape) ? LANDSCAPE_WIDTH : PORTRAIT_WIDTH);
    // The popup is centred again because its width has changed; a window that is off screen only
    // takes the new width.
    if (window_->parent()) platform::PopUpManager::centerPopUp(window_);
}

void HighscoreMediator::dispose() {
    // The window stays as it is; only its requests are no longer heard.
    listening_.clear();
}

// A null proxy clears the member, but the window keeps the one it was given before.
void HighscoreMediator::setHighscoreData(std::shared_ptr<HighscoreProxy> proxy) {
    highscoreData_ = std::move(proxy);
    if (window_ && highscoreData_) window_->setProxy(highscoreData_);
}

// Setting a controller immediately selects the daily FAME_POINTS list. The controller ignores that
// call while its own highscoreData is null, so it should be initialised first.
void HighscoreMediator::setModelController(std::shared_ptr<HighscoreController> controller) {
    modelController_ = std::move(controller);
    if (modelController_)
        modelController_->loadDataForCategoryAndPeriod(std::make_shared<HighscoreCategory>(Text("FAME_POINTS")),
                                                       std::make_shared<HighscoreType>(Text("DAILY")));
}

void HighscoreMediator::load(const Text& category, const Text& period) {
    if (!modelController_) return;
    modelController_->loadDataForCategoryAndPeriod(std::make_shared<HighscoreCategory>(category),
                                                   std::make_shared<HighscoreType>(period));
}

// With only a category given, the current period is kept: LEVEL while WEEKLY is selected loads the
// weekly LEVEL list. A period alone, or neither, loads nothing, and the window opens with the
// present selection.
void HighscoreMediator::openHighscore(Text category, Text period) {
    if (given(category) && given(period)) {
        load(category, period);
    } else if (given(category) && highscoreData_ && highscoreData_->currentPeriod()) {
        load(category, highscoreData_->currentPeriod()->val());
    }
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->addModalDialog(window_, false, true);
}

void HighscoreMediator::onUpdate(platform::Event& e) {
    // An event of another type under the same name is ignored. A null category or period needs no
    // check here, because the controller rejects it.
    auto* selection = dynamic_cast<HighscoreSelectionEvent*>(&e);
    if (!selection || !modelController_) return;
    modelController_->loadDataForCategoryAndPeriod(selection->updateCategory, selection->updatePeriod);
}

void HighscoreMediator::onRefresh(platform::Event&) {
    if (modelController_) modelController_->refreshCurrentlySelectedHighscore();
}

void HighscoreMediator::onClose(platform::Event& e) {
    // Keeps the close event from reaching listeners further up the display tree. window_ is not
    // reset, so the same window can be opened again.
    e.stopPropagation();
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->removeModalDialog(window_);
}

}  // namespace kalvo
