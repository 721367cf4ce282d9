// The creator view builds a configuration's model over loopback: the order of its busy and ready
// signals and its report to the shop, the scene it draws (the tinted shirt, the empty corners,
// the camera of the shop and of the photo booth), textures by depth in the main texture, meshes
// per slot and extras, a TYPE1 configuration, a size change that reloads only what differs, a
// mesh without a resource for the figure, and completions that arrive after dispose.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "core/external/IExternalAppearanceEffectAdvanced.h"
#include "core/features/FeatureHost.h"
#include "core/mapping/Mapping.h"
#include "core/or/ResourceRefImpl.h"
#include "core/queue/Queue.h"
#include "domain/catalogue/AppearanceRules.h"
#include "domain/catalogue/AvatarConfigImpl.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ClientAppearanceProductImpl.h"
#include "domain/catalogue/ColorableAvatarComponentImpl.h"
#include "domain/profile/PetProfile.gen.h"
#include "framework/creatorAvatar/controller/AvatarCreatorMediator.h"
#include "framework/creatorAvatar/threeDee/AvatarRenderer.h"
#include "framework/creatorAvatar/view/AvatarPlayAnimationEvent.h"
#include "framework/creatorAvatar/view/IAppearanceEffectHost.h"
#include "platform/display/Bitmap.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "platform/loop/EventLoop.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/logging/ServerLog.h"
#include "support/AvatarFigureWriter.h"
#include "support/LoadingReference.h"
#include "support/PictureBytes.h"
#include "support/client/CoreTest.h"
#include "support/render/RenderSupport.h"
#include "support/world/FileServer.h"
#include "uikit/ClientTypeBridges.h"
#include "uikit/view/images/Preloader.h"

namespace kalvo {
namespace {

using testing::LambdaMediator;

// A quad in the model's x-y plane (it faces the camera at rotation 90, as a figure made facing +z
// does), 20 wide and 30 high,
// showing the top-left 8 x 8 texels of its texture.
const std::string kQuad = R"(<?xml version="1.0"?>
<COLLADA version="1.4.1">
 <library_materials><material id="m" name="Material__2986"/></library_materials>
 <library_geometries><geometry id="q"><mesh>
  <source id="p"><float_array count="12">10 0 0 -10 0 0 -10 30 0 10 30 0</float_array>
   <technique_common><accessor count="4" stride="3"/></technique_common></source>
  <source id="t"><float_array count="8">0.001 0.999 0.014 0.999 0.014 0.986 0.001 0.986</float_array>
   <technique_common><accessor count="4" stride="2"/></technique_common></source>
  <vertices id="v"><input semantic="POSITION" source="#p"/></vertices>
  <triangles material="s" count="2"><input semantic="VERTEX" source="#v" offset="0"/>
   <input semantic="TEXCOORD" source="#t" offset="1" set="0"/><p>0 0 1 1 2 2 0 0 2 2 3 3</p></triangles>
 </mesh></geometry></library_geometries>
 <library_visual_scenes><visual_scene id="vs"><node id="n"><instance_geometry url="#q">
  <bind_material><technique_common><instance_material symbol="s" target="#m"/></technique_common></bind_material>
 </instance_geometry></node></visual_scene></library_visual_scenes>
</COLLADA>)";

// The PNG data holds zero bytes, so the string is built from the iterator range, which keeps the
// full length. The file server takes its contents as strings.
std::string bytes(const std::vector<uint8_t>& v) {
    return std::string(v.begin(), v.end());
}
// The whole 8 x 8 picture has one colour, which is the part of a texture that kQuad's texture
// coordinates show. A test can therefore compare a single pixel without caring where on the quad
// it lies.
std::string solid(uint32_t argb) {
    return bytes(::kalvo::testing::makePng(8, 8, std::vector<uint32_t>(64, argb)));
}

// Registered under the name and interface of the shop's controller, so the view's report arrives
// here. It stores the shared pointers themselves, which lets a test check both how often the view
// reported and that it passed on the very object it was given.
class ShopStandIn : public LambdaMediator, public IAvatarConfigUpdater {
public:
    ShopStandIn() : LambdaMediator(Text("ShopAvatarController"), {&IAvatarConfigUpdater::desc}) {}
    void updateAvatarConfigIfChanged(std::shared_ptr<IRenderConfig> configuration) override {
        updates.push_back(configuration);
    }
    std::vector<std::shared_ptr<IRenderConfig>> updates;
};

// The tests fill this aggregate by position, for example {"shirt", "MALE_TORSO", 10, 0xFF00FF00,
// {{"M", "/mesh/shirt"}}, -1, false, {}, 1}, where the last 1 is upcut. A new field belongs at the
// end; one put in the middle would shift the meaning of the values that follow it.
struct ItemSpec {
    std::string sku;
    std::string type;  // component type
    int z = 0;
    uint32_t texture = 0xFF808080;
    // Mesh resource path by the figure's size ("M" ...); empty: no mesh.
    std::map<std::string, std::string> meshBySize = {};
    // Negative means a plain component. The test in item() is >= 0, so 0 (black) is a valid colour
    // and yields a colourable component.
    int color = -1;  // a colourable component with this one colour
    bool separate = false;
    // Mesh resource path by exact key, beside those by size.
    std::map<std::string, std::string> meshByKey = {};
    // The up-cut depth of the component. The try-on tests use it on torsos: a torso with 1 goes
    // with the trousers' mesh under MALE_M_M_UPCUT1, one with 2 with the mesh under
    // MALE_M_M_UPCUT2.
    int upcut = 0;
    const char* action = nullptr;  // an animation's mesh
};

// The server outlives the runtime, whose client closes its connections first.
struct ServerFirst {
    ::kalvo::testing::FileServer server_;
};

// Base classes are built in the order written and destroyed in reverse. ServerFirst has to stay
// ahead of CoreTest, or the server would be gone while the runtime still closes its connections.
class AvatarCreatorMediatorTest : public ServerFirst, public testing::CoreTest {
protected:
    // Member initialisers run before this body, so shop_ already exists when it is handed to the
    // shop's context. The view itself is left to makeView(), since the tests want different
    // cameras and some make several views.
    AvatarCreatorMediatorTest() {
        server_.start();
        registerClientTypeBridges(TypeBridges::of(runtime));
        facade->loadingQueue = std::make_shared<Queue>(8);
        facade->createContext(contexts::AvatarShop, Text(), {}, {shop_});
    }
    // Some tests delete the view's context themselves and it may not have been created at all, so
    // it is looked up by name before it is removed. The view goes first; whatever is then left in
    // the loading queue is abandoned.
    ~AvatarCreatorMediatorTest() override {
        if (Contexts::available("test::AvatarCreator")) Contexts::get("test::AvatarCreator")->facade()->deleteContext();
        facade->loadingQueue->abandonAll();
    }

    // The context name is fixed, so a test that needs a second view has to delete the first
    // context before it calls this again. Mouse rotation starts out blocked, and a drag has an
    // effect only after setBlockMouseRotation(false).
    std::shared_ptr<AvatarCreatorMediator> makeView(bool shopCamera = true) {
        view_ = std::make_shared<AvatarCreatorMediator>(shopCamera);
        facade->createContext(Text("test::AvatarCreator"), Text(), {std::make_shared<AvatarCreatorProxy>()}, {view_});
        view_->setIsShopPreview(true);
        view_->setBlockMouseRotation(true);
        // All three signals go into one list, so the tests can compare their order and not just
        // their number. The listeners are added once the context exists; anything raised while it
        // was being created is not recorded.
        for (const char* type : {AvatarCreatorMediator::CONFIG_DONE, AvatarCreatorMediator::IS_RENDERING,
                                 AvatarCreatorMediator::IS_RENDERING_COMPLETE})
            subs_.push_back(
                view_->addEventListener(Text(type), [this](platform::Event& e) { events_.push_back(e.type().str()); }));
        return view_;
    }

