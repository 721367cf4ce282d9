/*
 * Gives save tests a ready client, a dressed figure and a record of what the view reports. The
 * constructor brings up the servers, contexts and sign-on in that order, then publishes a walk
 * animation. A test usually calls dressedView(), which builds the view through makeView(), hands
 * it a figure() and waits until meshes and animations are loaded. Waiting goes through pump(),
 * which turns the client's loop and its display frames. The view's events end up in progress_ and
 * signals_ by way of onEvent(), and finished() reads signals_ to tell whether an upload has ended
 * either way.
 */
#pragma once

// A creator view over loopback for saves: the storage and profile services of the test world
// behind a real remote-call manager, a signed-on user 1234567, a dressed figure whose files come
// from a file server, the partner tracker and the error manager as recorders, on a client under
// test with its manual clock.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "core/mapping/Mapping.h"
#include "core/or/ResourceRefImpl.h"
#include "core/queue/Queue.h"
#include "domain/DefaultClassMappings.gen.h"
#include "domain/catalogue/AppearanceRules.h"
#include "domain/catalogue/AvatarConfigImpl.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "framework/creatorAvatar/controller/AvatarCreatorMediator.h"
#include "platform/display/Stage.h"
#include "platform/events/ProgressEvent.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/logging/ErrorLevel.h"
#include "support/AvatarFigureWriter.h"
#include "support/PictureBytes.h"
#include "support/client/ClientUnderTest.h"
#include "support/client/CoreTest.h"
#include "support/client/RPCTestFixture.h"
#include "support/world/FileServer.h"
#include "support/world/services/S3Service.h"

namespace kalvo::savetest {

using testing::LambdaMediator;

constexpr int32_t kProfileId = 1234567;
// The constructor sets the client's wall clock to this value, and stampNow() sets it again, so a
// test can know the time a save sees.
constexpr double kStamp = 1700000000000.0;

// A quad facing the camera at rotation 90, 20 wide and 30 high.
inline const char* kQuad = R"(<?xml version="1.0"?>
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

// Stands in the tracker's context and keeps only the names of the tracked functions, in call
// order; the arguments are dropped.
class Tracker : public LambdaMediator, public Recording<IFenloTracker> {
public:
    Tracker() : LambdaMediator(Text("FenloTracker"), {&IFenloTracker::desc}) {}
    void track(Text functionName, Args) override { tracked.push_back(functionName.str()); }
    std::vector<std::string> tracked;
};

// Held in a base class because bases are built before the members of SaveTest and destroyed after
// them. The file server and the world therefore exist before the client that connects to them, and
// outlast it. It also has to come first in the list of bases to precede the test base.
struct ServersFirst {
    ::kalvo::testing::FileServer server_;
    ::kalvo::testing::TestWorld world_;
};

class SaveTest : public ServersFirst, public ::testing::Test {
protected:
    // The default member initialisers have already run here, so client, errors_ and tracker_ can
    // be used at once. The contexts must be in place before signOn(), which fetches the
    // remote-call manager from its context.
    SaveTest() {
        server_.start();
        world_.addListener("s1.kalvo.test");
        client.clock().setWallTime(kStamp);
        DefaultClassMappings::registerDefaultClassMappings(client.runtime().classes());
        world_.connect(HttpClient::of(client.runtime()));
        client.facade().loadingQueue = std::make_shared<Queue>(8);
        auto user = std::make_shared<rpctest::FakeUserData>(kProfileId, Text("tester"));
        rpc_ = rpctest::TestRPCManager::make(Text(world_.brokerUrls()), rpcEvents_, user);
        client.context(contexts::ErrorManager, errors_)
            .context(contexts::FenloTracker, tracker_)
            .user(user)
            .context(contexts::RPCManager, rpc_);
        signOn();
        // The frame count is given twice and has to agree: 4 in the animation file and 4 as
        // totalframes in walkTable().
        const auto archive = ::kalvo::testing::animationArchive(
            ::kalvo::testing::writeAnimationFile(4, avatarassets::NodeNaming::NodeSuffix, walkTable()));
        server_.addFile("/test/walk.zip", std::string(archive.begin(), archive.end()));
        // The path lives in the mapping instance and not in this fixture, so each fixture writes
        // the URL of its own server here.
        Mapping::getInstance().animationMaleWalkPath = Text(server_.url("/test/walk.zip"));
    }
    ~SaveTest() override {
        // Stops the stage's ticks first, so that no frame reaches the view while its context is
        // being deleted.
        stageTicks_ = Subscription();
        // The context exists only if the test called makeView(), hence the check. Loads still
        // waiting in the queue are abandoned after the view is gone.
        if (Contexts::available("test::AvatarCreator")) Contexts::get("test::AvatarCreator")->facade()->deleteContext();
        client.facade().loadingQueue->abandonAll();
    }

