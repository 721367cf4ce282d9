// The gender chooser subview: the clip follows the configuration, a sex change asks first and
// loads the new sex's default look only after the turn, sizes change the configuration at once,
// and cancel goes back where the shop was opened.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "callproxy/CallLog.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/GeneratedCallProxy.h"
#include "callproxy/ProxyRepository.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/gui/Gui.rec.h"
#include "domain/catalogue/Appearance.gen.h"
#include "domain/catalogue/AvatarConfigImpl.h"
#include "domain/catalogue/ShopQueries.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "framework/avatarShop/controller/IShopAvatarController.h"
#include "framework/avatarShop/model/ShopAvatarProxy.h"
#include "framework/shop/controller/ShopController.h"
#include "framework/shop/events/ShopEvents.h"
#include "framework/shop/model/IShopClients.h"
#include "framework/shop/model/ShopProxy.h"
#include "framework/shop/view/ConfirmInfoLayer.h"
#include "module/shopAvatar/ShopAvatarChoosers.h"
#include "module/shopAvatar/ShopAvatarGenderChooserMediator.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Sprite.h"
#include "platform/ui/controls/UIMovieClip.h"
#include "runtime/mvc/KalvoFacade.h"
#include "support/client/CoreTest.h"
#include "support/client/RecordingMember.h"
#include "support/ui/Named.h"
#include "support/ui/UITestStage.h"
#include "uikit/ClientTypeBridges.h"

using kalvo::testing::named;

namespace kalvo {
namespace {

// One list for Controller, Window and Gui, so the tests can check the order of calls across them.
// It lives as long as the program, which is why the fixture's constructor clears it before a test
// starts.
std::vector<std::string>& calls() {
    static std::vector<std::string> list;
    return list;
}

// Notes the calls that a change of sex or size is expected to make, with their arguments, and does
// none of the work. Nothing is loaded and the model isn't touched, so what the tests see in the
// view comes from the mediator and the model alone.
class Controller final : public ShopController, public IShopAvatarController {
public:
    Controller() : ShopController(ShopType::AVATAR, nullptr) {}
    void setHasChanges(bool v) override { calls().push_back(v ? "setHasChanges true" : "setHasChanges false"); }
    void setChangeSex(bool v) override { calls().push_back(v ? "setChangeSex true" : "setChangeSex false"); }
    void loadDefaultAvatarConfig(std::shared_ptr<AvatarSex> sex) override {
        // A null sex is noted as "none" instead of being dereferenced, so a wrong call fails the
        // comparison rather than crashing the test.
        calls().push_back("loadDefaultAvatarConfig " + (sex ? sex->val().str() : std::string("none")));
    }
    void deleteDirectPurchaseData() override { calls().push_back("deleteDirectPurchaseData"); }

