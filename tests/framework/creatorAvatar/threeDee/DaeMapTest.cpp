// Mesh resources fetched and built into models, kept by mesh name: the three containers, the
// replace chain of a slot changed twice, completion and failure, and the announcements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/or/ResourceRefImpl.h"
#include "domain/catalogue/Appearance.gen.h"
#include "framework/creatorAvatar/threeDee/DaeMap.h"
#include "platform/amf/Zlib.h"
#include "platform/loop/EventLoop.h"
#include "platform/value/Runtime.h"
#include "runtime/events/KalvoVMEvent.h"
#include "support/ZipWriter.h"
#include "support/world/FileServer.h"

namespace kalvo {
namespace {

// A single triangle, enough to build a model. Its material symbol "s" is bound to the material "m"
// where the scene places the geometry, and no image is named anywhere.
const std::string kCollada = R"(<?xml version="1.0"?>
<COLLADA version="1.4.1">
 <library_materials><material id="m" name="Material__2986"/></library_materials>
 <library_geometries><geometry id="q"><mesh>
  <source id="p"><float_array count="9">0 0 0 1 0 0 0 1 0</float_array>
   <technique_common><accessor count="3" stride="3"/></technique_common></source>
  <vertices id="v"><input semantic="POSITION" source="#p"/></vertices>
  <triangles material="s" count="1"><input semantic="VERTEX" source="#v" offset="0"/><p>0 1 2</p></triangles>
 </mesh></geometry></library_geometries>
 <library_visual_scenes><visual_scene id="vs"><node id="n"><instance_geometry url="#q">
  <bind_material><technique_common><instance_material symbol="s" target="#m"/></technique_common></bind_material>
 </instance_geometry></node></visual_scene></library_visual_scenes>
</COLLADA>)";

// The name under which a component lists its mesh file; a loaded model reports it again as its
// mesh type.
constexpr const char* kKey = "FEMALE_M_M_UPCUT1";

class DaeMapTest : public ::testing::Test {
protected:
    // The server starts first because the addresses used as mesh names are taken from it. The
    // listeners write what the map sends into events_ in order of arrival, and the tests compare
    // that list.
    DaeMapTest() {
        server_.start();
        auto z = zlibDeflate(std::vector<uint8_t>(kCollada.begin(), kCollada.end()));
        // The two letters "CH" stand in front of the zlib data and are not compressed themselves.
        serve("/m/compressed", "CH" + std::string(z.begin(), z.end()));
        serve("/m/text", kCollada);
        // The same document from its root element on, without the XML declaration.
        serve("/m/root", kCollada.substr(kCollada.find("<COLLADA")));
        // The model is the second entry and its extension is in capitals, so finding it may depend
        // neither on its position nor on lower case.
        auto zip = testing::makeZip({{"notes.txt", "x"}, {"BODY.DAE", kCollada}});
        serve("/m/zipped", std::string(zip.begin(), zip.end()));
        // The content is a valid model but the entry is not named .dae, and the test below expects
        // no model from it.
        auto xmlOnly = testing::makeZip({{"x.xml", kCollada}});
        serve("/m/xml-only", std::string(xmlOnly.begin(), xmlOnly.end()));
        // The library and the root element are never closed, so this is not well-formed XML.
        serve("/m/broken", "<COLLADA><library_geometries><geometry id=\"g\"><mesh/></geometry>");
        // The same content under three addresses, which the map treats as three separate meshes.
        for (const char* name : {"/m/a", "/m/b", "/m/c"}) serve(name, kCollada);
        map_ = std::make_shared<DaeMap>();
        subs_.push_back(
            map_->addEventListener(Text("complete"), [this](platform::Event&) { events_.push_back("complete"); }));
        for (const char* type : {DAELoadedEvent::DAE_LOADED, DAELoadedEvent::DAE_LOAD_FAILED})
            subs_.push_back(map_->addEventListener(Text(type), [this](platform::Event& e) {
                // The cast relies on the map sending these two types as DAELoadedEvent. The
                // recorded text then reads like "daeLoaded /m/a".
                auto& d = static_cast<DAELoadedEvent&>(e);
                events_.push_back(d.type().str() + " " + name(d.meshId));
            }));
        subs_.push_back(map_->addEventListener(Text(DaeMap::REMOVE_FROM_ANIMATION),
                                               [this](platform::Event&) { events_.push_back("removeFromAnimation"); }));
    }
    // This body runs before the members are destroyed, so the map is disposed of while the runtime
    // and the server still exist.
    ~DaeMapTest() override { map_->dispose(); }