    static avatarassets::TableElement walkTable() {
        avatarassets::TableElement walk;
        walk.totalframes = 4;
        return walk;
    }

    // The world learns who the session is with its first call.
    void signOn() {
        world_.script("ProfileService", "acceptTC", 1, ::kalvo::testing::WorldReply::ok().signingOn(kProfileId));
        // Both callbacks set the flag, so the wait ends on a result as well as on a fault.
        bool answered = false;
        Contexts::get(contexts::RPCManager)
            ->as<IRPCManager>()
            .callRemoteMethod(
                Text("ProfileService"), Text("acceptTC"),
                makeResponder([&](const Value&) { answered = true; }, [&](const Value&) { answered = true; }));
        // A failed ASSERT returns from signOn() only; the constructor that called it goes on with
        // its next step.
        ASSERT_TRUE(pump([&] { return answered; }));
    }

    // Turns the loop, a display frame at a time, until pred holds (false after maxFrames).
    bool pump(const std::function<bool()>& pred, int maxFrames = 6000) {
        // The condition is tested before anything runs, so one that already holds costs no frame.
        // It is then tested after the loop's turn and again after the display frame, which means
        // it may be called many times and should only read state.
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            client.loop().runOnce(1);
            if (pred()) return true;
            client.loop().runFrames(1);
        }
        // Covers the last frame, whose effect the loop has not looked at yet. With maxFrames at 0
        // this is the only test made.
        return pred();
    }