    // From here on the overrides merely complete the interface. They leave no entry, so a test
    // that compares calls() doesn't notice when one of them is called.
    void setAvatarConfig(std::shared_ptr<IRenderConfig>) override {}
    void loadAvatarConfigByUri(Text) override {}
    void setAvatarRenderer(std::shared_ptr<IAvatarRenderer>) override {}
    void deleteLineItemFromConfig(int32_t, std::shared_ptr<IProduct>) override {}
    void setPostPurchaseAction(std::shared_ptr<IPostPurchaseAction>) override {}
    void previewAppearanceOrAnimation(std::shared_ptr<IProduct>) override {}
    void stopPreviewAppearanceOrAnimation() override {}
    void setIsPurchaseEnabled(bool) override {}
    void setCurrentPurchaseButtonLabel(Text) override {}
    void setSpecialDanceMove(DanceMovePtr) override {}
    void setAvatarStyle(std::shared_ptr<AvatarStyle>, bool) override {}
    void setAvatarSex(std::shared_ptr<AvatarSex>) override {}
    void updateStyleName(Text) override {}
    void loadNakedAvatarConfig(std::shared_ptr<AvatarSex>) override {}
    void loadSelectedTemplates(TemplatesLoaded) override {}
};

// Takes the place of the shop window in the shop's context. Cancel is expected to end in one of
// its two recording methods, and the entry shows which one and with what state.
class Window final : public Mediator, public IShopStateClient {
public:
    Text getMediatorName() const override { return Text("ShopMediator"); }
    void initialize() override {}
    void dispose() override {}
    void setCurrentState(const Text& state, bool) override { calls().push_back("setCurrentState " + state.str()); }
    void preselectProductTags(const std::vector<std::shared_ptr<ProductTag>>& tags, const Text& state) override {
        // Notes how many tags came, not which: an empty list with the state "catalog" becomes
        // "preselectProductTags 0 catalog".
        calls().push_back("preselectProductTags " + std::to_string(tags.size()) + " " + state.str());
    }
};

// "com.kalvo::GuiManager": the window-local questions.
class Gui final : public testing::RecordingMember<IGuiManager> {
public:
    explicit Gui(std::shared_ptr<CallLog> log) : RecordingMember("GuiManager", std::move(log)) {}
    void addWindowLocalModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog,
                                   std::shared_ptr<platform::IFlexDisplayObject>, Text) override {
        // The cast gives null for a dialog of another type; the entry then ends after "question "
        // and shown stays null. Tests answer a question by pressing a button on shown.
        shown = std::dynamic_pointer_cast<ConfirmInfoLayer>(dialog);
        calls().push_back("question " + (shown ? shown->messageResource().str() : std::string()));
    }
    // Doesn't look at which dialog is removed, which is enough while one question is open at a
    // time. Afterwards shown is null until the next question.
    void removeWindowLocalModalDialog(std::shared_ptr<platform::IFlexDisplayObject>,
                                      std::shared_ptr<platform::IFlexDisplayObject>) override {
        calls().push_back("question removed");
        shown.reset();
    }
    std::shared_ptr<ConfirmInfoLayer> shown;
};

class GenderChooserMediator : public ::testing::Test {
protected:
    // Builds the subview by hand: the contexts come first, then the mediator gets its controller
    // and model directly, and its panel from its own UIClass. The mediator isn't registered here
    // but in start(), so a test can put a configuration into the model before or after that.
    GenderChooserMediator() {
        calls().clear();
        registerClientTypeBridges(TypeBridges::of(ui.runtime()));
        facade->createContext(contexts::GuiManager, Text(), {}, {gui});
        shop = facade->createContext(contexts::AvatarShop, Text(), {}, {window});
        mediator->shopController = controller;
        mediator->shopProxy = model;
        mediator->setPanel(mediator->UIClass()());
        // The same object as the mediator's panel, under its concrete type, so clicks on view
        // reach what the mediator listens to.
        view = std::dynamic_pointer_cast<AvatarGenderChooser>(mediator->panel());
    }
    ~GenderChooserMediator() override {
        // The preselected state is static and would otherwise carry over into the next test.
        ShopProxy::setPreselectedShopState(Text());
        // This body runs before the members are destroyed, so the facade and the repository still
        // exist while the context is deleted. The check skips a context that was never made or is
        // already gone.
        if (shop && shop->initialized()) shop->deleteContext();
    }
    static std::shared_ptr<AvatarConfigImpl> configuration(const std::shared_ptr<AvatarSex>& sex) {
        auto config = std::make_shared<AvatarConfigImpl>();
        config->setSex(sex);
        // The tests rely on these starting sizes: figure M and chest S differ from the L and M
        // chosen later, so both clicks there are real changes.
        config->setSize(AvatarSize::M);
        config->setChestSize(AvatarChestSize::S);
        return config;
    }
    // Registers the mediator before the view goes on the stage, then lays the view out and runs
    // one frame, so the tests start from a settled clip.
    void start() {
        shop->registerMediator(mediator);
        ui.add(view);
        ui.validate();
        ui.runFrames(1);
    }
    GenderChooser& clip() { return *view->genderClip(); }
    void clickOn(platform::EventDispatcher& target) {
        target.dispatchEvent(std::make_shared<platform::Event>(Text(platform::MouseEvent::CLICK), true));
    }