    // Builds the whole chain the view follows: line item, product, reference to the component,
    // then its texture and a reference to its mesh, with the files behind them placed on the
    // server. Calling it twice with the same sku gives separate objects and item ids but the same
    // product id and the same URLs, which is how the tests say "the same garment again".
    std::shared_ptr<LineItem> item(const ItemSpec& s) {
        const std::string texPath = "/tex/" + s.sku + ".png";
        server_.addFile(texPath, solid(s.texture));
        std::shared_ptr<AvatarComponent> component;
        if (s.color >= 0) {
            auto c = std::make_shared<ColorableAvatarComponentImpl>();
            auto colours = std::make_shared<ArrayCollection>();
            colours->addItem(Value(s.color));
            c->setAvailableColors(colours);
            component = c;
        } else {
            component = std::make_shared<AvatarComponent>();
        }
        component->setType(std::make_shared<AvatarComponentType>(Text(s.type)));
        auto texture = std::make_shared<AvatarTexture>();
        texture->setZ(s.z);
        texture->setUseSeperate(s.separate);
        // The texture has two addresses. Its resource name, such as "resource:/tex/hat.png", is
        // the key under which the renderer files a separate texture; the public URL is where the
        // picture is fetched, and the server counts requests under "/tex/hat.png".
        auto file = std::make_shared<ResourceRefImpl>(Text("resource:/tex/" + s.sku + ".png"));
        file->setPublicUrl(Text(server_.url(texPath)));
        texture->setFile(file);
        component->setTexture(texture);
        auto mesh = std::make_shared<AvatarMesh>();
        mesh->setId(Text("mesh-" + s.sku));
        auto resources = std::make_shared<Object>();
        for (const auto& [size, path] : s.meshBySize) {
            server_.addFile(path, kQuad);
            // Sex and chest size are fixed to those of config(), so size "L" becomes "MALE_L_M".
            // Each key candidate for that figure gets a reference to the same file, so the mesh is
            // found whichever candidate the view settles on.
            for (Text key : AppearanceRules::meshKeyCandidates("MALE_" + size + "_M", 1)) {
                // A mesh reference, unlike a texture's, uses the server URL as its resource name
                // too. The renderer's model map is checked by that URL, so tests build the key
                // with server_.url(path).
                auto ref = std::make_shared<ResourceRefImpl>(Text(server_.url(path)));
                ref->setPublicUrl(Text(server_.url(path)));
                resources->set(key, Value(ref));
            }
        }
        // Exact keys let one garment have different files for different up-cuts. The loop above
        // cannot express that, because it points all candidates of a size at one file.
        for (const auto& [key, path] : s.meshByKey) {
            server_.addFile(path, kQuad);
            auto ref = std::make_shared<ResourceRefImpl>(Text(server_.url(path)));
            ref->setPublicUrl(Text(server_.url(path)));
            resources->set(Text(key), Value(ref));
        }
        mesh->setMeshResources(resources);
        if (s.action) mesh->setUseAction(std::make_shared<AvatarAction>(Text(s.action)));
        component->setUpcutDepth(s.upcut);
        // The mesh sits behind a reference whose data is set at once, so it counts as loaded. Its
        // URI, "object:/Catalog/mesh/" plus the sku, is what the missing-resource test looks for
        // in the log message.
        auto meshRef = std::make_shared<ObjectRef>();
        meshRef->setUri(Text("object:/Catalog/mesh/" + s.sku));
        meshRef->setData(Value(mesh));
        component->setMesh(meshRef);
        // The component is available from the start. A test that wants an item still on its way
        // replaces this reference with a LoadingRef.
        auto impl = std::make_shared<ObjectRef>();
        impl->setData(Value(component));
        auto product = std::make_shared<Product>();
        product->setSku(Text(s.sku));
        // Derived from the sku, so two items of one sku stand for one product, while the item id
        // below is new for each call. The mask keeps the value between 0 and 65535, so the
        // conversion to a signed 32-bit number cannot turn negative.
        product->setId(int32_t(std::hash<std::string>()(s.sku) & 0xFFFF));
        product->setProductImpl(impl);
        auto lineItem = std::make_shared<LineItem>();
        lineItem->setProduct(product);
        lineItem->itemId()->setId(++nextItemId_);
        return lineItem;
    }
    // Keeps the order given and does not drop duplicates. The cast is there because a Value holds
    // a pointer to Object, and the tests cast back to LineItem when they read a list.
    static std::shared_ptr<ArrayCollection> list(const std::vector<std::shared_ptr<LineItem>>& items) {
        auto out = std::make_shared<ArrayCollection>();
        for (const auto& i : items) out->addItem(Value(std::static_pointer_cast<Object>(i)));
        return out;
    }
    // A male figure of size M and chest size M, which makes "MALE_M_M" the start of its mesh keys.
    // The default type is one the view builds a model for; "TYPE1" is passed to get the one it
    // leaves empty.
    std::shared_ptr<AvatarConfigImpl> config(const char* type = "TYPE3") {
        auto c = std::make_shared<AvatarConfigImpl>();
        c->setType(std::make_shared<AvatarType>(Text(type)));
        c->setSex(std::make_shared<AvatarSex>(Text("MALE")));
        c->setSize(std::make_shared<AvatarSize>(Text("M")));
        c->setChestSize(std::make_shared<AvatarChestSize>(Text("M")));
        // Each setter receives a list of its own, because list({}) runs again on every turn;
        // adding to one slot cannot show up in another. Tests may also read a slot's length
        // without a null check. The owned and the default slots need two loops since a braced list
        // must hold pointers of a single type.
        for (auto setter : {&AvatarConfigImpl::setHead, &AvatarConfigImpl::setHair, &AvatarConfigImpl::setTorso,
                            &AvatarConfigImpl::setTrouser, &AvatarConfigImpl::setFeet, &AvatarConfigImpl::setExtra,
                            &AvatarConfigImpl::setAnimation, &AvatarConfigImpl::setAppearanceEffect})
            ((*c).*setter)(list({}));
        for (auto setter :
             {&AvatarConfig::setDefaultHead, &AvatarConfig::setDefaultHair, &AvatarConfig::setDefaultTorso,
              &AvatarConfig::setDefaultTrouser, &AvatarConfig::setDefaultFeet, &AvatarConfig::setDefaultExtra})
            ((*c).*setter)(list({}));
        return c;
    }

    // Looks only at the last signal recorded. After events_.clear() it is false until a new ready
    // signal comes in, so a test that wants to wait for a further change clears the list before
    // making it.
    bool ready() const { return !events_.empty() && events_.back() == AvatarCreatorMediator::IS_RENDERING_COMPLETE; }
    // The ready signal alone is not enough here: the model map must also have no mesh under way.
    // It gives up after 5000 ms, so callers check the result. It reads the renderer, which is null
    // once the view's context is deleted; use idle() after that.
    bool settle() {
        return loop().runUntil([&] { return ready() && !view_->renderer()->daeMap()->hasPendingDae(); }, int64_t{5000});
    }
    // The condition is never true, so the loop runs for the full time. It gives late signals or
    // unwanted requests a chance to appear before a test states that there were none.
    void idle(int64_t ms = 50) {
        loop().runUntil([] { return false; }, ms);
    }
    platform::EventLoop& loop() { return platform::EventLoop::of(runtime); }
    // Reads the texture the garments are drawn into, not the rendered scene, so the result does
    // not depend on the camera or on the model's rotation.
    uint32_t mainPixel(int x, int y) const { return view_->renderer()->mainTexture()->getPixel32(x, y); }

