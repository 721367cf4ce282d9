/*
 * Lets the shopper switch the avatar's sex through an animated clip and pick figure and chest
 * sizes, with a view that only shows and reports and a mediator that decides. A request frame in
 * the clip raises SEX_CHANGE_REQUEST, and the mediator either refuses it or asks for confirmation.
 * After a yes the clip plays on, and only its arrival at the front frame raises SEX_CHANGED, which
 * makes the controller load the other sex's default look. Configs travel the other way, from the
 * shop proxy through the mediator into the view, which applies them in its next property commit.
 * Size picks are written straight into the current config.
 */
#include "module/shopAvatar/ShopAvatarGenderChooserMediator.h"

#include "callproxy/interfaces/gui/Gui.gen.h"
#include "domain/catalogue/Appearance.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "framework/avatarShop/controller/IShopAvatarController.h"
#include "framework/avatarShop/events/ShopAvatarEvents.h"
#include "framework/avatarShop/model/BaseShopAvatarProxy.h"
#include "framework/shop/controller/ShopController.h"
#include "framework/shop/events/ShopEvents.h"
#include "framework/shop/model/IShopClients.h"
#include "framework/shop/model/PreselectionProxy.h"
#include "framework/shop/model/ShopProxy.h"
#include "framework/shop/model/ShopState.h"
#include "framework/shop/view/ConfirmInfoLayer.h"
#include "module/shopAvatar/ShopAvatar.texts.h"
#include "module/shopAvatar/ShopAvatarChoosers.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/UIMovieClip.h"
#include "platform/util/WeakSelf.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

namespace {

// Gives an empty view for a null config, a config that is no avatar, or an avatar without a sex,
// so callers can compare the result without null checks.
std::string_view sexOf(const IRenderConfig* config) {
    auto* avatar = dynamic_cast<const IAvatarConfig*>(config);
    return avatar && avatar->sex() ? avatar->sex()->val().view() : std::string_view();
}

}  // namespace

// --- the view

AvatarGenderChooser::AvatarGenderChooser() {
    setStyle(Text("horizontalScrollPolicy"), Value(Text("off")));
    setStyle(Text("verticalScrollPolicy"), Value(Text("off")));
}

void AvatarGenderChooser::setAvatarConfig(std::shared_ptr<IRenderConfig> config) {
    // Compares pointers, not contents: the same object handed in again is ignored, even if its
    // sizes were edited meanwhile. Such edits are announced through configurationEdited().
    if (config == avatarConfig_) return;
    avatarConfig_ = std::move(config);
    configChanged_ = true;
    invalidateProperties();
    dispatchEvent(std::make_shared<platform::Event>(Text(AVATAR_CONFIG_CHANGED)));
}

// Forces a refresh after the current config was changed in place, which setAvatarConfig() cannot
// notice because the pointer stays the same.
void AvatarGenderChooser::configurationEdited() {
    configChanged_ = true;
    invalidateProperties();
}

void AvatarGenderChooser::createChildren() {
    platform::Canvas::createChildren();
    clip_ = std::make_shared<GenderChooser>();
    clipHolder_ = std::make_shared<platform::UIMovieClip>(clip_);
    clipHolder_->setName(Text("genderClip"));
    clipHolder_->setWidth(GenderChooser::WIDTH);
    clipHolder_->setHeight(GenderChooser::HEIGHT);
    addChild(clipHolder_);
    if (avatarConfig_) {
        showStill();
    } else {
        // Without a config there is no sex to show yet, so the clip stays hidden and stopped until
        // commitProperties() sees the first one.
        clipHolder_->setVisible(false);
        clip_->stop();
        waiting_ = true;
    }
    // The request frames ask for a change and the front frames report its end. The actions are set
    // after showStill() has placed the clip; later arrivals at a front frame count only while
    // watchedFrame_ names that frame.
    clip_->setFrameAction(GenderChooser::MAN_REQUESTED,
                          [this] { requestSex(AvatarSex::MALE, GenderChooser::MAN_FRONT); });
    clip_->setFrameAction(GenderChooser::WOMAN_REQUESTED,
                          [this] { requestSex(AvatarSex::FEMALE, GenderChooser::WOMAN_FRONT); });
    clip_->setFrameAction(GenderChooser::MAN_FRONT, [this] { reached(GenderChooser::MAN_FRONT); });
    clip_->setFrameAction(GenderChooser::WOMAN_FRONT, [this] { reached(GenderChooser::WOMAN_FRONT); });

    headline_ = std::make_shared<platform::Label>();
    headline_->setText(texts::shopAvatar::genderChooserHeadline);
    addChild(headline_);
    figureChooser_ = std::make_shared<FigureChooserCanvas>();
    figureChooser_->setName(Text("figureChooser"));
    addChild(figureChooser_);
    chestChooser_ = std::make_shared<ChestChooserCanvas>();
    chestChooser_->setName(Text("chestChooser"));
    addChild(chestChooser_);
    cancelButton_ = std::make_shared<platform::Button>();
    cancelButton_->setName(Text("cancelButton"));
    cancelButton_->setLabel(texts::toolbar::generalCancel);
    addChild(cancelButton_);
    listeners_.push_back(cancelButton_->addEventListener(
        Text(platform::MouseEvent::CLICK),
        [this](platform::Event&) { dispatchEvent(std::make_shared<platform::Event>(Text(CANCEL))); },
        platform::weakOf(this)));
    // Runs last because showSizes() uses both choosers but tests only for figureChooser_.
    showSizes();
}

