// The creator view builds a configuration's model over loopback: the order of its busy and ready
// signals and its report to the shop, the scene it draws (the tinted shirt, the empty corners,
// the camera of the shop and of the photo booth), textures by depth in the main texture, meshes
// per slot and extras, a TYPE1 configuration, a size change that reloads only what differs, a
// mesh without a resource for the figure, and completions that arrive after dispose.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "core/CoreFixture.h"
#include "core/logging/ServerLog.h"
#include "core/or/ResourceRefImpl.h"
#include "core/queue/Queue.h"
#include "creatorAvatar/threeDee/AvatarRenderer.h"
#include "creatorAvatar/view/AvatarCreatorMediator.h"
#include "domain/catalogue/AppearanceRules.h"
#include "domain/catalogue/AvatarConfigImpl.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ColorableAvatarComponentImpl.h"
#include "domain/profile/PetProfile.gen.h"
#include "platform/loop/EventLoop.h"
#include "platform/render/RenderSupport.h"
#include "platform/value/ArrayCollection.h"
#include "support/PictureBytes.h"
#include "support/StaticFileServer.h"
#include "uikit/ClientTypeBridges.h"
#include "uikit/Preloader.h"

namespace kalvo {
namespace {

using testing::LambdaMediator;

// A quad in the model's y-z plane (it faces the camera at rotation 90), 20 wide and 30 high,
// showing the top-left 8 x 8 texels of its texture.
const std::string kQuad = R"(<?xml version="1.0"?>
<COLLADA version="1.4.1">
 <library_materials><material id="m" name="Material__2986"/></library_materials>
 <library_geometries><geometry id="q"><mesh>
  <source id="p"><float_array count="12">0 0 -10 0 0 10 0 30 10 0 30 -10</float_array>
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

// Copies byte by byte through iterators, so zero bytes inside a PNG do not end the string early.
std::string bytes(const std::vector<uint8_t>& v) {
    return std::string(v.begin(), v.end());
}
// An 8 x 8 PNG of one ARGB colour (64 equal pixels), so a test may read its colour at any point of
// it.
std::string solid(uint32_t argb) {
    return bytes(::kalvo::testing::makePng(8, 8, std::vector<uint32_t>(64, argb)));
}

// Takes the shop's place as the receiver of configuration updates and keeps each one, so that a
// test can count them and compare the objects.
class ShopStandIn : public LambdaMediator, public IAvatarConfigUpdater {
public:
    ShopStandIn() : LambdaMediator(Text("ShopAvatarController"), {&IAvatarConfigUpdater::desc}) {}
    void updateAvatarConfigIfChanged(std::shared_ptr<IRenderConfig> configuration) override {
        updates.push_back(configuration);
    }
    std::vector<std::shared_ptr<IRenderConfig>> updates;
};

// The tests fill this by position, as in {"shirt", "MALE_TORSO", 10, colour, meshes, 0x2040FF}. A
// new field belongs at the end, or the existing lists would assign their values to the wrong
// members.
struct ItemSpec {
    std::string sku;
    std::string type;  // component type
    // The depth of the texture: higher ones cover lower ones, and a negative one is not drawn.
    int z = 0;
    uint32_t texture = 0xFF808080;
    // Mesh resource path by the figure's size ("M" ...); empty: no mesh.
    std::map<std::string, std::string> meshBySize = {};
    // Below zero means a component without colours. Zero is a colour of its own, so it cannot
    // serve as the mark for none.
    int color = -1;  // a colourable component with this one colour
    bool separate = false;
};

// The server outlives the runtime, whose client closes its connections first.
struct ServerFirst {
    ::kalvo::testing::StaticFileServer server_;
};

// A test calls makeView, fills a config with items, hands it to the view and waits with settle.
// Each item puts its files on the local server, so the loads take the real path over HTTP and
// requestCount shows which of them happened.
class AvatarCreatorMediatorTest : public ServerFirst, public testing::CoreTest {
protected:
    AvatarCreatorMediatorTest() {
        server_.start();
        registerClientTypeBridges(TypeBridges::of(runtime));
        facade->loadingQueue = std::make_shared<Queue>(8);
        facade->createContext(Text("com.kalvo::AvatarShop"), Text(), {}, {shop_});
    }
    // The dispose test has already deleted the view's context, hence the check. The view goes
    // first, then the loads still in the queue are given up; both happen while the runtime and the
    // server are alive, since the bases are destroyed after this body.
    ~AvatarCreatorMediatorTest() override {
        if (Contexts::available("test::AvatarCreator")) Contexts::get("test::AvatarCreator")->facade()->deleteContext();
        facade->loadingQueue->abandonAll();
    }