    std::shared_ptr<ShopStandIn> shop_ = std::make_shared<ShopStandIn>();
    std::shared_ptr<AvatarCreatorMediator> view_;
    std::vector<Subscription> subs_;
    std::vector<std::string> events_;
    // Counted up before use, so the first item gets 101. Garments and effects draw from the same
    // counter and cannot share an id within a test, which matters because removal goes by item id.
    int nextItemId_ = 100;
};

// Busy, accepted, one more busy per mesh load, then ready; the shop hears of the configuration
// once; the scene shows the tinted shirt with nothing around it.
TEST_F(AvatarCreatorMediatorTest, AConfigurationIsAcceptedBuiltAndShownTinted) {
    // The second pass reuses the context name, so the first view's context is deleted before
    // makeView(). Signals and shop reports are cleared too, which lets both passes expect the same
    // exact sequences.
    for (bool shopCamera : {true, false}) {
        SCOPED_TRACE(shopCamera);
        events_.clear();
        shop_->updates.clear();
        if (view_) Contexts::get("test::AvatarCreator")->facade()->deleteContext();
        makeView(shopCamera);
        EXPECT_EQ(view_->camera()->position.y, shopCamera ? 2000 : 0);
        EXPECT_EQ(view_->camera()->orthographicScale, AvatarCreatorMediator::kOrthographicScale);
        auto c = config();
        // The sixth value, 0x2040FF, makes the shirt a colourable component. The texture's own
        // colour is green, so an untinted shirt would be told apart from a tinted one.
        c->setDefaultTorso(list({item({"shirt", "MALE_TORSO", 10, 0xFF00C820, {{"M", "/mesh/shirt"}}, 0x2040FF})}));
        view_->setAvatarConfig(c);
        ASSERT_TRUE(settle());
        // settle() returns at the first ready signal. The second comes with a later display frame,
        // so the loop has to run on before the whole sequence can be compared.
        idle();
        // Ready once the model is complete, and again at the first display frame after its first
        // rendering.
        EXPECT_EQ(events_, (std::vector<std::string>{"isRendering", "configDone", "isRendering", "isRenderingComplete",
                                                     "isRenderingComplete"}));
        ASSERT_EQ(shop_->updates.size(), 1u);
        EXPECT_EQ(shop_->updates[0], std::static_pointer_cast<IRenderConfig>(c));
        EXPECT_FALSE(view_->preloader()->visible());
        EXPECT_EQ(view_->renderer()->daeHolder()->children().size(), 1u);

        auto tint = std::make_shared<BitmapData>(1, 1, true, 0xFF00C820);
        // The expected colour comes from the renderer's own merge applied to a single pixel. The
        // test thus checks that the tint reaches the texture and the scene, and leaves the merge
        // formula itself unchecked.
        const uint32_t tinted = AvatarRenderer::colorMerge(*tint, 0x2040FF)->getPixel32(0, 0);
        EXPECT_EQ(mainPixel(1, 1), tinted);
        const auto& picture = view_->viewport()->picture();
        // The viewport is 400 x 800, so the middle is (200, 400) and the sample below is taken at
        // (200, 360). kQuad reaches upward from y = 0, so its colour is expected above the middle.
        // The four corners must have alpha 0.
        const int cx = AvatarCreatorMediator::kViewportWidth / 2, cy = AvatarCreatorMediator::kViewportHeight / 2;
        EXPECT_EQ(picture->getPixel32(cx, cy - 40), tinted) << "the shirt in its colour above the origin";
        for (auto [x, y] : {std::pair{0, 0}, {399, 0}, {0, 799}, {399, 799}})
            EXPECT_EQ(picture->getPixel32(x, y) >> 24, 0u) << x << "," << y;
        if (shopCamera) {
            // The render view as the shop's panel shows it.
            BitmapData shot(200, 400, true, 0);
            shot.draw(*view_->getRenderView());
            platform::testing::expectMatchesGolden(shot, "creator_view_shirt", 0, 0);
        }
    }
}

// Textures by depth: owned items win over a default of their depth, a negative depth is never
// drawn, a separate texture goes to its own model, higher depths lie on top.
TEST_F(AvatarCreatorMediatorTest, TexturesAreStackedByDepthIntoTheMainTexture) {
    // The shirts share depth 10, so only the owned one may count. The head at depth 5 fills the
    // same texels as the shirt at depth 10, which makes pixel (2, 2) show which of them was drawn
    // last.
    makeView();
    auto c = config();
    c->setDefaultTorso(list({item({"defshirt", "MALE_TORSO", 10, 0xFF0000FF, {{"M", "/mesh/defshirt"}}})}));
    c->setTorso(list({item({"shirt", "MALE_TORSO", 10, 0xFF00FF00, {{"M", "/mesh/shirt"}}})}));
    c->setDefaultHead(list({item({"head", "MALE_HEAD", 5, 0xFFFF0000, {{"M", "/mesh/head"}}})}));
    c->setDefaultFeet(list({item({"shadow", "MALE_FEET", -1, 0xFF112233, {{"M", "/mesh/shadow"}}})}));
    c->setDefaultExtra(list({item({"hat", "MALE_EXTRA", 20, 0xFFFFFF00, {{"M", "/mesh/hat"}}, -1, true})}));
    view_->setAvatarConfig(c);
    ASSERT_TRUE(settle());
    EXPECT_EQ(mainPixel(2, 2), 0xFF00FF00u) << "the owned shirt over the head, the default shirt not at all";
    EXPECT_EQ(server_.requestCount("/tex/defshirt.png"), 0);
    EXPECT_EQ(server_.requestCount("/mesh/defshirt"), 0);
    EXPECT_EQ(server_.requestCount("/mesh/shadow"), 0) << "a negative depth gets no model";
    auto& separate = view_->renderer()->separateTextures();
    // This check has to stop the test if the key is missing, because the subscript on the next
    // line would otherwise insert an empty entry and read through it.
    ASSERT_TRUE(separate.count("resource:/tex/hat.png"));
    EXPECT_EQ(separate["resource:/tex/hat.png"]->getPixel32(0, 0), 0xFFFFFF00u);
    for (int x : {0, 7}) EXPECT_NE(mainPixel(x, x), 0xFFFFFF00u) << "the separate texture is not drawn";
    std::vector<int> depths;
    // The texture of depth -1 is still in this list, in first place. It is left out only when
    // models are loaded and the main texture is drawn, so the length of this list is no measure of
    // what is visible.
    for (const auto& t : view_->zOrderedTextures()) depths.push_back(t->z());
    EXPECT_EQ(depths, (std::vector<int>{-1, 5, 10, 20}));
    // Five items are configured, but the default shirt is displaced and the shadow has a negative
    // depth. That leaves three meshes, each under its own URL.
    EXPECT_EQ(view_->renderer()->daeMap()->size(), 3u) << "head, shirt and the extra's own";
}

// A configuration whose items are still loading waits for them, and is built once the last one
// has arrived; a configuration set meanwhile wins.
TEST_F(AvatarCreatorMediatorTest, AConfigurationWaitsForItsItemsToArrive) {
    makeView();
    auto c = config();
    auto shirt = item({"shirt", "MALE_TORSO", 10, 0xFF00FF00, {{"M", "/mesh/shirt"}}});
    auto head = item({"head", "MALE_HEAD", 5, 0xFFFF0000, {{"M", "/mesh/head"}}});
    std::vector<std::shared_ptr<::kalvo::testing::LoadingRef>> pending;
    // Swaps each product's finished reference for one that is still loading. The component is read
    // from the old reference first, because replacing it would lose the only way to reach it; the
    // new reference keeps it until deliver() is called with it.
    for (const auto& li : {shirt, head}) {
        auto loading = std::make_shared<::kalvo::testing::LoadingRef>();
        pending.push_back(loading);
        auto component = li->product()->productImpl()->data();
        std::static_pointer_cast<Product>(li->product())->setProductImpl(loading);
        loading->setData(component);  // held back until delivered
    }
    c->setDefaultTorso(list({shirt}));
    c->setDefaultHead(list({head}));
    view_->setAvatarConfig(c);
    // Nothing signals that the view is still waiting, so the loop runs for a while and the list
    // must then hold the busy signal alone.
    idle();
    EXPECT_EQ(events_, std::vector<std::string>{"isRendering"}) << "nothing is accepted while items load";
    pending[0]->deliver(pending[0]->data());
    idle();
    EXPECT_EQ(server_.requestCount("/mesh/shirt"), 0) << "the head is still on its way";
    pending[1]->deliver(pending[1]->data());
    ASSERT_TRUE(settle());
    EXPECT_EQ(view_->renderer()->daeMap()->size(), 2u);
    // Two arrivals must lead to one acceptance. A view that accepted the configuration on each
    // arrival would report configDone twice.
    EXPECT_EQ(std::count(events_.begin(), events_.end(), "configDone"), 1);
}

// A TYPE1 configuration builds nothing and leaves the view empty and ready, twice in a row.
TEST_F(AvatarCreatorMediatorTest, TheSameType1ConfigurationTwiceLeavesTheViewEmptyAndReady) {
    makeView();
    // A real figure is built first, so there are models and textures to remove. Starting from an
    // empty view, the checks for emptiness below would pass without anything having been cleared.
    auto built = config();
    built->setDefaultTorso(list({item({"shirt", "MALE_TORSO", 10, 0xFF00FF00, {{"M", "/mesh/shirt"}}})}));
    view_->setAvatarConfig(built);
    ASSERT_TRUE(settle());
    auto type1 = config("TYPE1");
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        events_.clear();
        // The signals are compared without running the loop, so they have to be raised during this
        // call, and ready comes before configDone. The second pass hands over the same object and
        // expects the same signals, so an unchanged configuration is not skipped.
        view_->setAvatarConfig(type1);
        EXPECT_EQ(events_, (std::vector<std::string>{"isRenderingComplete", "configDone"}));
        EXPECT_EQ(view_->renderer()->daeMap()->size(), 0u);
        EXPECT_TRUE(view_->loadedTextures().empty());
        EXPECT_TRUE(view_->zOrderedTextures().empty());
        EXPECT_EQ(view_->avatarConfig(), std::static_pointer_cast<IRenderConfig>(type1));
    }
    events_.clear();
    view_->setAvatarConfig(nullptr);
    EXPECT_TRUE(events_.empty()) << "null changes nothing";
    EXPECT_EQ(view_->avatarConfig(), std::static_pointer_cast<IRenderConfig>(type1));
}

// A new size loads only the meshes whose resource differs, each in place of the old one.
TEST_F(AvatarCreatorMediatorTest, ASizeChangeReloadsOnlyMeshesThatDiffer) {
    makeView();
    auto c = config();
    c->setDefaultTorso(
        list({item({"shirt", "MALE_TORSO", 10, 0xFF00FF00, {{"M", "/mesh/shirt-m"}, {"L", "/mesh/shirt-l"}}})}));
    // The head is listed only under the candidates for size M. After the change to L it must still
    // be one of the two models, and without a second request.
    c->setDefaultHead(list({item({"head", "MALE_HEAD", 5, 0xFFFF0000, {{"M", "/mesh/head"}}})}));
    view_->setAvatarConfig(c);
    ASSERT_TRUE(settle());
    events_.clear();
    // The size is set on the configuration itself, with no new call to setAvatarConfig(), so the
    // view has to notice the change. The clear() above is needed: with the old ready signal still
    // last in the list, settle() could return before the reload.
    c->setSize(std::make_shared<AvatarSize>(Text("L")));
    ASSERT_TRUE(settle());
    EXPECT_EQ(server_.requestCount("/mesh/shirt-l"), 1);
    EXPECT_EQ(server_.requestCount("/mesh/shirt-m"), 1);
    EXPECT_EQ(server_.requestCount("/mesh/head"), 1) << "the head fits both sizes";
    const auto keys = view_->renderer()->daeMap()->keys();
    ASSERT_EQ(keys.size(), 2u);
    // The model map is keyed by mesh URL, so replacing the shirt means the M key disappears and
    // the L key takes its place. The count of two on its own would not show which shirt remained.
    EXPECT_FALSE(view_->renderer()->daeMap()->has(Text(server_.url("/mesh/shirt-m"))));
    EXPECT_TRUE(view_->renderer()->daeMap()->has(Text(server_.url("/mesh/shirt-l"))));
    EXPECT_EQ(server_.requestCount("/tex/shirt.png"), 1) << "textures are kept";
}