void AvatarGenderChooser::showStill() {
    // Everything that is not male gets the woman's still, including a config without a sex.
    clip_->gotoAndStop(sexOf(avatarConfig_.get()) == AvatarSex::MALE_VALUE ? GenderChooser::MAN_FRONT
                                                                           : GenderChooser::WOMAN_FRONT);
}

void AvatarGenderChooser::showSizes() {
    auto* avatar = dynamic_cast<IAvatarConfig*>(avatarConfig_.get());
    if (!avatar || !figureChooser_) return;
    figureChooser_->setSex(avatar->sex());
    figureChooser_->setSize(avatar->size());
    const bool female = sexOf(avatarConfig_.get()) == AvatarSex::FEMALE_VALUE;
    // The chest chooser gets a size only for a female avatar; otherwise it keeps its old value and
    // is hidden. A config without a sex hides it too.
    if (female) chestChooser_->setSize(avatar->chestSize());
    chestChooser_->setVisible(female);
}

void AvatarGenderChooser::commitProperties() {
    platform::Canvas::commitProperties();
    // The flag is cleared only once both a config and the clip exist, so a change that comes too
    // early stays pending for a later commit.
    if (!configChanged_ || !avatarConfig_ || !clip_) return;
    configChanged_ = false;
    showSizes();
    // Only the first config places the clip. Later ones refresh just the sizes, so a config
    // arriving in the middle of a turn does not make the animation jump.
    if (waiting_) {
        showStill();
        waiting_ = false;
        clipHolder_->setVisible(true);
    }
}

void AvatarGenderChooser::updateDisplayList(double w, double h) {
    platform::Canvas::updateDisplayList(w, h);
    if (!clipHolder_) return;
    clipHolder_->setActualSize(GenderChooser::WIDTH, GenderChooser::HEIGHT);
    clipHolder_->move(0, 0);
    // The choosers stand in a column 10 to the right of the clip. If choosersH were 100, the
    // figure chooser would span 30 to 130, the chest chooser 140 to 240, and the cancel button
    // would start at 250. The chest row keeps its space even when hidden, so the button does not
    // move with the sex.
    const double x = GenderChooser::WIDTH + 10;
    headline_->setActualSize(headline_->getExplicitOrMeasuredWidth(), headline_->getExplicitOrMeasuredHeight());
    headline_->move(x, 0);
    const double choosersW = 3 * SizeChooserBase::COLUMN_WIDTH;
    const double choosersH = SizeChooserBase::LABEL_HEIGHT + SizeChooserBase::PICTURE_HEIGHT;
    figureChooser_->setActualSize(choosersW, choosersH);
    figureChooser_->move(x, 30);
    chestChooser_->setActualSize(choosersW, choosersH);
    chestChooser_->move(x, 40 + choosersH);
    cancelButton_->setActualSize(cancelButton_->getExplicitOrMeasuredWidth(),
                                 cancelButton_->getExplicitOrMeasuredHeight());
    cancelButton_->move(x, 50 + 2 * choosersH);
}

void AvatarGenderChooser::requestSex(const std::shared_ptr<AvatarSex>& sex, int stillFrame) {
    // Must be set before the dispatch: a listener may refuse at once through dontPlayAnimation(),
    // which resets it to 0.
    watchedFrame_ = stillFrame;
    dispatchEvent(std::make_shared<KalvoVMDataEvent>(
        Text(SEX_CHANGE_REQUEST), Value(std::static_pointer_cast<Object>(std::make_shared<AvatarSex>(sex->val())))));
}

void AvatarGenderChooser::reached(int frame) {
    // Ignores front frames that are not the goal of a requested turn. After MAN_REQUESTED, for
    // example, passing WOMAN_FRONT does nothing and MAN_FRONT reports the change. The watch is
    // reset before the dispatch, so one request yields at most one SEX_CHANGED.
    if (watchedFrame_ != frame) return;
    watchedFrame_ = 0;
    const auto& sex = frame == GenderChooser::MAN_FRONT ? AvatarSex::MALE : AvatarSex::FEMALE;
    dispatchEvent(std::make_shared<KalvoVMDataEvent>(
        Text(SEX_CHANGED), Value(std::static_pointer_cast<Object>(std::make_shared<AvatarSex>(sex->val())))));
}

