// The avatar shop's preview: its renderer in the child context, the renderer's notices turned into
// the purchase button's term and the canvas's busy state, the failed upload, the style name, and
// what disposal takes down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/GeneratedCallProxy.h"
#include "callproxy/ProxyRepository.h"
#include "core/scripting/Script.h"
#include "core/scripting/ScriptHost.h"
#include "domain/catalogue/AvatarConfigImpl.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ProductImpl.h"
#include "domain/catalogue/ShopQueries.gen.h"
#include "domain/profile/Friends.gen.h"
#include "framework/avatarShop/controller/IPostPurchaseAction.h"
#include "framework/avatarShop/controller/IShopAvatarController.h"
#include "framework/avatarShop/controller/ShopAvatarPreviewMediator.h"
#include "framework/avatarShop/controller/UndressMediator.h"
#include "framework/avatarShop/model/ShopAvatarProxy.h"
#include "framework/avatarShop/view/AvatarPreviewCanvas.h"
#include "framework/creatorAvatar/view/IAvatarRenderer.h"
#include "framework/shop/controller/ShopController.h"
#include "framework/shop/model/IShopClients.h"
#include "platform/events/EventDispatcher.h"
#include "platform/ui/UIComponent.h"
#include "runtime/context/ContextDeclarationFile.h"
#include "runtime/context/ContextManager.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/KalvoFacade.h"
#include "support/client/CoreTest.h"
#include "support/shops/RendererStub.h"
#include "support/ui/UITestStage.h"

namespace kalvo {
namespace {

// Registers a ShopAvatarPreviewMediator in a real shop context, surrounded by a fake renderer,
// controller and shop window, and checks what it asks of them. The fakes write to one shared list
// of strings, so the order of calls can be compared across objects. The renderer is not handed
// over: the child context creates it from a declaration that the fixture puts into the cache
// before a preview is registered. Tests then send renderer signals, model changes or canvas
// events, advance the loop's time, and read the list and the canvas.
constexpr const char* kShop = contexts::AvatarShop.data();

// The list is static and outlives a fixture, so it is cleared at the start of each test and again
// right before the calls of interest.
std::vector<std::string>& calls() {
    static std::vector<std::string> list;
    return list;
}

// The creator view as the preview uses it; made by the child context's declaration.
class FakeCreator final : public ControllerMediator, public shopavatartest::RendererStub {
public:
    // The child context's script creates the renderer by this qualified name, so the name here and
    // the one in the fixture's script must be equal.
    static const ClassInfo& classInfoStatic() {
        static const ClassInfo info(
            {.qualifiedName = "test::FakeCreator", .base = &Object::classInfoStatic(), .factory = [] {
                 return std::static_pointer_cast<Object>(std::make_shared<FakeCreator>());
             }});
        return info;
    }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    // The fixture's creator() finds the renderer in the child context under this name.
    Text getMediatorName() const override { return Text("AvatarCreatorMediator"); }
    void initialize() override {}
    // Shows at which point of a teardown the child context lets go of its renderer.
    void dispose() override { calls().push_back("renderer disposed"); }
    // Tells whether anyone still listens for the start of a build; after disposal nobody may.
    bool listened() const { return hasEventListener("isRendering"); }
};

// The shop controller as the preview calls it.
class Controller final : public ShopController, public IShopAvatarController {
public:
    Controller() : ShopController(ShopType::AVATAR, nullptr) {}
    // Set by the fixture before a preview is registered; setPostPurchaseAction uses it without a
    // check.
    std::shared_ptr<ShopAvatarProxy> model;