// A mesh without a resource for the figure is reported to the server log and skipped.
TEST_F(AvatarCreatorMediatorTest, AMeshWithoutAResourceForTheFigureIsReported) {
    makeView();
    auto c = config();
    auto shirt = item({"shirt", "MALE_TORSO", 10, 0xFF00FF00, {{"M", "/mesh/shirt"}}});
    // The key the configuration picks has no file behind it.
    auto mesh = AppearanceRules::referencedObject(
                    *AppearanceRules::componentOf(Value(std::static_pointer_cast<Object>(shirt)))->mesh())
                    .as<AvatarMesh>();
    // item() gave each candidate a working reference, so they are all set to null again. The key
    // with the up-cut then gets a plain Object, which is present but is no resource reference; a
    // check that only asks whether the key exists would not catch it.
    for (Text key : AppearanceRules::meshKeyCandidates("MALE_M_M", 1)) mesh->meshResources()->set(key, Value(nullptr));
    mesh->meshResources()->set(Text("MALE_M_M_UPCUT1"), Value(std::make_shared<Object>()));
    c->setDefaultTorso(list({shirt}));
    view_->setAvatarConfig(c);
    // Runs for a fixed time where other tests call settle(), because this one says nothing about
    // the ready signal. It looks only at the log and at the number of models.
    idle(200);
    bool reported = false;
    // Entries are picked by fault code, so other entries in the log do no harm. The message must
    // name the mesh's URI, "object:/Catalog/mesh/shirt", so that the broken catalogue entry can be
    // found from the log alone.
    for (const auto& r : ServerLog::instance().pending())
        if (r.faultCode == AvatarCreatorMediator::MESH_KEY_NOT_AVAILABLE) {
            reported = true;
            EXPECT_EQ(r.shortMessage, "Meshkey not available");
            EXPECT_NE(r.message.str().find("\nin mesh object:/Catalog/mesh/shirt"), std::string::npos)
                << r.message.str();
        }
    EXPECT_TRUE(reported);
    EXPECT_EQ(view_->renderer()->daeMap()->size(), 0u);
}

// Loads that end after the view went away change nothing and raise nothing.
TEST_F(AvatarCreatorMediatorTest, AfterDisposeLateCompletionsChangeNothing) {
    makeView();
    // Both files are held back before the configuration is set, so neither load can finish before
    // the view is gone.
    server_.hold("/tex/shirt.png");
    server_.hold("/mesh/shirt");
    auto c = config();
    c->setDefaultTorso(list({item({"shirt", "MALE_TORSO", 10, 0xFF00FF00, {{"M", "/mesh/shirt"}}, 0x00FF00})}));
    view_->setAvatarConfig(c);
    // Waits until the mesh request has reached the server. Deleting the context earlier might
    // cancel a load that had not begun, and the late completion would not be tested.
    ASSERT_TRUE(loop().runUntil([&] { return server_.waitingCount("/mesh/shirt") == 1; }, int64_t{5000}));
    Contexts::get("test::AvatarCreator")->facade()->deleteContext();
    // Cleared after the deletion, so signals raised by the deletion itself are not counted. Only
    // the released answers and the size change below could add any.
    events_.clear();
    server_.release("/tex/shirt.png");
    server_.release("/mesh/shirt");
    idle(300);
    // The configuration outlives the view. A listener the view had left on it would react here,
    // when the renderer is already null.
    c->setSize(std::make_shared<AvatarSize>(Text("L")));
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(view_->renderer(), nullptr);
}

// --- try-on

struct TryOn : AvatarCreatorMediatorTest {
    // A figure with a default shirt (depth 10), default trousers for two up-cuts and a head.
    std::shared_ptr<AvatarConfigImpl> dressed() {
        // Needs a view from makeView(). It leaves the list of signals empty and returns the
        // configuration, so a test can look at the owned lists, which all start out empty; what
        // the figure wears comes from the default lists.
        auto c = config();
        c->setDefaultTorso(
            list({item({"defshirt", "MALE_TORSO", 10, 0xFF0000FF, {{"M", "/mesh/defshirt"}}, -1, false, {}, 1})}));
        // The trousers have no mesh by size, only one file per up-cut. With the default shirt at
        // up-cut 1 the figure starts with /mesh/trousers-1, and a torso with another up-cut makes
        // the difference visible as a change of URL.
        c->setDefaultTrouser(
            list({item({"deftrousers",
                        "MALE_TROUSER",
                        4,
                        0xFF00FFFF,
                        {},
                        -1,
                        false,
                        {{"MALE_M_M_UPCUT1", "/mesh/trousers-1"}, {"MALE_M_M_UPCUT2", "/mesh/trousers-2"}}})}));
        c->setDefaultHead(list({item({"head", "MALE_HEAD", 5, 0xFFFF0000, {{"M", "/mesh/head"}}})}));
        view_->setAvatarConfig(c);
        EXPECT_TRUE(settle());
        events_.clear();
        return c;
    }
    // Asks whether a model for this file is in the map. It says nothing about the texture, which
    // the tests check separately through mainPixel().
    bool shows(const std::string& path) const { return view_->renderer()->daeMap()->has(Text(server_.url(path))); }
};

// Each row tries items on one after another over the dressed figure and says what is shown then.
TEST_F(TryOn, ItemsGoOnAndComeOffByTheirSlotAndDepth) {
    // A removal step needs only sku and type in its spec, because the item added earlier is looked
    // up by sku. An adding step for that sku must therefore come first in the row.
    struct Step {
        ItemSpec spec;
        bool remove;  // take the item of this sku off instead
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> shown, gone;
        uint32_t topTexel;  // the main texture at depth 10's place
        int owned;          // items in the torso's owned list
    } cases[] = {
        {"a shirt over the default replaces texture and mesh",
         {{{"shirt", "MALE_TORSO", 10, 0xFF00FF00, {{"M", "/mesh/shirt"}}, -1, false, {}, 1}, false}},
         {"/mesh/shirt", "/mesh/trousers-1", "/mesh/head"},
         {"/mesh/defshirt"},
         0xFF00FF00,
         1},
        {"a torso of another up-cut reloads the trousers for it",
         {{{"top2", "MALE_TORSO", 10, 0xFF00FF00, {{"M", "/mesh/top2"}}, -1, false, {}, 2}, false}},
         {"/mesh/top2", "/mesh/trousers-2"},
         {"/mesh/trousers-1", "/mesh/defshirt"},
         0xFF00FF00,
         1},
        {"an extra gets its own model",
         {{{"hat", "MALE_EXTRA", 20, 0xFFFFFF00, {{"M", "/mesh/hat"}}}, false}},
         {"/mesh/hat", "/mesh/defshirt", "/mesh/head"},
         {},
         0xFFFFFF00,
         0},
        {"removing the top garment brings back the default",
         {{{"shirt", "MALE_TORSO", 10, 0xFF00FF00, {{"M", "/mesh/shirt"}}, -1, false, {}, 1}, false},
          {{"shirt", "MALE_TORSO"}, true}},
         {"/mesh/defshirt", "/mesh/head"},
         {"/mesh/shirt"},
         0xFF0000FF,
         0},
        {"removing an extra removes its model at once",
         {{{"hat", "MALE_EXTRA", 20, 0xFFFFFF00, {{"M", "/mesh/hat"}}}, false}, {{"hat", "MALE_EXTRA"}, true}},
         {"/mesh/defshirt"},
         {"/mesh/hat"},
         0xFF0000FF,
         0},
    };
    // Each row starts with a new view and a newly dressed figure. Taking the second row: top2
    // covers the default shirt at depth 10 and has up-cut 2, so /mesh/defshirt and
    // /mesh/trousers-1 must go, /mesh/trousers-2 must come, and the owned torso list holds one
    // item.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (view_) Contexts::get("test::AvatarCreator")->facade()->deleteContext();
        makeView();
        auto config = dressed();
        std::map<std::string, std::shared_ptr<LineItem>> tried;
        for (const auto& step : c.steps) {
            events_.clear();
            if (step.remove) {
                // Removal uses the id and product of the item that was actually put on. A new item
                // built from the spec would carry another id and not be found.
                auto li = tried[step.spec.sku];
                view_->removeLineItem(li->itemId()->id(), li->product());
            } else {
                auto li = item(step.spec);
                tried[step.spec.sku] = li;
                view_->setLoaderDispatchRendering();
                view_->addLineItem(li);
                // Checked only while a mesh is still loading, since the swap may legitimately be
                // over otherwise. It applies to torsos only: a hat has its own model and displaces
                // nothing.
                if (view_->renderer()->daeMap()->hasPendingDae() && std::string(step.spec.type) == "MALE_TORSO") {
                    EXPECT_TRUE(shows("/mesh/defshirt")) << "the old model stays until the new one is there";
                }
            }
            // Waits on the state of the view and not on a signal, because steps differ in what
            // they load: a removal may need no mesh at all. Meshes, textures and the busy display
            // each have to be finished before the next step, as try-on is refused while a mesh
            // loads.
            ASSERT_TRUE(loop().runUntil(
                [&] {
                    return !view_->renderer()->daeMap()->hasPendingDae() && !view_->hasUninitialzedTextures() &&
                           !view_->preloader()->visible();
                },
                int64_t{5000}));
            idle();
        }
        for (const auto& path : c.shown) EXPECT_TRUE(shows(path)) << path;
        for (const auto& path : c.gone) EXPECT_FALSE(shows(path)) << path;
        // The hat is not marked as separate, so its texture at depth 20 is drawn into the main
        // texture over the shirt. That is why its row expects yellow here although the hat has a
        // model of its own.
        EXPECT_EQ(mainPixel(1, 1), c.topTexel) << std::hex << mainPixel(1, 1);
        // Counts the owned torso list only. A default shirt that comes back does not appear in it,
        // and a hat goes to another list, so both give 0.
        EXPECT_EQ(int(config->torso()->length()), c.owned);
    }
}