    // Creates the view in its context and starts listening to it. The listeners come after
    // createContext, so events_ holds nothing raised while the context was set up. The context
    // name is fixed, so an earlier view's context has to be deleted before a second call.
    std::shared_ptr<AvatarCreatorMediator> makeView(bool shopCamera = true) {
        view_ = std::make_shared<AvatarCreatorMediator>(shopCamera);
        facade->createContext(Text("test::AvatarCreator"), Text(), {std::make_shared<AvatarCreatorProxy>()}, {view_});
        view_->setIsShopPreview(true);
        view_->setBlockMouseRotation(true);
        // All three signals go into one list, which is what lets the tests check their order
        // across types.
        for (const char* type : {AvatarCreatorMediator::CONFIG_DONE, AvatarCreatorMediator::IS_RENDERING,
                                 AvatarCreatorMediator::IS_RENDERING_COMPLETE})
            subs_.push_back(
                view_->addEventListener(Text(type), [this](platform::Event& e) { events_.push_back(e.type().str()); }));
        return view_;
    }

    // Builds the whole chain the view walks through, from line item to product to component, with
    // the texture and mesh hanging from the component, and puts the files behind them on the
    // server. The texture and mesh paths should be unique to an item, because the tests count
    // requests by path.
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
        // The texture has two addresses: the "resource:" one identifies it, for example as the key
        // in separateTextures, and the public URL is the one on the test server.
        auto file = std::make_shared<ResourceRefImpl>(Text("resource:/tex/" + s.sku + ".png"));
        file->setPublicUrl(Text(server_.url(texPath)));
        texture->setFile(file);
        component->setTexture(texture);
        auto mesh = std::make_shared<AvatarMesh>();
        mesh->setId(Text("mesh-" + s.sku));
        auto resources = std::make_shared<Object>();
        for (const auto& [size, path] : s.meshBySize) {
            server_.addFile(path, kQuad);
            // Puts the same file under each key the rules may try for this size, so the test does
            // not depend on which of them is picked. The last "M" is the chest size, which matches
            // the one in config().
            for (Text key : AppearanceRules::meshKeyCandidates("MALE_" + size + "_M", 1)) {
                // Here both addresses are the server URL, and the renderer's map of models is
                // asked by that URL in the size test.
                auto ref = std::make_shared<ResourceRefImpl>(Text(server_.url(path)));
                ref->setPublicUrl(Text(server_.url(path)));
                resources->set(key, Value(ref));
            }
        }
        mesh->setMeshResources(resources);
        auto meshRef = std::make_shared<ObjectRef>();
        // This address turns up in the server log when the mesh has no usable resource, so the
        // test of that report searches for it.
        meshRef->setUri(Text("object:/Catalog/mesh/" + s.sku));
        meshRef->setData(Value(mesh));
        component->setMesh(meshRef);
        auto impl = std::make_shared<ObjectRef>();
        impl->setData(Value(component));
        auto product = std::make_shared<Product>();
        product->setSku(Text(s.sku));
        // Keeps the low 16 bits of the hash, which gives a non-negative id from 0 to 65535 that is
        // the same for the same sku.
        product->setId(int32_t(std::hash<std::string>()(s.sku) & 0xFFFF));
        product->setProductImpl(impl);
        auto lineItem = std::make_shared<LineItem>();
        lineItem->setProduct(product);
        return lineItem;
    }
    static std::shared_ptr<ArrayCollection> list(const std::vector<std::shared_ptr<LineItem>>& items) {
        auto out = std::make_shared<ArrayCollection>();
        for (const auto& i : items) out->addItem(Value(std::static_pointer_cast<Object>(i)));
        return out;
    }
    // A male figure of size M and chest M whose lists, owned and default, are all empty. Tests
    // fill in just the slots they are about, and no list is left unset.
    std::shared_ptr<AvatarConfigImpl> config(const char* type = "TYPE3") {
        auto c = std::make_shared<AvatarConfigImpl>();
        c->setType(std::make_shared<AvatarType>(Text(type)));
        c->setSex(std::make_shared<AvatarSex>(Text("MALE")));
        c->setSize(std::make_shared<AvatarSize>(Text("M")));
        c->setChestSize(std::make_shared<AvatarChestSize>(Text("M")));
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

    // Looks at the last signal alone, so it stays true from an earlier build until another signal
    // comes. Clear events_ before a change that is to be waited for.
    bool ready() const { return !events_.empty() && events_.back() == AvatarCreatorMediator::IS_RENDERING_COMPLETE; }
    // Waits up to five seconds for the ready signal and for the last pending model, and returns
    // false if the time runs out. Ready alone would not do, as a model may still be loading then.
    bool settle() {
        return loop().runUntil([&] { return ready() && !view_->renderer()->daeMap()->hasPendingDae(); }, int64_t{5000});
    }
    // The condition is never true, so the loop runs for the whole time. This suits checks that
    // nothing more happens, where there is no signal to wait for.
    void idle(int64_t ms = 50) {
        loop().runUntil([] { return false; }, ms);
    }
    platform::EventLoop& loop() { return platform::EventLoop::of(runtime); }
    uint32_t mainPixel(int x, int y) const { return view_->renderer()->mainTexture()->getPixel32(x, y); }

    std::shared_ptr<ShopStandIn> shop_ = std::make_shared<ShopStandIn>();
    std::shared_ptr<AvatarCreatorMediator> view_;
    std::vector<Subscription> subs_;
    std::vector<std::string> events_;
};

// Busy, accepted, one more busy per mesh load, then ready; the shop hears of the configuration
// once; the scene shows the tinted shirt with nothing around it.
TEST_F(AvatarCreatorMediatorTest, AConfigurationIsAcceptedBuiltAndShownTinted) {
    for (bool shopCamera : {true, false}) {
        SCOPED_TRACE(shopCamera);
        events_.clear();
        shop_->updates.clear();
        // The second pass uses the same context name, so the first view's context has to go before
        // makeView creates it again. On the first pass there is no view yet.
        if (view_) Contexts::get("test::AvatarCreator")->facade()->deleteContext();
        makeView(shopCamera);
        EXPECT_EQ(view_->camera()->position.y, shopCamera ? 2000 : 0);
        EXPECT_EQ(view_->camera()->orthographicScale, AvatarCreatorMediator::kOrthographicScale);
        auto c = config();
        // The last value makes the shirt colourable with 0x2040FF, so its green texture has to be
        // merged with that colour before it is drawn.
        c->setDefaultTorso(list({item({"shirt", "MALE_TORSO", 10, 0xFF00C820, {{"M", "/mesh/shirt"}}, 0x2040FF})}));
        view_->setAvatarConfig(c);
        ASSERT_TRUE(settle());
        // settle can return at the first ready signal; the extra time lets the second one arrive
        // before the list is compared.
        idle();
        // Ready once the model is complete, and again at the first display frame after its first
        // rendering.
        EXPECT_EQ(events_, (std::vector<std::string>{"isRendering", "configDone", "isRendering", "isRenderingComplete",
                                                     "isRenderingComplete"}));
        ASSERT_EQ(shop_->updates.size(), 1u);
        EXPECT_EQ(shop_->updates[0], std::static_pointer_cast<IRenderConfig>(c));
        EXPECT_FALSE(view_->preloader()->visible());
        EXPECT_EQ(view_->renderer()->daeHolder()->children().size(), 1u);

        // The expected colour comes from the renderer's own colorMerge on a single pixel of the
        // shirt's colour. The test thus shows that the merge was applied with the right colours,
        // not that its arithmetic is right.
        auto tint = std::make_shared<BitmapData>(1, 1, true, 0xFF00C820);
        const uint32_t tinted = AvatarRenderer::colorMerge(*tint, 0x2040FF)->getPixel32(0, 0);
        EXPECT_EQ(mainPixel(1, 1), tinted);
        const auto& picture = view_->viewport()->picture();
        const int cx = AvatarCreatorMediator::kViewportWidth / 2, cy = AvatarCreatorMediator::kViewportHeight / 2;
        // The quad stands on the origin and reaches upward from it, so the point to look at lies
        // 40 pixels above the middle of the picture.
        EXPECT_EQ(picture->getPixel32(cx, cy - 40), tinted) << "the shirt in its colour above the origin";
        // The shift leaves the alpha byte, so the corners must be fully transparent and not merely
        // black.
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
    makeView();
    auto c = config();
    c->setDefaultTorso(list({item({"defshirt", "MALE_TORSO", 10, 0xFF0000FF, {{"M", "/mesh/defshirt"}}})}));
    // Has the same depth, 10, as the default shirt above and so replaces it; the default's texture
    // and mesh are not even requested.
    c->setTorso(list({item({"shirt", "MALE_TORSO", 10, 0xFF00FF00, {{"M", "/mesh/shirt"}}})}));
    c->setDefaultHead(list({item({"head", "MALE_HEAD", 5, 0xFFFF0000, {{"M", "/mesh/head"}}})}));
    c->setDefaultFeet(list({item({"shadow", "MALE_FEET", -1, 0xFF112233, {{"M", "/mesh/shadow"}}})}));
    // The -1 means no colour and is there to reach the last field, which gives the hat a texture
    // of its own.
    c->setDefaultExtra(list({item({"hat", "MALE_EXTRA", 20, 0xFFFFFF00, {{"M", "/mesh/hat"}}, -1, true})}));
    view_->setAvatarConfig(c);
    ASSERT_TRUE(settle());
    // Green is the owned shirt at depth 10. Red would mean the head at depth 5 was drawn over it,
    // blue that the default shirt was used.
    EXPECT_EQ(mainPixel(2, 2), 0xFF00FF00u) << "the owned shirt over the head, the default shirt not at all";
    EXPECT_EQ(server_.requestCount("/tex/defshirt.png"), 0);
    EXPECT_EQ(server_.requestCount("/mesh/defshirt"), 0);
    EXPECT_EQ(server_.requestCount("/mesh/shadow"), 0) << "a negative depth gets no model";
    auto& separate = view_->renderer()->separateTextures();
    ASSERT_TRUE(separate.count("resource:/tex/hat.png"));
    EXPECT_EQ(separate["resource:/tex/hat.png"]->getPixel32(0, 0), 0xFFFFFF00u);
    for (int x : {0, 7}) EXPECT_NE(mainPixel(x, x), 0xFFFFFF00u) << "the separate texture is not drawn";
    std::vector<int> depths;
    for (const auto& t : view_->zOrderedTextures()) depths.push_back(t->z());
    // The list runs from the lowest depth up and still holds the shadow at -1, although that is
    // neither drawn nor given a model. The single 10 shows that the default shirt is not in it.
    EXPECT_EQ(depths, (std::vector<int>{-1, 5, 10, 20}));
    EXPECT_EQ(view_->renderer()->daeMap()->size(), 3u) << "head, shirt and the extra's own";
}

// A TYPE1 configuration builds nothing and leaves the view empty and ready, twice in a row.
TEST_F(AvatarCreatorMediatorTest, TheSameType1ConfigurationTwiceLeavesTheViewEmptyAndReady) {
    makeView();
    // A real model is built first, so that the TYPE1 configuration has something to clear away.
    auto built = config();
    built->setDefaultTorso(list({item({"shirt", "MALE_TORSO", 10, 0xFF00FF00, {{"M", "/mesh/shirt"}}})}));
    view_->setAvatarConfig(built);
    ASSERT_TRUE(settle());
    auto type1 = config("TYPE1");
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        events_.clear();
        view_->setAvatarConfig(type1);
        // Compared right after the call without running the loop: both signals are raised inside
        // setAvatarConfig. Ready comes before accepted here, the reverse of a configuration that
        // has a model to build.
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
    // The shirt has a file for each of the two sizes and the head just one, so after the change to
    // L a single new mesh request is expected.
    c->setDefaultTorso(
        list({item({"shirt", "MALE_TORSO", 10, 0xFF00FF00, {{"M", "/mesh/shirt-m"}, {"L", "/mesh/shirt-l"}}})}));
    c->setDefaultHead(list({item({"head", "MALE_HEAD", 5, 0xFFFF0000, {{"M", "/mesh/head"}}})}));
    view_->setAvatarConfig(c);
    ASSERT_TRUE(settle());
    // The old ready signal must go, or settle could take it for the end of the reload.
    events_.clear();
    // Setting the size on the configuration is enough. The view already holds this object and
    // reacts to its change without another setAvatarConfig.
    c->setSize(std::make_shared<AvatarSize>(Text("L")));
    ASSERT_TRUE(settle());
    EXPECT_EQ(server_.requestCount("/mesh/shirt-l"), 1);
    EXPECT_EQ(server_.requestCount("/mesh/shirt-m"), 1);
    EXPECT_EQ(server_.requestCount("/mesh/head"), 1) << "the head fits both sizes";
    const auto keys = view_->renderer()->daeMap()->keys();
    // Still two models: the L shirt took the place of the M shirt instead of being added to it.
    ASSERT_EQ(keys.size(), 2u);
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
    // item() filled these keys with working references. They are emptied first, and then one key
    // gets a plain object that names no file, so a key is found but leads to no resource. This has
    // to happen before the view gets the configuration.
    for (Text key : AppearanceRules::meshKeyCandidates("MALE_M_M", 1)) mesh->meshResources()->set(key, Value(nullptr));
    mesh->meshResources()->set(Text("MALE_M_M_UPCUT1"), Value(std::make_shared<Object>()));
    c->setDefaultTorso(list({shirt}));
    view_->setAvatarConfig(c);
    // A fixed wait, as the report in the log is what counts here and the test makes no claim about
    // a ready signal.
    idle(200);
    bool reported = false;
    // The log may hold other entries, so the right one is searched for by its fault code.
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
    // The server keeps these answers back until release, so both loads can still be open when the
    // view is disposed.
    server_.hold("/tex/shirt.png");
    server_.hold("/mesh/shirt");
    auto c = config();
    c->setDefaultTorso(list({item({"shirt", "MALE_TORSO", 10, 0xFF00FF00, {{"M", "/mesh/shirt"}}, 0x00FF00})}));
    view_->setAvatarConfig(c);
    // Waits until the mesh request has reached the server. Deleting the context earlier could end
    // the view before there was a load to finish late.
    ASSERT_TRUE(loop().runUntil([&] { return server_.waitingCount("/mesh/shirt") == 1; }, int64_t{5000}));
    Contexts::get("test::AvatarCreator")->facade()->deleteContext();
    // Drops the signals raised up to the end of the view, so any entry found later was raised
    // after dispose.
    events_.clear();
    server_.release("/tex/shirt.png");
    server_.release("/mesh/shirt");
    idle(300);
    // The configuration outlives the view, and changing it must not wake the view again.
    c->setSize(std::make_shared<AvatarSize>(Text("L")));
    EXPECT_TRUE(events_.empty());
    // view_ still owns the mediator, so it can be asked after dispose, but its renderer is gone.
    // Helpers such as settle and mainPixel, which go through the renderer, must not be used from
    // here on.
    EXPECT_EQ(view_->renderer(), nullptr);
}

}  // namespace
}  // namespace kalvo