    void serve(const std::string& path, const std::string& body) { server_.addFile(path, body); }
    std::string url(const std::string& path) const { return server_.url(path); }
    // "/m/a" from its address.
    std::string name(const Text& meshId) const {
        // rfind with position 0 tests for a prefix. A name that does not begin with the server's
        // address is returned unchanged.
        const std::string s = meshId.str(), base = server_.url("");
        return s.rfind(base, 0) == 0 ? s.substr(base.size()) : s;
    }
    // Builds the chain a loader follows: component, mesh reference, mesh, and the file listed
    // under kKey. Without an action the mesh has none set, which is the difference the removal
    // test depends on.
    std::shared_ptr<AvatarComponent> component(const std::string& path, const char* action = nullptr,
                                               const char* type = "SHIRT") {
        auto mesh = std::make_shared<AvatarMesh>();
        mesh->setId(Text("mesh" + path));
        if (action) mesh->setUseAction(std::make_shared<AvatarAction>(Text(action)));
        auto resources = std::make_shared<Object>();
        auto file = std::make_shared<ResourceRefImpl>(Text(url(path)));
        file->setPublicUrl(Text(url(path)));
        resources->set(Text(kKey), Value(file));
        mesh->setMeshResources(resources);
        auto ref = std::make_shared<ObjectRef>();
        ref->setUri(Text("object:/Catalog" + path));
        ref->setData(Value(mesh));
        auto c = std::make_shared<AvatarComponent>();
        c->setMesh(ref);
        c->setType(std::make_shared<AvatarComponentType>(Text(type)));
        return c;
    }
    // Setting the loader in the map puts the load on its way; the file's address is the key. An
    // empty `replaces` becomes an empty Text, for a load that takes no model's place. The loader
    // is returned so a test can look at what it is to delete.
    DaeLoaderPtr load(const std::string& path, const std::string& replaces = "", const char* action = nullptr) {
        auto loader =
            DaeLoader::make(component(path, action), Text(kKey), replaces.empty() ? Text() : Text(url(replaces)));
        map_->set(Text(url(path)), loader);
        return loader;
    }
    // Runs the loop until the condition holds or the time limit passes; callers assert on the
    // result, so a load that never ends fails the test.
    bool settle(const std::function<bool()>& done) { return loop().runUntil(done, int64_t{5000}); }
    platform::EventLoop& loop() { return platform::EventLoop::of(runtime_); }
    // Looks at the last event alone, so a test must clear events_ before a new load. A "complete"
    // left from an earlier one would end the wait at once.
    bool completed() const { return !events_.empty() && events_.back() == "complete"; }