// The same garment again is ready at once and loads nothing; while a mesh loads, try-on is refused.
TEST_F(TryOn, TheSameGarmentTwiceIsReadyAtOnce) {
    makeView();
    dressed();
    auto shirt = item({"shirt", "MALE_TORSO", 10, 0xFF00FF00, {{"M", "/mesh/shirt"}}, -1, false, {}, 1});
    // Held back only after dressed() has finished, so the shirt is the one load under way when the
    // hat is tried on.
    server_.hold("/mesh/shirt");
    view_->addLineItem(shirt);
    ASSERT_TRUE(view_->renderer()->daeMap()->hasPendingDae());
    events_.clear();
    view_->addLineItem(item({"hat", "MALE_EXTRA", 20, 0xFFFFFF00, {{"M", "/mesh/hat"}}}));
    EXPECT_TRUE(events_.empty()) << "refused while a mesh loads";
    server_.release("/mesh/shirt");
    ASSERT_TRUE(settle());
    events_.clear();
    // A new item with a new id but the same sku, mesh URL and depth. The view must recognise it by
    // its content, since neither the item nor its component is the object from before.
    view_->addLineItem(item({"shirt", "MALE_TORSO", 10, 0xFF00FF00, {{"M", "/mesh/shirt"}}, -1, false, {}, 1}));
    // Compared without running the loop, so both signals have to be raised within the call. The
    // hat refused earlier is not made up for later either: the last line finds no request for its
    // mesh.
    EXPECT_EQ(events_, (std::vector<std::string>{"isRendering", "isRenderingComplete"}));
    EXPECT_FALSE(view_->renderer()->daeMap()->hasPendingDae());
    EXPECT_EQ(server_.requestCount("/mesh/shirt"), 1);
    EXPECT_EQ(server_.requestCount("/mesh/hat"), 0);
}

// An operation that changes nothing leaves the view ready, not busy for ever.
TEST_F(TryOn, NothingToDoMakesTheViewReadyAgain) {
    makeView();
    auto config = dressed();
    // Both actions have to leave the owned torso list empty and ask the server for nothing. item()
    // puts the files on the server, so a request would have succeeded; the request count is what
    // shows that none was made.
    struct Case {
        const char* name;
        std::function<void()> act;
    } cases[] = {
        {"a garment of the other sex has no slot",
         [&] {
             view_->addLineItem(item({"skirt", "FEMALE_TORSO", 10, 0xFF00FF00, {{"M", "/mesh/skirt"}}}));
         }},
        {"removing an item that is in no list",
         [&] {
             auto stray = item({"stray", "MALE_TORSO", 10, 0xFF00FF00, {{"M", "/mesh/stray"}}});
             view_->removeLineItem(stray->itemId()->id(), stray->product());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events_.clear();
        // Called before each action, which then has nothing to load. No completed load can follow
        // to end the busy state, so the action itself must do it before it returns.
        view_->setLoaderDispatchRendering();
        c.act();
        EXPECT_EQ(events_.back(), "isRenderingComplete");
        EXPECT_FALSE(view_->preloader()->visible());
        EXPECT_EQ(config->torso()->length(), 0u);
        EXPECT_EQ(server_.requestCount("/mesh/skirt") + server_.requestCount("/mesh/stray"), 0);
    }
}

// The animation list keeps one item per action, except for idles, of which it keeps two.
TEST_F(TryOn, TheAnimationListRules) {
    // The first entry of a list is the newest. Adding idleC to [idleB, idleA] gives [idleC,
    // idleB], the oldest falling out. Adding danceB to [walk, danceA] removes danceA, since the
    // action is the same, and gives [danceB, walk].
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, const char*>> before;  // sku, action
        std::pair<std::string, const char*> added;                // none: remove the action's first
        const char* removed;
        std::vector<std::string> after;
    } cases[] = {
        {"the same idle twice", {{"idleA", "IDLE1"}}, {"idleA", "IDLE1"}, nullptr, {"idleA", "idleA"}},
        {"two idles, the newer first", {{"idleA", "IDLE1"}}, {"idleB", "IDLE1"}, nullptr, {"idleB", "idleA"}},
        {"a third idle drops the older",
         {{"idleB", "IDLE1"}, {"idleA", "IDLE1"}},
         {"idleC", "IDLE1"},
         nullptr,
         {"idleC", "idleB"}},
        {"a third idle of the first's product drops the first",
         {{"idleB", "IDLE1"}, {"idleA", "IDLE1"}},
         {"idleB", "IDLE1"},
         nullptr,
         {"idleB", "idleA"}},
        {"a second dance replaces the first",
         {{"walk", "WALK"}, {"danceA", "DANCE"}},
         {"danceB", "DANCE"},
         nullptr,
         {"danceB", "walk"}},
        {"removing an idle removes the first",
         {{"idleB", "IDLE1"}, {"idleA", "IDLE1"}},
         {"", nullptr},
         "IDLE1",
         {"idleA"}},
    };
    makeView();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto config = dressed();
        std::vector<std::shared_ptr<LineItem>> before;
        for (const auto& [sku, action] : c.before)
            before.push_back(item({sku, "AVATAR_ANIMATION", 0, 0, {}, -1, false, {}, 0, action}));
        // Replaces the animation list after the figure is dressed, so each row starts from exactly
        // the items in "before" although all rows share one view.
        config->setAnimation(list(before));
        // The action name in "removed" only marks the row as a removal; the item taken off is the
        // first of the starting list.
        if (c.removed) {
            auto li = before.front();
            view_->removeLineItem(li->itemId()->id(), li->product());
        } else {
            view_->addLineItem(item({c.added.first, "AVATAR_ANIMATION", 0, 0, {}, -1, false, {}, 0, c.added.second}));
        }
        // Reads the skus in list order, so a row fails when the right items are kept in the wrong
        // order.
        std::vector<std::string> after;
        for (const Value& v : config->animation()->items())
            after.push_back(std::dynamic_pointer_cast<LineItem>(v.asObject())->product()->sku().str());
        EXPECT_EQ(after, c.after);
    }
}

// --- preview and rotation

struct Preview : AvatarCreatorMediatorTest {
    // A dressed figure whose animations can load: the walk comes from the operator's files, the
    // other moves are built in.
    std::shared_ptr<AvatarConfigImpl> figure() {
        avatarassets::TableElement walk;
        walk.totalframes = 4;
        const auto archive = ::kalvo::testing::animationArchive(
            ::kalvo::testing::writeAnimationFile(4, avatarassets::NodeNaming::NodeSuffix, walk));
        server_.addFile("/test/walk.zip", std::string(archive.begin(), archive.end()));
        // The path is set before makeView(), so the view has no chance to look for the walk and
        // find none.
        Mapping::getInstance().animationMaleWalkPath = Text(server_.url("/test/walk.zip"));
        makeView();
        auto c = config();
        c->setDefaultTorso(list({item({"shirt", "MALE_TORSO", 10, 0xFF00FF00, {{"M", "/mesh/shirt"}}})}));
        view_->setAvatarConfig(c);
        EXPECT_TRUE(settle());
        return c;
    }
    // Goes through the render view's events and not through a method of the mediator, so the
    // listener that connects the two is tested along with the playing.
    void play(const char* name) {
        view_->getRenderView()->dispatchEvent(
            std::make_shared<AvatarPlayAnimationEvent>(Text(AvatarPlayAnimationEvent::PLAY), Text(name)));
    }
};

TEST_F(Preview, PlayingDanceShowsItsFramesHeldTwoDisplayFramesThenRests) {
    figure();
    play("dance");
    ASSERT_TRUE(loop().runUntil([&] { return view_->snippetPlaying(); }, int64_t{5000}));
    std::vector<int> expected;
    // The frames run up from 7 to 14 and back down to 8, each held twice: 16 entries up and 12
    // down, 28 in all. Frame 7 is missing on the way down and 14 is not repeated at the turn, so
    // when the sequence starts again each end is still shown for two frames only.
    for (int f = 7; f <= 14; ++f) expected.insert(expected.end(), 2, f);
    for (int f = 13; f >= 8; --f) expected.insert(expected.end(), 2, f);
    EXPECT_EQ(view_->snippetFrames(), expected);
    // Taken before the restart, so the time measured covers the five frames as well as the full
    // second run. The lower bound therefore holds with a little to spare.
    const int64_t started = loop().clock().nowMs();
    loop().runFrames(5);
    play("dance");  // chosen again, it starts over
    EXPECT_TRUE(view_->snippetPlaying());
    ASSERT_TRUE(loop().runUntil([&] { return !view_->snippetPlaying(); }, int64_t{8000}));
    EXPECT_GE(loop().clock().nowMs() - started, AvatarCreatorMediator::MIN_MILLISECONDS_ANIMATION_PLAY);
}