    // Builds a line item whose files are really served. For item("shirt", "MALE_TORSO", 10) the
    // texture is served at /tex/shirt.png and the mesh at /mesh/shirt, and the mesh reference is
    // object:/Catalog/mesh/shirt. Two items with the same sku would share these paths, so give
    // each its own.
    std::shared_ptr<LineItem> item(const std::string& sku, const std::string& type, int z,
                                   std::vector<std::pair<std::string, std::string>> tags = {}) {
        const std::string texPath = "/tex/" + sku + ".png";
        // The pixel vector must hold width times height entries, here 8 * 8 = 64, all of one
        // colour.
        const auto png = ::kalvo::testing::makePng(8, 8, std::vector<uint32_t>(64, 0xFF20A040));
        server_.addFile(texPath, std::string(png.begin(), png.end()));
        auto component = std::make_shared<AvatarComponent>();
        component->setType(std::make_shared<AvatarComponentType>(Text(type)));
        auto texture = std::make_shared<AvatarTexture>();
        texture->setZ(z);
        auto file = std::make_shared<ResourceRefImpl>(Text("resource:/tex/" + sku + ".png"));
        file->setPublicUrl(Text(server_.url(texPath)));
        texture->setFile(file);
        component->setTexture(texture);
        auto mesh = std::make_shared<AvatarMesh>();
        mesh->setId(Text("mesh-" + sku));
        auto resources = std::make_shared<Object>();
        const std::string meshPath = "/mesh/" + sku;
        server_.addFile(meshPath, kQuad);
        // Every candidate key leads to the same quad, so whichever of them the lookup picks, it
        // finds a mesh. The key repeats the MALE, M and M that figure() sets.
        for (Text key : AppearanceRules::meshKeyCandidates("MALE_M_M", 1)) {
            auto ref = std::make_shared<ResourceRefImpl>(Text(server_.url(meshPath)));
            ref->setPublicUrl(Text(server_.url(meshPath)));
            resources->set(key, Value(ref));
        }
        mesh->setMeshResources(resources);
        auto meshRef = std::make_shared<ObjectRef>();
        meshRef->setUri(Text("object:/Catalog/mesh/" + sku));
        meshRef->setData(Value(mesh));
        component->setMesh(meshRef);
        auto impl = std::make_shared<ObjectRef>();
        impl->setData(Value(component));
        auto product = std::make_shared<Product>();
        product->setSku(Text(sku));
        product->setProductImpl(impl);
        // Without tags the product's tag list stays unset; it is not given an empty collection.
        if (!tags.empty()) {
            auto list = std::make_shared<ArrayCollection>();
            for (const auto& [name, kind] : tags) {
                auto tag = std::make_shared<ProductTag>();
                tag->setName(Text(name));
                auto tagType = std::make_shared<ProductTagType>();
                tagType->setName(Text(kind));
                tag->setType(tagType);
                list->addItem(Value(std::static_pointer_cast<Object>(tag)));
            }
            product->setProductTags(list);
        }
        auto lineItem = std::make_shared<LineItem>();
        lineItem->setProduct(product);
        // The counter starts at 100 and is raised first, so the first item of a test has id 101
        // and no two items share an id.
        lineItem->itemId()->setId(++nextItemId_);
        return lineItem;
    }
    static std::shared_ptr<ArrayCollection> list(const std::vector<std::shared_ptr<LineItem>>& items) {
        auto out = std::make_shared<ArrayCollection>();
        for (const auto& i : items) out->addItem(Value(std::static_pointer_cast<Object>(i)));
        return out;
    }
    // A figure in a shirt (with the given tags on it).
    std::shared_ptr<AvatarConfigImpl> figure(std::vector<std::pair<std::string, std::string>> shirtTags = {}) {
        auto c = std::make_shared<AvatarConfigImpl>();
        c->setType(std::make_shared<AvatarType>(Text("TYPE3")));
        c->setSex(std::make_shared<AvatarSex>(Text("MALE")));
        c->setSize(std::make_shared<AvatarSize>(Text("M")));
        c->setChestSize(std::make_shared<AvatarChestSize>(Text("M")));
        // Gives every slot an empty list, so that none is left unset. The setters of
        // AvatarConfigImpl and those of AvatarConfig need separate loops, because a braced list
        // can hold only one type of member pointer.
        for (auto setter : {&AvatarConfigImpl::setHead, &AvatarConfigImpl::setHair, &AvatarConfigImpl::setTorso,
                            &AvatarConfigImpl::setTrouser, &AvatarConfigImpl::setFeet, &AvatarConfigImpl::setExtra,
                            &AvatarConfigImpl::setAnimation, &AvatarConfigImpl::setAppearanceEffect})
            ((*c).*setter)(list({}));
        for (auto setter :
             {&AvatarConfig::setDefaultHead, &AvatarConfig::setDefaultHair, &AvatarConfig::setDefaultTorso,
              &AvatarConfig::setDefaultTrouser, &AvatarConfig::setDefaultFeet, &AvatarConfig::setDefaultExtra})
            ((*c).*setter)(list({}));
        // Has to follow the loops above, since they set the torso to an empty list and would drop
        // the shirt.
        c->setTorso(list({item("shirt", "MALE_TORSO", 10, std::move(shirtTags))}));
        return c;
    }