    // Members are destroyed in reverse order, so the facade goes before the repository and the
    // stage outlasts them both.
    testing::UITestStage ui{500, 400};
    std::unique_ptr<ProxyRepository> repository = std::make_unique<ProxyRepository>(&GeneratedCallProxy::make);
    std::unique_ptr<KalvoFacade> facade =
        std::make_unique<KalvoFacade>(std::make_shared<testing::MapParameters>(), Value(), 0);
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    std::shared_ptr<Gui> gui = std::make_shared<Gui>(log);
    std::shared_ptr<ShopAvatarProxy> model = std::make_shared<ShopAvatarProxy>();
    std::shared_ptr<Controller> controller = std::make_shared<Controller>();
    std::shared_ptr<Window> window = std::make_shared<Window>();
    std::shared_ptr<ShopAvatarGenderChooserMediator> mediator = std::make_shared<ShopAvatarGenderChooserMediator>();
    std::shared_ptr<AvatarGenderChooser> view;
    std::shared_ptr<IContextFacade> shop;
};

TEST_F(GenderChooserMediator, TheClipWaitsForTheConfigurationAndShowsItsSexInFront) {
    start();
    EXPECT_EQ(mediator->getMediatorName(), "ShopAvatarGenderChooserMediator");
    EXPECT_FALSE(view->clipHolder()->visible());
    // Setting the model is all the test does; the mediator has to pick up the change by itself.
    // The clip is shown after the next validate().
    model->setAvatarConfig(configuration(AvatarSex::MALE));
    ui.validate();
    EXPECT_TRUE(view->clipHolder()->visible());
    EXPECT_EQ(clip().currentFrame(), GenderChooser::MAN_FRONT);
    EXPECT_EQ(view->figureChooser()->size(), AvatarSize::M);
    // The configuration does have a chest size, S, so it is the male sex that hides the chooser.
    EXPECT_FALSE(view->chestChooser()->visible());
}

// Goes through three clicks on the man: one refused, one made while the look renders, and one
// confirmed. The calls are compared in full after each, so an extra or early call fails the test.
TEST_F(GenderChooserMediator, AConfirmedChangeTurnsTheClipThenLoadsTheNewSexsDefaultLook) {
    model->setAvatarConfig(configuration(AvatarSex::FEMALE));
    start();
    ASSERT_EQ(clip().currentFrame(), GenderChooser::WOMAN_FRONT);
    EXPECT_EQ(view->chestChooser()->size(), AvatarChestSize::S);

    // Refused: back to the still frame, nothing changed.
    clickOn(*named<platform::Sprite>(clip(), "man"));
    // The clip already moves to the requested frame while the question is open, which is why a
    // refusal has to bring it back.
    EXPECT_EQ(clip().currentFrame(), GenderChooser::MAN_REQUESTED);
    ASSERT_NE(gui->shown, nullptr);
    EXPECT_EQ(gui->shown->resourceBundleName(), "shopAvatar");
    EXPECT_TRUE(gui->shown->pressButton("generalCancel"));
    EXPECT_EQ(clip().currentFrame(), GenderChooser::WOMAN_FRONT);
    // Neither setChangeSex nor a load appears: refusing leaves just the question and its removal.
    EXPECT_EQ(calls(), (std::vector<std::string>{"question sexChangeConfimation", "question removed"}));

    // While the bought look renders there is no question.
    calls().clear();
    model->setAvatarIsRendering(true);
    clickOn(*named<platform::Sprite>(clip(), "man"));
    EXPECT_EQ(clip().currentFrame(), GenderChooser::WOMAN_FRONT);
    EXPECT_TRUE(calls().empty());
    model->setAvatarIsRendering(false);

    clickOn(*named<platform::Sprite>(clip(), "man"));
    EXPECT_TRUE(gui->shown->pressButton("sexChangeConfimationYes"));
    // Agreeing alone hasn't told the controller anything yet; the calls checked further down come
    // with the turn.
    EXPECT_EQ(calls(), (std::vector<std::string>{"question sexChangeConfimation", "question removed"}));
    calls().clear();
    // Runs as many frames as the target frame's number. The clip must have arrived by then and
    // still stand there.
    ui.runFrames(GenderChooser::MAN_FRONT);
    EXPECT_EQ(clip().currentFrame(), GenderChooser::MAN_FRONT);
    // The order counts: the sex change is marked before the default look is loaded, and the direct
    // purchase data is dropped last.
    EXPECT_EQ(calls(), (std::vector<std::string>{"setChangeSex true", "loadDefaultAvatarConfig MALE",
                                                 "deleteDirectPurchaseData"}));
}

TEST_F(GenderChooserMediator, SizesChangeTheConfigurationAtOnce) {
    auto config = configuration(AvatarSex::FEMALE);
    model->setAvatarConfig(config);
    start();
    clickOn(*view->figureChooser()->picture("fatWoman"));
    // Read before validate(), so the configuration itself has changed by the time the click
    // returns; the chooser's own size is checked after the layout pass.
    EXPECT_EQ(config->size()->val(), "L");
    clickOn(*view->chestChooser()->picture("normalWoman"));
    EXPECT_EQ(config->chestSize()->val(), "M");
    // One entry per click, and no question in between: sizes need no confirmation.
    EXPECT_EQ(calls(), (std::vector<std::string>{"setHasChanges true", "setHasChanges true"}));
    ui.validate();
    EXPECT_EQ(view->figureChooser()->size()->val(), "L");
    // The size now chosen sends nothing.
    calls().clear();
    clickOn(*view->figureChooser()->picture("fatWoman"));
    EXPECT_TRUE(calls().empty());
}

TEST_F(GenderChooserMediator, CancelReturnsToThePreselectedStateOrTheIntro) {
    model->setAvatarConfig(configuration(AvatarSex::FEMALE));
    start();
    // A preselected state is handed back with an empty tag list, while an empty state leads to the
    // intro through setCurrentState.
    for (auto [state, expected] : {std::pair{"inventory", "preselectProductTags 0 inventory"},
                                   {"catalog", "preselectProductTags 0 catalog"},
                                   {"", "setCurrentState intro"}}) {
        SCOPED_TRACE(state);
        calls().clear();
        // Set anew before each click, since the mediator is expected to read the state when cancel
        // is pressed and not when it starts.
        ShopProxy::setPreselectedShopState(Text(state));
        clickOn(*view->cancelButton());
        EXPECT_EQ(calls(), (std::vector<std::string>{expected}));
    }
}

}  // namespace
}  // namespace kalvo