void AvatarGenderChooser::playAnimation() {
    if (clip_) clip_->play();
}

void AvatarGenderChooser::dontPlayAnimation() {
    // A refused change leaves no watch behind, so a later turn tells its end once.
    watchedFrame_ = 0;
    if (clip_) clip_->prevFrame();
}

// --- the mediator

ShopAvatarGenderChooserMediator::ShopAvatarGenderChooserMediator() {
    setMemberName(Text(NAME));
}

ShopSubviewMediator::UIFactory ShopAvatarGenderChooserMediator::UIClass() const {
    return [] { return std::static_pointer_cast<platform::UIComponent>(std::make_shared<AvatarGenderChooser>()); };
}

// Null when there is no panel or it is of another type; callers have to check.
AvatarGenderChooser* ShopAvatarGenderChooserMediator::chooser() const {
    return dynamic_cast<AvatarGenderChooser*>(panel_.get());
}

void ShopAvatarGenderChooserMediator::setPanel(std::shared_ptr<platform::UIComponent> panel) {
    // Drops the old panel's listeners before the new panel is taken over, so a replaced panel no
    // longer reaches the handlers. A null panel ends up with none.
    panelListeners_.clear();
    ShopSubviewMediator::setPanel(std::move(panel));
    if (!panel_) return;
    auto listen = [this](const char* type, void (ShopAvatarGenderChooserMediator::*handler)(platform::Event&)) {
        panelListeners_.push_back(panel_->addEventListener(Text(type), weakly(handler)));
    };
    listen(ChestSizeChangeEvent::CHANGE_CHEST_SIZE, &ShopAvatarGenderChooserMediator::onChestSize);
    listen(FigureSizeChangeEvent::CHANGE_FIGURE_SIZE, &ShopAvatarGenderChooserMediator::onFigureSize);
    listen(AvatarGenderChooser::SEX_CHANGED, &ShopAvatarGenderChooserMediator::onSexChanged);
    listen(AvatarGenderChooser::SEX_CHANGE_REQUEST, &ShopAvatarGenderChooserMediator::onSexChangeRequest);
    listen(AvatarGenderChooser::CANCEL, &ShopAvatarGenderChooserMediator::onCancel);
}

void ShopAvatarGenderChooserMediator::initialize() {
    ShopSubviewMediator::initialize();
    auto model = std::dynamic_pointer_cast<BaseShopAvatarProxy>(shopProxy);
    if (!model) return;
    auto deliver =
        platform::weakly(weakSelf<ShopAvatarGenderChooserMediator>(), [](ShopAvatarGenderChooserMediator* self) {
            auto shown = std::dynamic_pointer_cast<BaseShopAvatarProxy>(self->shopProxy);
            if (auto* view = self->chooser(); view && shown) view->setAvatarConfig(shown->avatarConfig());
        });
    // Hands over the config that is already there, since the listener added next hears only later
    // changes. Each delivery reads the proxy afresh and does nothing once the mediator or its view
    // is gone.
    deliver();
    changeWatchers.push_back(
        model->dispatcher()->addEventListener(Text(ShopAvatarEvent::AVATAR_CONFIG_CHANGED), deliver));
}

void ShopAvatarGenderChooserMediator::dispose() {
    // An open question counts as declined. It is closed before the base class disposes, because
    // taking the dialog down needs panel_.
    if (question_) closeQuestion(false);
    panelListeners_.clear();
    ShopSubviewMediator::dispose();
}

std::shared_ptr<IAvatarConfig> ShopAvatarGenderChooserMediator::avatarConfig() const {
    auto model = std::dynamic_pointer_cast<BaseShopAvatarProxy>(shopProxy);
    return model ? std::dynamic_pointer_cast<IAvatarConfig>(model->avatarConfig()) : nullptr;
}

void ShopAvatarGenderChooserMediator::onSexChangeRequest(platform::Event& event) {
    auto* view = chooser();
    auto model = std::dynamic_pointer_cast<BaseShopAvatarProxy>(shopProxy);
    if (!view || !model) return;
    // The bought look is still being drawn: no switch now.
    if (model->avatarIsRendering()) return view->dontPlayAnimation();
    auto gui = guiManager();
    // Only one question can be open at a time, and without a window manager none can be asked, so
    // the request is refused.
    if (!gui || question_) return view->dontPlayAnimation();
    auto* request = dynamic_cast<KalvoVMDataEvent*>(&event);
    question_ = std::make_shared<ConfirmInfoLayer>();
    question_->setResourceBundleName(Text("shopAvatar"));
    question_->setMessageResource(Text("sexChangeConfimation"));
    // Carries the requested sex along with the dialog. closeQuestion() does not read it; the sex
    // that gets applied comes later with SEX_CHANGED.
    question_->setTempObject(request ? request->data : Value());
    auto weak = weakSelf<ShopAvatarGenderChooserMediator>();
    question_->addButton(Text("sexChangeConfimationYes"),
                         weakly(&ShopAvatarGenderChooserMediator::closeQuestion, true));
    question_->addButton(Text("generalCancel"), weakly(&ShopAvatarGenderChooserMediator::closeQuestion, false),
                         Text("toolbar"));
    gui->addWindowLocalModalDialog(question_, panel_);
}