    std::shared_ptr<AvatarCreatorMediator> makeView() {
        view_ = std::make_shared<AvatarCreatorMediator>(true);
        client.context("test::AvatarCreator", std::make_shared<AvatarCreatorProxy>(), view_);
        view_->setBlockMouseRotation(true);
        // The view on a stage that ticks with the loop's frames, as in the client.
        stage_->addChild(view_->getRenderView());
        // The check keeps a second makeView() from ticking the same stage twice per frame. The
        // callback holds its own share of the stage and doesn't touch the fixture.
        if (!stageTicks_.active()) stageTicks_ = client.loop().onFrame([stage = stage_] { stage->tick(); });
        for (const char* type :
             {AvatarCreatorMediator::RENDER_PROGRESS, AvatarCreatorMediator::RENDERING_COMPLETE,
              AvatarCreatorMediator::UPLOAD_COMPLETE, AvatarCreatorMediator::UPLOAD_OPERATION_FAILED})
            subs_.push_back(view_->addEventListener(Text(type), [this](platform::Event& e) { onEvent(e); }));
        return view_;
    }
    void onEvent(platform::Event& e) {
        const std::string type = e.type().str();
        if (auto* p = dynamic_cast<ProgressEvent*>(&e)) {
            // Progress goes to its own list and returns early, so signals_ holds only the other
            // three event types.
            progress_.push_back({p->bytesLoaded, p->bytesTotal});
            // Adds the running total at every progress event until the first signal arrives. One
            // store that is already there at three such events adds 3, so the sum is a count of
            // stores only when it is 0, which means none had arrived by any of them.
            if (signals_.empty()) storesWhileRendering_ += world_.callCount("S3Service", "store");
            return;
        }
        std::string data;
        if (auto* d = dynamic_cast<KalvoVMDataEvent*>(&e)) data = coerceText(d->data).str();
        // The type and the data are joined by a space. An event that carries no data leaves the
        // type with a trailing space.
        signals_.push_back(type + " " + data);
    }
    // A dressed figure, built and ready, its animations loaded.
    void dressedView(std::vector<std::pair<std::string, std::string>> shirtTags = {}) {
        // A failed wait leaves this function but not the test that called it.
        makeView();
        view_->setAvatarConfig(figure(std::move(shirtTags)));
        // One shirt makes one entry in the map. The size alone isn't enough, because the entry may
        // still be pending.
        ASSERT_TRUE(pump([&] {
            return view_->renderer()->daeMap()->size() == 1 && !view_->renderer()->daeMap()->hasPendingDae();
        })) << "the figure loads";
        view_->renderer()->initializeAnimationChangerIfNeeded(true);
        ASSERT_TRUE(pump([&] { return view_->renderer()->animationHasLoaded(); })) << "the animations load";
    }
    bool finished() const {
        // rfind(type, 0) == 0 asks whether the line begins with the type. A plain comparison would
        // fail because onEvent() adds a space and the data after it.
        for (const auto& s : signals_)
            if (s.rfind(AvatarCreatorMediator::UPLOAD_COMPLETE, 0) == 0 ||
                s.rfind(AvatarCreatorMediator::UPLOAD_OPERATION_FAILED, 0) == 0)
                return true;
        return false;
    }
    void stampNow() { client.clock().setWallTime(kStamp); }

    ::kalvo::testing::ClientUnderTest client{5};
    std::shared_ptr<rpctest::RecordingErrorManager> errors_ = std::make_shared<rpctest::RecordingErrorManager>();
    std::shared_ptr<Tracker> tracker_ = std::make_shared<Tracker>();
    std::vector<std::string> rpcEvents_;
    std::shared_ptr<rpctest::TestRPCManager> rpc_;
    ::kalvo::testing::S3Service s3_{world_};
    std::shared_ptr<platform::Stage> stage_ = std::make_shared<platform::Stage>(800, 800);
    Subscription stageTicks_;
    std::shared_ptr<AvatarCreatorMediator> view_;
    // Declared after view_ and so destroyed before the fixture lets go of its view.
    std::vector<Subscription> subs_;
    std::vector<std::pair<uint64_t, uint64_t>> progress_;
    std::vector<std::string> signals_;
    // Stores the world had received, summed over the progress events before rendering ended.
    int storesWhileRendering_ = 0;
    int nextItemId_ = 100;
};

}  // namespace kalvo::savetest