// A once-played animation goes on while the arrows turn the model, and ends at the end of a loop
// after they stopped.
TEST_F(Preview, AOncePlayedAnimationDoesNotEndWhileTheModelTurns) {
    figure();
    play("wave");
    ASSERT_TRUE(loop().runUntil([&] { return view_->snippetPlaying(); }, int64_t{5000}));
    view_->getRenderView()->dispatchEvent(std::make_shared<platform::Event>(Text("autoRotateRight")));
    // A once-played animation may end at a loop's end after 2500 ms. Still playing after 3000 ms
    // shows that the turning holds it; the stop signal then lets it finish.
    const int64_t started = loop().clock().nowMs();
    while (loop().clock().nowMs() - started < 3000) loop().runFrames(1);
    EXPECT_TRUE(view_->snippetPlaying());
    view_->getRenderView()->dispatchEvent(std::make_shared<platform::Event>(Text("autoRotateStop")));
    ASSERT_TRUE(loop().runUntil([&] { return !view_->snippetPlaying(); }, int64_t{5000}));
}

// Previewing an idle product while another idle product is first in the list plays "idle2".
TEST_F(Preview, AnIdlePreviewedBehindAnotherIdlePlaysIdle2) {
    auto c = figure();
    c->setAnimation(list({item({"idleA", "AVATAR_ANIMATION", 0, 0, {}, -1, false, {}, 0, "IDLE1"})}));
    struct Case {
        const char* sku;
        const char* row;
    } cases[] = {{"idleB", "idle2"}, {"idleA", "idle1"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.sku);
        // Built anew from the sku, so it is not the object in the configuration's list. For
        // "idleA" the view still has to see that it is the same product and choose "idle1".
        auto product = item({k.sku, "AVATAR_ANIMATION", 0, 0, {}, -1, false, {}, 0, "IDLE1"})->product();
        // item() leaves this second type unset. Previewing a product that is neither an animation
        // nor an appearance raises an error, so it has to be given here.
        std::static_pointer_cast<Product>(product)->setType2(std::make_shared<ProductType2>(Text("AVATAR_ANIMATION")));
        view_->previewAppearanceOrAnimation(product);
        ASSERT_TRUE(loop().runUntil([&] { return view_->snippetPlaying(); }, int64_t{5000}));
        const auto row = view_->renderer()->animations()->row(k.row);
        ASSERT_TRUE(row);
        ASSERT_FALSE(view_->snippetFrames().empty());
        // The row being played is recognised by its first frame. That works only because "idle1"
        // and "idle2" start at different frames, which the check after the loop makes sure of.
        EXPECT_EQ(view_->snippetFrames().front(), row.startframe());
        view_->stopPreviewAppearanceOrAnimation();
    }
    EXPECT_NE(view_->renderer()->animations()->row("idle1").startframe(),
              view_->renderer()->animations()->row("idle2").startframe());
}

TEST_F(AvatarCreatorMediatorTest, ArrowsAndManualRotationTurnTheModel) {
    makeView();
    auto c = config();
    c->setDefaultTorso(list({item({"shirt", "MALE_TORSO", 10, 0xFF00FF00, {{"M", "/mesh/shirt"}}})}));
    view_->setAvatarConfig(c);
    ASSERT_TRUE(settle());
    // That handler raises one more ready signal. Left pending, it could fall among the signals
    // compared after the stop.
    loop().runFrames(2);  // the first rendering's frame handler has gone
    auto model = view_->renderer()->daeMap()->values().at(0);
    EXPECT_EQ(model->rotationY, 90);
    const auto& rv = view_->getRenderView();
    rv->dispatchEvent(std::make_shared<platform::Event>(Text("autoRotateRight")));
    loop().runFrames(3);
    // The model turns by 8 degrees per display frame: three frames to the right take it from 90 to
    // 114, and two to the left bring it back to 98.
    EXPECT_EQ(model->rotationY, 90 + 24);
    rv->dispatchEvent(std::make_shared<platform::Event>(Text("autoRotateLeft")));
    loop().runFrames(2);
    EXPECT_EQ(model->rotationY, 90 + 24 - 16);
    events_.clear();
    rv->dispatchEvent(std::make_shared<platform::Event>(Text("autoRotateStop")));
    EXPECT_EQ(events_, std::vector<std::string>{"isRenderingComplete"});
    // The loop runs on after the stop to show that the frame handler is gone. The angle reached,
    // 98, becomes the initial rotation.
    loop().runFrames(2);
    EXPECT_EQ(model->rotationY, 98);
    EXPECT_EQ(view_->initialRotation(), 98);

    rv->dispatchEvent(std::make_shared<platform::Event>(Text("startManualRotation")));
    // Four inputs are sent and only "-30" may count: 98 - 30 = 68. "12.5" must be ignored as a
    // whole, not cut to 12, and the empty text must not fail.
    for (const char* data : {"-30", "12.5", "abc", ""})
        rv->dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text("applyManualRotation"), Value(Text(data))));
    EXPECT_EQ(model->rotationY, 68) << "only whole numbers turn it";
    rv->dispatchEvent(std::make_shared<platform::Event>(Text("stopManualRotation")));
    EXPECT_EQ(view_->initialRotation(), 68);
}

// Dragging 30 pixels to the right turns the model by -30 degrees; the turn is kept on release.
TEST_F(AvatarCreatorMediatorTest, ADragTurnsTheModel) {
    makeView();
    // The press goes to the render view, but moves and the release are dispatched on the stage, so
    // the view has to be on one.
    auto stage = std::make_shared<platform::Stage>(400, 400);
    stage->addChild(view_->getRenderView());
    auto c = config();
    c->setDefaultTorso(list({item({"shirt", "MALE_TORSO", 10, 0xFF00FF00, {{"M", "/mesh/shirt"}}})}));
    view_->setAvatarConfig(c);
    ASSERT_TRUE(settle());
    auto model = view_->renderer()->daeMap()->values().at(0);
    auto mouse = [](const char* type, double x) {
        auto e = std::make_shared<platform::MouseEvent>(Text(type));
        e->stageX = x;
        return e;
    };
    view_->getRenderView()->dispatchEvent(mouse(platform::MouseEvent::MOUSE_DOWN, 100));
    // While rotation is blocked the press must not start a drag at all, so the move that follows
    // finds nothing to act on and the angle stays 90.
    EXPECT_EQ(model->rotationY, 90) << "blocked: no drag";
    stage->dispatchEvent(mouse(platform::MouseEvent::MOUSE_MOVE, 130));
    EXPECT_EQ(model->rotationY, 90);
    view_->setBlockMouseRotation(false);
    view_->getRenderView()->dispatchEvent(mouse(platform::MouseEvent::MOUSE_DOWN, 100));
    // The turn is counted from the point of the press: 130 - 100 = 30 pixels, and 90 - 30 = 60
    // degrees.
    stage->dispatchEvent(mouse(platform::MouseEvent::MOUSE_MOVE, 130));
    EXPECT_EQ(model->rotationY, 60);
    stage->dispatchEvent(mouse(platform::MouseEvent::MOUSE_UP, 130));
    EXPECT_EQ(view_->initialRotation(), 60);
    stage->dispatchEvent(mouse(platform::MouseEvent::MOUSE_MOVE, 200));
    EXPECT_EQ(model->rotationY, 60) << "released";
    // The stage is local to this test and ends with it, while the view lives until the fixture is
    // destroyed, so the two are separated here.
    stage->removeChild(view_->getRenderView());
}

TEST(AvatarCreatorDirections, TheDirectionTableAtItsBounds) {
    // Each direction spans about 45 degrees around its own angle, and the rows sit on both sides
    // of the borders: 22 is still "east", 23 is "southeast". Angles outside the circle are not
    // wrapped round: 400 would be 40 and so "southeast", and -90 would be 270 and so "north", yet
    // both give "east".
    struct Case {
        double rotation;
        const char* direction;
    } cases[] = {{22, "east"},   {23, "southeast"},  {67.9, "southeast"}, {68, "south"}, {90, "south"},
                 {112, "south"}, {113, "southwest"}, {158, "west"},       {180, "west"}, {203, "northwest"},
                 {248, "north"}, {293, "northeast"}, {337, "northeast"},  {338, "east"}, {360, "east"},
                 {400, "east"},  {-90, "east"},      {0, "east"}};
    for (const auto& c : cases)
        EXPECT_EQ(AvatarCreatorMediator::directionOfRotation(c.rotation), c.direction) << c.rotation;
    // The way back gives the middle of each sector. An unknown or empty direction gives 90, the
    // same as "south", which is also the rotation a new model starts with.
    struct Back {
        const char* direction;
        double rotation;
    } back[] = {{"east", 0},        {"southeast", 45}, {"south", 90},      {"southwest", 135}, {"west", 180},
                {"northwest", 225}, {"north", 270},    {"northeast", 315}, {"up", 90},         {"", 90}};
    for (const auto& b : back)
        EXPECT_EQ(AvatarCreatorMediator::rotationOfDirection(b.direction), b.rotation) << b.direction;
}