void ShopAvatarGenderChooserMediator::closeQuestion(bool confirmed) {
    // Emptying question_ first means that a new request sees no open question and a second close
    // finds no layer to remove.
    auto layer = std::move(question_);
    auto* view = chooser();
    // A yes loads nothing here. It only lets the clip run on, and the new look is requested in
    // onSexChanged() when the turn has ended.
    if (confirmed && view) view->playAnimation();
    if (auto gui = guiManager(); gui && layer) gui->removeWindowLocalModalDialog(layer, panel_);
    if (!confirmed && view) view->dontPlayAnimation();
}

void ShopAvatarGenderChooserMediator::onSexChanged(platform::Event& event) {
    auto* changed = dynamic_cast<KalvoVMDataEvent*>(&event);
    auto sex = changed ? changed->data.as<AvatarSex>() : nullptr;
    if (shopController) shopController->clearSelectedTags();
    auto controller = std::dynamic_pointer_cast<IShopAvatarController>(shopController);
    if (!sex || !controller) return;
    const auto value = sex->val().view();
    // With only these two values let through, "not male" safely means female in the load below.
    if (value != AvatarSex::FEMALE_VALUE && value != AvatarSex::MALE_VALUE) return;
    // The switch is marked before the load starts, so the controller already knows about it when
    // the default look is requested.
    controller->setChangeSex(true);
    controller->loadDefaultAvatarConfig(value == AvatarSex::MALE_VALUE ? AvatarSex::MALE : AvatarSex::FEMALE);
    controller->deleteDirectPurchaseData();
}

void ShopAvatarGenderChooserMediator::onFigureSize(platform::Event& event) {
    auto* change = dynamic_cast<FigureSizeChangeEvent*>(&event);
    auto config = avatarConfig();
    auto controller = std::dynamic_pointer_cast<IShopAvatarController>(shopController);
    if (!change || !config || !controller) return;
    config->setSize(change->figureSize);
    controller->setHasChanges(true);
    // The config was edited in place, so the view has to be told explicitly to show the new size.
    if (auto* view = chooser()) view->configurationEdited();
}

// Works like onFigureSize(), but the refreshed view passes the chest size on only for a female
// avatar.
void ShopAvatarGenderChooserMediator::onChestSize(platform::Event& event) {
    auto* change = dynamic_cast<ChestSizeChangeEvent*>(&event);
    auto config = avatarConfig();
    auto controller = std::dynamic_pointer_cast<IShopAvatarController>(shopController);
    if (!change || !config || !controller) return;
    config->setChestSize(change->chestSize);
    controller->setHasChanges(true);
    if (auto* view = chooser()) view->configurationEdited();
}

void ShopAvatarGenderChooserMediator::onCancel(platform::Event&) {
    auto own = facade();
    auto* window = own ? dynamic_cast<IShopStateClient*>(own->retrieveMediator(Text("ShopMediator")).get()) : nullptr;
    if (!window) return;
    const Text state = ShopProxy::preselectedShopState();
    // Gathers the proxy's selected tags, skipping entries of other types: three items of which one
    // is no ProductTag give two tags. A missing proxy gives an empty list, and the state is still
    // entered with it.
    auto preselected = [&](const std::shared_ptr<PreselectionProxy>& proxy) {
        std::vector<std::shared_ptr<ProductTag>> tags;
        if (proxy)
            for (const Value& v : proxy->selectedTags()->items())
                if (auto tag = v.as<ProductTag>()) tags.push_back(tag);
        return tags;
    };
    // Cancel returns to the state the shop was preselected with, restoring its tags for catalogue
    // and inventory; any other state leads to the intro.
    if (state == ShopState::STATE_CATALOG)
        window->preselectProductTags(preselected(preselectionCatalogProxy), Text(ShopState::STATE_CATALOG));
    else if (state == ShopState::STATE_INVENTORY)
        window->preselectProductTags(preselected(preselectionInventoryProxy), Text(ShopState::STATE_INVENTORY));
    else
        window->setCurrentState(Text(ShopState::STATE_INTRO));
}

}  // namespace kalvo