    // Notes whether a renderer was set or taken away, not which one.
    void setAvatarRenderer(std::shared_ptr<IAvatarRenderer> r) override {
        calls().push_back(r ? "setAvatarRenderer" : "setAvatarRenderer none");
    }
    void setIsPurchaseEnabled(bool on) override { calls().push_back(on ? "purchase on" : "purchase off"); }
    void setCurrentPurchaseButtonLabel(Text label) override { calls().push_back("label " + label.str()); }
    void loadSelectedTemplates(TemplatesLoaded) override { calls().push_back("loadSelectedTemplates"); }
    void updateStyleName(Text name) override { calls().push_back("updateStyleName " + name.str()); }
    // Recorded before it is passed on, so "setPostPurchaseAction none" stands ahead of the "action
    // disposed" that the model's change brings about. The test for null has to come before the
    // move, which empties the pointer.
    void setPostPurchaseAction(std::shared_ptr<IPostPurchaseAction> a) override {
        calls().push_back(a ? "setPostPurchaseAction" : "setPostPurchaseAction none");
        model->setPostPurchaseAction(std::move(a));
    }

    // The setters with empty bodies leave no trace in the list, so a test that depends on one of
    // them must record it first.
    void setAvatarConfig(std::shared_ptr<IRenderConfig>) override {}
    void loadAvatarConfigByUri(Text) override {}
    // Records the id alone, which is enough to tell two line items with the same product apart.
    void deleteLineItemFromConfig(int32_t id, std::shared_ptr<IProduct>) override {
        calls().push_back("deleteLineItemFromConfig " + std::to_string(id));
    }
    void setHasChanges(bool) override {}
    void previewAppearanceOrAnimation(std::shared_ptr<IProduct>) override {}
    void stopPreviewAppearanceOrAnimation() override {}
    void setSpecialDanceMove(DanceMovePtr) override {}
    void setAvatarStyle(std::shared_ptr<AvatarStyle>, bool) override {}
    void setAvatarSex(std::shared_ptr<AvatarSex>) override {}
    void loadDefaultAvatarConfig(std::shared_ptr<AvatarSex>) override {}
    void loadNakedAvatarConfig(std::shared_ptr<AvatarSex>) override {}
    void setChangeSex(bool) override {}
    void deleteDirectPurchaseData() override {}
};

// The shop window as far as the preview takes its overlay off.
class Window final : public Mediator, public IShopOverlayClient {
public:
    Text getMediatorName() const override { return Text("ShopMediator"); }
    void initialize() override {}
    void dispose() override {}
    // Tells the undress panel from other overlays by its type, so a wrong view shows up as a plain
    // "addOverlay".
    void addOverlay(const DisplayObjectPtr& view) override {
        calls().push_back(std::dynamic_pointer_cast<AvatarUndressCanvas>(view) ? "addOverlay undress" : "addOverlay");
    }
    void removeOverlay() override { calls().push_back("removeOverlay"); }
    bool menuHidden() const override { return false; }
    void setMenuHidden(bool) override {}
    void avoidInteractions() override {}
};

// Stands for a purchase in progress; its disposal is the one thing that is observed.
class Action final : public IPostPurchaseAction {
public:
    void startRendering() override {}
    DisplayObjectPtr getRenderScreen() override { return nullptr; }
    void storeNewAvatar(Text) override {}
    void dispose() override { calls().push_back("action disposed"); }
};

class PreviewMediator : public ::testing::Test {
protected:
    PreviewMediator() {
        calls().clear();
        auto& classes = ui.runtime().classes();
        // The script finds classes by name in this table, so the fake must be in it before the
        // child context runs.
        classes.registerClass(FakeCreator::classInfoStatic());
        auto& manager = facade->getContextManager();
        installScriptHost(manager);
        DeclarationFile file;
        auto d = std::make_shared<ContextDeclaration>();
        // The preview asks for its child context by this declaration name; another name would
        // leave it without the fake renderer.
        d->name = Text(AvatarPreviewSupport::RENDERER_DECLARATION);
        ContextStateRecord state;
        // The handler runs when the child context is complete and adds one member, the fake
        // renderer.
        state.handlers.push_back({Text("contextComplete"), Script::parse("(add \"test::FakeCreator\")")->tree()});
        d->states.push_back({Text("initialized"), std::move(state)});
        file.declarations.push_back(d);
        // The file is written with the same class table, so the declaration classes have to be
        // known to it first.
        registerDeclarationClasses(classes);
        manager.attachContextDeclarationCache(writeDeclarationFile(file, classes));
        controller->model = model;
        // The window is a member from the start, so overlay calls made by the preview already have
        // a receiver.
        shop = facade->createContext(Text(kShop), Text(), {}, {window});
        freshPreview();
    }
    // A new preview with its canvas, as the shop window makes it; the previous one is removed.
    void freshPreview() {
        // Two members cannot share the name, so an earlier preview goes first. Its disposal writes
        // to the call list, so a caller has to clear the list after this method, not before.
        if (shop->retrieveMediator(Text("ShopPreviewMediator"))) shop->removeMediator(Text("ShopPreviewMediator"));
        preview = std::make_shared<ShopAvatarPreviewMediator>();
        // The lookup and the removal in this fixture go by this name, so it is set before
        // registration.
        preview->setMemberName(Text("ShopPreviewMediator"));
        preview->shopController = controller;
        preview->shopProxy = model;
        // UIClass() returns a factory, and the second pair of brackets makes the canvas. The
        // panel, controller and model are all set before the preview is registered.
        preview->setPanel(preview->UIClass()());
        canvas = std::dynamic_pointer_cast<AvatarPreviewCanvas>(preview->panel());
        canvas->setWidth(300);
        canvas->setHeight(500);
    }
    // A context that a test has already taken down is not deleted a second time.
    ~PreviewMediator() override {
        if (shop && shop->initialized()) shop->deleteContext();
    }
    // With false the preview is registered while its canvas is not on the stage and has not built
    // its parts; show() can then follow later.
    void start(bool canvasCreated = true) {
        if (canvasCreated) show();
        shop->registerMediator(preview);
    }
    // The validation makes the canvas create its children, which the renderer's view needs as a
    // place to go.
    void show() {
        ui.add(canvas);
        ui.validate();
    }
    // Null when there is no child context or its member is not the fake. The pointer does not own
    // the renderer, so a test that outlives the context must hold a shared pointer of its own.
    FakeCreator* creator() const {
        auto child = preview->rendererContext();
        return child ? dynamic_cast<FakeCreator*>(child->retrieveMediator(Text("AvatarCreatorMediator")).get())
                     : nullptr;
    }