TEST_F(AvatarCreatorMediatorTest, PreviewingAProductThatIsNoAnimationIsAnError) {
    makeView();
    // A bare product with no second type, so it is neither an animation nor an appearance.
    auto product = std::make_shared<Product>();
    try {
        view_->previewAppearanceOrAnimation(product);
        // Reached only if nothing was thrown. It ends the test as failed, so a preview that
        // silently does nothing cannot pass.
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "No animation or appearance product!");
    }
}

// --- appearance effects

constexpr int kEffectFrames = 4;

// The mask drops the alpha byte, since beginFill takes the opacity as a separate value. The clip
// is set playing because the view waits for the end of a clip's loop when an effect is played
// once.
MovieClipPtr clipOf(uint32_t fill) {
    auto clip = std::make_shared<MovieClip>();
    clip->setTotalFrames(kEffectFrames);
    clip->graphics().beginFill(fill & 0xFFFFFF, 1);
    clip->graphics().drawRect(0, 0, 10, 10);
    clip->play();
    return clip;
}

// A clip the view can create from its class alone. The tests recognise it by a dynamic cast, which
// tells clips made by SimpleEffect from the plain one AdvancedEffect returns.
class Sparkle : public MovieClip {
public:
    static const ClassInfo& classInfoStatic() {
        // Static, so there is one ClassInfo however often it is asked for and its address can be
        // handed out freely. The factory sets the frame count and starts the clip, since whoever
        // creates it from the class knows nothing of either.
        static const ClassInfo info(
            {.qualifiedName = "test.effects::Sparkle", .base = &MovieClip::classInfoStatic(), .factory = [] {
                 auto clip = std::make_shared<Sparkle>();
                 clip->setTotalFrames(kEffectFrames);
                 clip->play();
                 return std::static_pointer_cast<Object>(clip);
             }});
        return info;
    }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// Supplies classes only and leaves it to the view to create the clips, one for the layer in front
// and one for the layer behind.
class SimpleEffect : public MovieClip, public virtual IExternalAppearanceEffect {
public:
    const ClassInfo* foregroundEffectClass() const override { return &Sparkle::classInfoStatic(); }
    const ClassInfo* backgroundEffectClass() const override { return &Sparkle::classInfoStatic(); }
};

// Supplies no classes, so its foreground can come only from createForeground(), where it also
// passes the avatar proxy out to the test. seen_ points into the fixture, which has to outlive the
// effect. There is no background clip.
class AdvancedEffect : public MovieClip, public IExternalAppearanceEffectAdvanced {
public:
    explicit AdvancedEffect(AppearanceAvatarProxyPtr* seen) : seen_(seen) {}
    const ClassInfo* foregroundEffectClass() const override { return nullptr; }
    const ClassInfo* backgroundEffectClass() const override { return nullptr; }
    MovieClipPtr createForeground(const AppearanceAvatarProxyPtr& avatar) override {
        *seen_ = avatar;
        return clipOf(0xFFFF00FF);
    }
    MovieClipPtr createBackground(const AppearanceAvatarProxyPtr&) override { return nullptr; }

private:
    AppearanceAvatarProxyPtr* seen_;
};

// Stands in for the world's effects: each load answers in a later turn, with the content of its
// sku or "cancel".
class TestEffectHost : public IAppearanceEffectHost {
public:
    struct Loading : IAppearanceEffectLoading, std::enable_shared_from_this<Loading> {
        explicit Loading(TestEffectHost& host) : host(host) {}
        Subscription addEventListener(Text type, platform::EventHandler handler) override {
            return events.addEventListener(std::move(type), std::move(handler));
        }
        // The sku is noted at once, so "loaded" shows what was asked for even if the load is
        // stopped. The answer holds only a weak pointer: a loading that was dropped or stopped by
        // then stays silent. A sku without an entry, such as "missing", ends in CANCEL.
        void load(const Text& sku) override {
            host.loaded.push_back(sku.str());
            std::weak_ptr<Loading> weak = weak_from_this();
            platform::EventLoop::current().later([weak, sku] {
                auto self = weak.lock();
                if (!self || self->stopped) return;
                auto it = self->host.effects.find(sku.str());
                if (it == self->host.effects.end()) {
                    self->events.dispatchEvent(std::make_shared<platform::Event>(Text(CANCEL)));
                    return;
                }
                // Set before the event goes out, because listeners read loadedContent() while
                // handling COMPLETE.
                self->content = it->second();
                self->events.dispatchEvent(std::make_shared<platform::Event>(Text(platform::Event::COMPLETE)));
            });
        }
        void stop() override { stopped = true; }
        std::shared_ptr<Object> loadedContent() const override { return content; }
        // A reference, so the host has to outlive its loadings; the deferred answer reads the
        // host's effects through it.
        TestEffectHost& host;
        platform::EventDispatcher events;
        std::shared_ptr<Object> content;
        bool stopped = false;
    };
    // Serves for both kinds of container the host hands out. It has to be created with
    // make_shared, as display() returns a shared pointer to itself.
    struct Container : Sprite, IAvatarProxyContainer {
        SpritePtr display() override { return std::static_pointer_cast<Sprite>(shared_from_this()); }
        void dispose() override {
            removeChildren();
            disposed = true;
        }
        void setAvatarDirection(const Text& d) override {
            // Setting the same direction again raises nothing, so a handler that writes the
            // direction back does not start the change over.
            if (d == direction) return;
            direction = d;
            dispatchEvent(std::make_shared<platform::Event>(Text("avatarDirectionChanged")));
        }
        Subscription onDirectionChanged(std::function<void()> handler) override {
            return addEventListener(Text("avatarDirectionChanged"), [handler](platform::Event&) { handler(); });
        }
        Text direction{"south"};
        bool disposed = false;
    };

    // A new loading for each call, so stopping the one for an older effect leaves the newer one's
    // answer alone.
    std::shared_ptr<IAppearanceEffectLoading> getLoader() override { return std::make_shared<Loading>(*this); }
    std::shared_ptr<IAvatarProxyContainer> createProxyContainer() override {
        containers.push_back(std::make_shared<Container>());
        return containers.back();
    }
    // Ignores the avatar's display object and only notes which event types the view asks for. The
    // container joins the same list, so containers.back() may be of either kind.
    std::shared_ptr<IAvatarManipulationContainer> createEventContainer(const DisplayObjectPtr&,
                                                                       const std::vector<Text>& types) override {
        eventTypes = types;
        containers.push_back(std::make_shared<Container>());
        return containers.back();
    }

    // Holds factories, not finished effects, so each load produces new content, as a second
    // download would.
    std::map<std::string, std::function<std::shared_ptr<Object>()>> effects;
    std::vector<std::string> loaded;
    std::vector<std::shared_ptr<Container>> containers;
    std::vector<Text> eventTypes;
};

struct Effects : Preview {
    // The host is installed and the feature switched on before figure() creates the view.
    // "turning" captures the address of seen, which is a member and lives as long as the fixture.
    Effects() {
        host->effects["simple"] = [] { return std::make_shared<SimpleEffect>(); };
        host->effects["turning"] = [this] { return std::make_shared<AdvancedEffect>(&seen); };
        IAppearanceEffectHost::install(host);
        features::enable(features::appearanceEffects);
    }
    std::shared_ptr<LineItem> effectItem(const char* sku) {
        auto product = std::make_shared<ClientAppearanceProductImpl>();
        product->setSku(Text(sku));
        product->setType2(std::make_shared<ProductType2>(Text("AVATAR_APPEARANCE")));
        auto lineItem = std::make_shared<LineItem>();
        lineItem->setProduct(product);
        lineItem->itemId()->setId(++nextItemId_);
        return lineItem;
    }
    // The loads answer in a later turn of the loop, so the picture's holder cannot be there right
    // after the call that asked for it.
    bool shown() {
        return loop().runUntil([&] { return view_->appearanceRenderView() != nullptr; }, int64_t{5000});
    }
    // The avatar's picture inside the effect.
    std::shared_ptr<platform::Bitmap> picture() const {
        // The picture lies two levels down: holder, container, bitmap. Each missing level gives
        // null, so the tests can assert on the result without walking the tree themselves.
        const auto& holder = view_->appearanceRenderView();
        if (!holder || holder->numChildren() == 0) return nullptr;
        auto container = std::dynamic_pointer_cast<Sprite>(holder->getChildAt(0));
        if (!container || container->numChildren() == 0) return nullptr;
        return std::dynamic_pointer_cast<platform::Bitmap>(container->getChildAt(0));
    }
    // Where the shirt shows in the render view: 40 pixels above the 3D view's origin.
    static constexpr int kShirtX = 100, kShirtY = 30 + 185 - 40;
    // An effect counts as gone only when all its parts are: the picture's holder, the clips in
    // both layers, and the hiding of the 3D view. Checking one of them would miss an avatar left
    // invisible.
    bool effectGone() const {
        return !view_->appearanceRenderView() && view_->appearanceForeground()->numChildren() == 0 &&
               view_->appearanceBackground()->numChildren() == 0 && view_->getRenderView()->visible();
    }