    // The server outlives the runtime, whose client closes its connections first (otherwise the
    // server waits out their keep-alive time at the end of every test).
    testing::FileServer server_;
    Runtime runtime_;
    std::shared_ptr<DaeMap> map_;
    std::vector<Subscription> subs_;
    std::vector<std::string> events_;
};

TEST_F(DaeMapTest, EachContainerGivesAModelAndAZipWithoutAModelGivesNone) {
    struct Case {
        const char* path;
        bool model;
    } cases[] = {{"/m/compressed", true}, {"/m/text", true},    {"/m/root", true},    {"/m/zipped", true},
                 {"/m/xml-only", false},  {"/m/broken", false}, {"/m/missing", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        events_.clear();
        load(c.path);
        EXPECT_TRUE(map_->hasPendingDae());
        EXPECT_FALSE(map_->has(Text(url(c.path)))) << "nothing to read while the load is on its way";
        // "complete" is awaited for the failing paths too, since a failed load also ends the
        // waiting. "/m/missing" was never given to the server.
        ASSERT_TRUE(settle([&] { return completed(); }));
        EXPECT_FALSE(map_->hasPendingDae()) << "every load ends";
        const auto dae = map_->get(Text(url(c.path)));
        ASSERT_EQ(dae != nullptr, c.model);
        // The result of the load is announced before "complete", so it is the first event in the
        // cleared list.
        EXPECT_EQ(events_.front(), std::string(c.model ? "daeLoaded " : "daeLoadFailed ") + c.path);
        if (!dae) continue;
        EXPECT_EQ(dae->scale, KalvoDAE::kScale);
        EXPECT_EQ(dae->meshType, kKey);
        auto texture = dae->materialBitmap(KalvoDAE::kMaterial);
        ASSERT_TRUE(texture);
        // The document has no image, so this is the texture a model starts with: 512 wide and
        // opaque white at the sampled point.
        EXPECT_EQ(texture->width(), 512);
        EXPECT_EQ(texture->getPixel32(100, 100), 0xFFFFFFFFu);
    }
}

// A slot changed twice before the first change loaded: the newest model replaces the one shown
// before both changes, and the map completes only after the last load.
TEST_F(DaeMapTest, TheNewestReplacementTakesOverWhatACancelledOneWasToReplace) {
    load("/m/a");
    ASSERT_TRUE(settle([&] { return map_->has(Text(url("/m/a"))); }));
    events_.clear();
    // The loop is not run after this, so B is still pending when C is set below.
    auto b = load("/m/b", "/m/a");
    EXPECT_TRUE(map_->hasPendingDaeOFSameType(Text("SHIRT")));
    // The answer is the model to be replaced, "/m/a", not the one on its way, "/m/b".
    EXPECT_EQ(name(map_->getPendingDaeByType(Text("SHIRT"))), "/m/a");
    // C asks to replace B, which has no model yet. Setting it cancels B and passes on B's target,
    // so "B replaces A, C replaces B" becomes "C replaces A". If C kept "/m/b", A would stay in
    // the map beside C.
    auto c = load("/m/c", "/m/b");
    EXPECT_EQ(name(c->daeToDelete()), "/m/a") << "C takes over what B was to replace";
    ASSERT_TRUE(settle([&] { return completed(); }));
    EXPECT_EQ(events_, (std::vector<std::string>{"daeLoaded /m/c", "complete"})) << "B never arrives";
    EXPECT_FALSE(map_->has(Text(url("/m/a"))));
    EXPECT_FALSE(map_->has(Text(url("/m/b"))));
    EXPECT_TRUE(map_->has(Text(url("/m/c"))));

    // Two loads: "complete" follows the second only.
    events_.clear();
    load("/m/a");
    load("/m/text");
    ASSERT_TRUE(settle([&] { return completed(); }));
    EXPECT_EQ(std::count(events_.begin(), events_.end(), "complete"), 1);
    // Two loaded events and one "complete". The order of the two loads is left open, as either
    // answer may arrive first.
    EXPECT_EQ(events_.size(), 3u);
}

TEST_F(DaeMapTest, AFailedReplacementLeavesTheOldModelAndCancellingTheLastLoadCompletes) {
    load("/m/a");
    ASSERT_TRUE(settle([&] { return map_->has(Text(url("/m/a"))); }));
    events_.clear();
    load("/m/missing", "/m/a");
    ASSERT_TRUE(settle([&] { return completed(); }));
    EXPECT_EQ(events_.front(), "daeLoadFailed /m/missing");
    EXPECT_TRUE(map_->has(Text(url("/m/a")))) << "the model it was to replace stays";

    events_.clear();
    load("/m/b");
    // The load is still pending here, and it was the last one, so removing it completes the map
    // within this call; the loop has not run before the next check.
    map_->remove(Text(url("/m/b")));
    EXPECT_EQ(events_, std::vector<std::string>{"complete"});
    // Turns the loop for a while so that a late answer from the server would have the chance to
    // show up as an event.
    for (int i = 0; i < 20; ++i) loop().runOnce(10);
    EXPECT_EQ(events_, std::vector<std::string>{"complete"}) << "a cancelled load sends nothing more";
    EXPECT_FALSE(map_->has(Text(url("/m/b"))));
}

TEST_F(DaeMapTest, OnlyDeletingALoadedModelOfAMeshWithAnActionAnnouncesItsRemovalFromTheAnimation) {
    // Two meshes with an action and one without, so the cases below can differ in one thing at a
    // time: how the model is taken out, and whether its mesh has an action.
    load("/m/a", "", "DANCE");
    load("/m/b", "", "DANCE");
    load("/m/c");
    ASSERT_TRUE(settle([&] { return !map_->hasPendingDae(); }));
    auto a = map_->get(Text(url("/m/a")));
    // A parent node stands in for the scene. The test's own pointer `a` keeps the model alive
    // after the map lets go of it, so it can still be looked up in the holder.
    platform::threed::Node3D holder;
    holder.addChild(a);
    events_.clear();
    map_->deleteLoadedDAE(Text(url("/m/a")));
    EXPECT_EQ(events_, std::vector<std::string>{"removeFromAnimation"});
    EXPECT_FALSE(holder.contains(*a)) << "the model leaves the scene";
    EXPECT_FALSE(map_->has(Text(url("/m/a"))));
    events_.clear();
    // B has an action but is taken out by remove(), and C is deleted but has no action, so neither
    // sends an event. Both still leave the map, which ends up empty.
    map_->remove(Text(url("/m/b")));
    map_->deleteLoadedDAE(Text(url("/m/c")));
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(map_->size(), 0u);
}

}  // namespace
}  // namespace kalvo