    // Members are destroyed in reverse order: the shop context, canvas and preview go before the
    // facade, the facade before the proxy repository, and the stage last.
    testing::UITestStage ui{300, 500};
    std::unique_ptr<ProxyRepository> repository = std::make_unique<ProxyRepository>(&GeneratedCallProxy::make);
    std::unique_ptr<KalvoFacade> facade =
        std::make_unique<KalvoFacade>(std::make_shared<testing::MapParameters>(), Value(), 0);
    std::shared_ptr<ShopAvatarProxy> model = std::make_shared<ShopAvatarProxy>();
    std::shared_ptr<Controller> controller = std::make_shared<Controller>();
    std::shared_ptr<Window> window = std::make_shared<Window>();
    std::shared_ptr<ShopAvatarPreviewMediator> preview;
    std::shared_ptr<AvatarPreviewCanvas> canvas;
    std::shared_ptr<IContextFacade> shop;
};

// Both orders must end in the same state: with a canvas already built the renderer is set first of
// all, otherwise the label and templates do not wait for it and it is set once the canvas is
// shown.
TEST_F(PreviewMediator, TheRendererIsHookedUpBeforeTheLabelOrOnceTheCanvasIsCreated) {
    struct Case {
        bool canvasCreated;
        std::vector<std::string> atStart;
    };
    for (const Case& c : {Case{true, {"setAvatarRenderer", "label Change now", "loadSelectedTemplates"}},
                          Case{false, {"label Change now", "loadSelectedTemplates"}}}) {
        SCOPED_TRACE(c.canvasCreated);
        freshPreview();
        // Clears away what the removal of the previous round's preview has recorded.
        calls().clear();
        start(c.canvasCreated);
        // Compares just the beginning of the list, as later calls do not matter here. The minimum
        // keeps the range inside a list that is too short: two calls against three expected
        // compare as unequal instead of reading past the end.
        EXPECT_EQ(
            std::vector<std::string>(calls().begin(), calls().begin() + std::min(calls().size(), c.atStart.size())),
            c.atStart);
        if (!c.canvasCreated) {
            EXPECT_EQ(canvas->avatarPreview(), nullptr);
            // Showing the canvas is the missing event, and the renderer is hooked up as a direct
            // result, as the last call.
            show();
            EXPECT_EQ(calls().back(), "setAvatarRenderer");
        }
        ASSERT_NE(creator(), nullptr);
        EXPECT_TRUE(creator()->blockMouseRotation());
        EXPECT_TRUE(creator()->isShopPreview());
        EXPECT_EQ(canvas->avatarPreview(), creator()->getRenderView());
        EXPECT_TRUE(canvas->isNameEditable());
        EXPECT_TRUE(canvas->displayGenderChangeButton());
    }
}

// The purchase term switches at once with each signal, while the busy state ends 1000 ms after the
// last completed build.
TEST_F(PreviewMediator, TheCanvasStaysBusyASecondAfterABuildAndThePurchaseTermFollowsTheRenderer) {
    start();
    calls().clear();
    struct Step {
        const char* signal;  // nullptr: only time passes
        int64_t afterMs;
        bool busy;
    };
    // The second build starts 600 ms after the first was completed. At 1200 ms the canvas is still
    // busy, so the new build has cancelled the first wait. The second completion starts a full new
    // wait: busy at 999 ms, idle one millisecond later.
    for (const Step& s : {Step{"isRendering", 0, true}, Step{"isRenderingComplete", 0, true}, Step{nullptr, 600, true},
                          Step{"isRendering", 0, true}, Step{nullptr, 600, true}, Step{"isRenderingComplete", 0, true},
                          Step{nullptr, 999, true}, Step{nullptr, 1, false}}) {
        if (s.signal) creator()->signal(s.signal);
        if (s.afterMs) ui.loop().advance(s.afterMs);
        EXPECT_EQ(canvas->avatarIsRendering(), s.busy) << (s.signal ? s.signal : "time");
    }
    EXPECT_EQ(calls(), (std::vector<std::string>{"purchase off", "purchase on", "purchase off", "purchase on"}));
}

// The overlay goes first, then the action is cleared and thereby disposed, and last the purchase
// is allowed again.
TEST_F(PreviewMediator, AFailedUploadTakesThePostPurchaseStateDown) {
    start();
    // Set on the model directly, so the controller records nothing for it.
    model->setPostPurchaseAction(std::make_shared<Action>());
    // Makes the canvas busy, so that the last check shows the failure ending it immediately,
    // without the one second wait.
    creator()->signal("isRendering");
    calls().clear();
    creator()->signal("uploadOperationFailed");
    EXPECT_EQ(calls(), (std::vector<std::string>{"removeOverlay", "setPostPurchaseAction none", "action disposed",
                                                 "purchase on"}));
    EXPECT_EQ(model->postPurchaseAction(), nullptr);
    EXPECT_FALSE(canvas->avatarIsRendering());
}

// The first half changes the model and looks at the canvas; the second sends the canvas's own
// event and looks at the controller.
TEST_F(PreviewMediator, TheNameAndBusyStateFollowTheModelAndARenameStopsAtThePreview) {
    start();
    auto style = std::make_shared<AvatarStyle>();
    style->setName(Text("Party"));
    model->setAvatarStyle(style);
    EXPECT_EQ(canvas->avatarName().str(), "Party");
    model->setAvatarIsRendering(true);
    EXPECT_TRUE(canvas->avatarIsRendering());
    model->setAvatarIsRendering(false);
    EXPECT_FALSE(canvas->avatarIsRendering());

    bool heardAbove = false;
    // The canvas is moved under a parent, because a bubbling event could be heard there unless the
    // preview stops it.
    auto holder = std::make_shared<platform::UIComponent>();
    ui.add(holder);
    holder->addChild(canvas);
    auto above = holder->addEventListener(Text(AvatarStyleNameChangeEvent::STYLE_NAME_CHANGE),
                                          [&](platform::Event&) { heardAbove = true; });
    calls().clear();
    // The new name goes to the controller, which is the one to change the style; the event itself
    // ends at the preview.
    canvas->dispatchEvent(std::make_shared<AvatarStyleNameChangeEvent>(
        Text(AvatarStyleNameChangeEvent::STYLE_NAME_CHANGE), Text("Gala")));
    EXPECT_EQ(calls(), std::vector<std::string>{"updateStyleName Gala"});
    EXPECT_FALSE(heardAbove);

    preview->avoidInteractions();
    EXPECT_FALSE(canvas->canInteract());
}

// Removal must leave nothing behind that could call the controller: neither the timer nor the
// listeners on a renderer that lives on.
TEST_F(PreviewMediator, DisposalDeletesTheRendererContextAndIgnoresLateNotices) {
    start();
    model->setPostPurchaseAction(std::make_shared<Action>());
    auto* renderer = creator();
    ASSERT_NE(renderer, nullptr);
    // Holding the child context keeps it readable here; the preview itself must have dropped it
    // after the removal.
    auto child = preview->rendererContext();
    EXPECT_EQ(child->getContext().str(), shop->getContextUri().str() + "::AvatarCreator");
    // This shared pointer keeps the renderer alive after its context is gone, so it can still send
    // a signal at the end.
    auto kept = std::dynamic_pointer_cast<FakeCreator>(child->retrieveMediator(Text("AvatarCreatorMediator")));
    renderer->signal("isRenderingComplete");  // the idle timer is pending
    calls().clear();
    shop->removeMediator(Text("ShopPreviewMediator"));
    // The purchase state is taken down before the renderer, so the action is disposed while its
    // renderer still exists.
    EXPECT_EQ(calls(), (std::vector<std::string>{"removeOverlay", "setPostPurchaseAction none", "action disposed",
                                                 "renderer disposed"}));
    EXPECT_EQ(preview->rendererContext(), nullptr);
    EXPECT_EQ(shop->retrieveMediator(Text("UndressMediator")), nullptr);
    EXPECT_FALSE(kept->listened());
    calls().clear();
    // 2000 ms is well past the one second wait, so a timer still running would have fired by now.
    ui.loop().advance(2000);
    kept->signal("isRendering");
    EXPECT_TRUE(calls().empty());
}

// The preview registers the undress mediator in the shop's own context, so a lookup there and the
// preview's accessor must give the same object.
TEST_F(PreviewMediator, TheCanvasOpensTheShopsUndressPanel) {
    start();
    auto undress = std::dynamic_pointer_cast<UndressMediator>(shop->retrieveMediator(Text("UndressMediator")));
    ASSERT_NE(undress, nullptr);
    EXPECT_EQ(undress, preview->undressMediator());
    calls().clear();
    canvas->dispatchEvent(std::make_shared<platform::Event>(Text(AvatarPreviewCanvas::OPEN_SHOP_UNDRESS)));
    EXPECT_EQ(calls(), (std::vector<std::string>{"addOverlay undress"}));

    // A reset worn item leaves through the panel, as a click on its tile would; others are ignored.
    auto config = std::make_shared<AvatarConfigImpl>();
    // Only the torso list is filled in; the other slots keep what a new configuration has.
    auto torso = std::make_shared<ArrayCollection>();
    config->setTorso(torso);
    auto shirt = std::make_shared<ProductImpl>();
    shirt->setSku(Text("T1"));
    auto worn = std::make_shared<LineItem>();
    worn->setProduct(shirt);
    worn->itemId()->setId(7);
    torso->addItem(Value(std::static_pointer_cast<Object>(worn)));
    model->setAvatarConfig(config);
    // Same product as the worn item but another id, 8 instead of 7: a matching product alone must
    // not lead to a removal.
    auto other = std::make_shared<LineItem>();
    other->setProduct(shirt);
    other->itemId()->setId(8);
    calls().clear();
    // The item that is not worn goes first, so a wrong removal would stand ahead of
    // "deleteLineItemFromConfig 7".
    preview->resetLineItem(other);
    preview->resetLineItem(worn);
    EXPECT_EQ(calls(), (std::vector<std::string>{"deleteLineItemFromConfig 7"}));
}

}  // namespace
}  // namespace kalvo