    std::shared_ptr<TestEffectHost> host = std::make_shared<TestEffectHost>();
    AppearanceAvatarProxyPtr seen;
};

// A tried-on effect plays once around a picture of the avatar: its foreground in front, its
// background and the picture behind, the picture where the hidden 3D view was; it ends at the
// end of a loop once 2500 ms have passed, and the avatar shows again.
TEST_F(Effects, ATriedOnEffectPlaysOnceAroundAPictureOfTheAvatar) {
    auto c = figure();
    // Lets the second ready signal of the first build pass, so that the list below holds only what
    // the effect causes.
    loop().runFrames(2);  // the first rendering's frame handler has gone
    view_->setLoaderDispatchRendering();
    events_.clear();
    view_->addLineItem(effectItem("simple"));
    ASSERT_TRUE(shown());
    EXPECT_EQ(host->loaded, std::vector<std::string>{"simple"});
    EXPECT_EQ(c->appearanceEffect()->length(), 1u);
    EXPECT_EQ(events_, (std::vector<std::string>{"isRendering", "isRenderingComplete"}))
        << "the effect's arrival makes it ready";
    EXPECT_FALSE(view_->getRenderView()->visible());
    EXPECT_EQ(host->eventTypes, std::vector<Text>{Text("ExternalAvatarEvent.ALPHA")});

    const auto& fg = view_->appearanceForeground();
    const auto& bg = view_->appearanceBackground();
    ASSERT_EQ(fg->numChildren(), 1);
    auto foreground = std::dynamic_pointer_cast<Sparkle>(fg->getChildAt(0));
    ASSERT_TRUE(foreground);
    ASSERT_EQ(bg->numChildren(), 2);
    EXPECT_TRUE(std::dynamic_pointer_cast<Sparkle>(bg->getChildAt(0))) << "the background clip behind";
    EXPECT_EQ(bg->getChildAt(1), view_->appearanceRenderView()) << "then the picture";
    auto shot = picture();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->bitmapData()->width(), 512);
    // The picture lies exactly over the render view: layer, holder and picture offsets cancel.
    EXPECT_EQ(bg->y(), 70);
    // The picture may be placed by any mix of the three offsets; what counts is that they add up
    // to 0, so the avatar does not jump when the picture takes the place of the 3D view.
    EXPECT_EQ(bg->x() + view_->appearanceRenderView()->x() + shot->x(), 0);
    EXPECT_EQ(bg->y() + view_->appearanceRenderView()->y() + shot->y(), 0);
    // The same spot in two pictures: the 3D view's origin is at (200, 400) in the viewport and at
    // (100, 215) in the render view, and both samples lie 40 pixels above it.
    EXPECT_EQ(shot->bitmapData()->getPixel32(kShirtX, kShirtY), view_->viewport()->picture()->getPixel32(200, 400 - 40))
        << "the shirt as the 3D view shows it";
    EXPECT_EQ(shot->bitmapData()->getPixel32(511, 511) >> 24, 0u) << "transparent around the avatar";

    const int64_t started = loop().clock().nowMs();
    // The clip is advanced by hand, since nothing here puts it on a stage. The limit of 5000 ms
    // keeps the loop from running on if the effect does not end.
    while (!effectGone() && loop().clock().nowMs() - started < 5000) {
        loop().runFrames(1);
        foreground->advanceFrame();
    }
    EXPECT_TRUE(effectGone());
    EXPECT_GE(loop().clock().nowMs() - started, AvatarCreatorMediator::MIN_MILLISECONDS_ANIMATION_PLAY);
    // The time alone must not end the effect. It has to wait for the last of the four frames, so
    // the clip is not cut off in the middle of a loop.
    EXPECT_EQ(foreground->currentFrame(), kEffectFrames) << "at the end of a loop";
    EXPECT_FALSE(foreground->isPlaying());
    EXPECT_TRUE(host->containers.back()->disposed);
}

// An advanced effect that turns its avatar proxy to "west" turns the model to 180 degrees and
// shows a picture taken from that side: the shirt, seen edge on, is gone from it.
TEST_F(Effects, AnEffectTurningItsProxyWestTurnsTheModelAndRetakesThePicture) {
    figure();
    view_->previewAppearanceOrAnimation(effectItem("turning")->product());
    ASSERT_TRUE(shown());
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->avatarDirection(), "south");
    EXPECT_EQ(seen->width(), 512);
    // Kept alive on purpose: as long as this pointer is held, the new picture cannot sit at the
    // same address, so the comparison further down really means another bitmap.
    auto before = picture();
    ASSERT_TRUE(before);
    EXPECT_EQ(before->bitmapData()->getPixel32(kShirtX, kShirtY) >> 24, 0xFFu);

    // "west" is 180 in the direction table, against the 90 the figure starts with. The quad is
    // flat, so after that quarter turn it is edge on and the pixel that showed the shirt must be
    // transparent.
    seen->setAvatarDirection(Value(Text("west")));
    auto model = view_->renderer()->daeMap()->values().at(0);
    EXPECT_EQ(model->rotationY, 180);
    EXPECT_EQ(view_->initialRotation(), 180);
    auto after = picture();
    ASSERT_TRUE(after);
    EXPECT_NE(after, before);
    EXPECT_EQ(after->x(), before->x());
    EXPECT_EQ(after->bitmapData()->getPixel32(kShirtX, kShirtY) >> 24, 0u);
    EXPECT_FALSE(view_->getRenderView()->visible());

    // Not played once: it runs until something else is chosen.
    loop().runFrames(80);
    EXPECT_TRUE(view_->appearanceRenderView());
    // Choosing an animation has to clear the effect within the call, since the check follows
    // without running the loop.
    play("wave");
    EXPECT_TRUE(effectGone());
}

// What "appear" shows and what a failed or switched-off effect leaves.
TEST_F(Effects, AppearAndEffectsThatCannotBeShown) {
    auto c = figure();
    loop().runFrames(2);  // the first rendering's frame handler has gone
    // The second row names a sku the host does not know, so the load is cancelled: there is one
    // ready signal but no picture. The last two rows must not even ask the host, and they raise no
    // signal.
    struct Case {
        const char* name;
        const char* configured;  // the configuration's effect, or none
        bool feature;
        std::vector<std::string> loaded;
        std::vector<std::string> signals;
    } cases[] = {
        {"the configuration's effect", "simple", true, {"simple"}, {"isRenderingComplete"}},
        {"a failed load", "missing", true, {"missing"}, {"isRenderingComplete"}},
        {"nothing to show: the preview stops", nullptr, true, {}, {}},
        {"effects switched off", "simple", false, {}, {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        host->loaded.clear();
        // All rows share one view and one configuration, so the effect, the record of loads and
        // the signals left by the previous row are cleared first.
        c->appearanceEffect()->removeAll();
        if (k.configured)
            c->appearanceEffect()->addItem(Value(std::static_pointer_cast<Object>(effectItem(k.configured))));
        if (!k.feature) features::disable(features::appearanceEffects);
        events_.clear();
        play("appear");
        idle();
        EXPECT_EQ(host->loaded, k.loaded);
        EXPECT_EQ(events_, k.signals);
        EXPECT_EQ(view_->appearanceRenderView() != nullptr,
                  k.configured && std::string(k.configured) == "simple" && k.feature);
        // The loader has to be let go after a failed load just as after a successful one.
        EXPECT_FALSE(view_->appearanceLoader());
        view_->stopPreviewAppearanceOrAnimation();
        EXPECT_TRUE(effectGone());
        // Switched on again for the next row, and only after the preview is stopped, so
        // effectGone() is checked with the feature still off in the last row.
        features::enable(features::appearanceEffects);
    }
}

// A newer effect makes the older one's load stale; dispose ends a load in flight.
TEST_F(Effects, OnlyTheNewestEffectIsShown) {
    figure();
    view_->previewAppearanceOrAnimation(effectItem("simple")->product());
    // Asked for before the loop has run, so both loads are under way at once and the first one's
    // answer comes due as well.
    view_->previewAppearanceOrAnimation(effectItem("turning")->product());
    ASSERT_TRUE(shown());
    // Gives the older load time to answer after the newer effect is already shown. The single
    // child in the foreground then proves that it was ignored and not merely late.
    idle();
    EXPECT_EQ(view_->appearanceForeground()->numChildren(), 1);
    EXPECT_TRUE(seen) << "the advanced one";
    EXPECT_FALSE(std::dynamic_pointer_cast<Sparkle>(view_->appearanceForeground()->getChildAt(0)));

    view_->previewAppearanceOrAnimation(effectItem("simple")->product());
    // The third load has not answered yet when the view goes away. Its answer comes due during
    // idle() and must not put a clip into the foreground layer.
    Contexts::get("test::AvatarCreator")->facade()->deleteContext();
    idle();
    EXPECT_EQ(view_->appearanceForeground()->numChildren(), 0);
}

}  // namespace
}  // namespace kalvo
