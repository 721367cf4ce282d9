// The figures' files served by the test world's repository reach the client as models: every
// item in each of the three containers through the mesh loader, and an animation resource and
// archives through the animation loader.
#include <gtest/gtest.h>

#include "core/or/ResourceRefImpl.h"
#include "domain/catalogue/Appearance.gen.h"
#include "domain/catalogue/AvatarConfigImpl.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "framework/creatorAvatar/threeDee/AnimationLoader.h"
#include "framework/creatorAvatar/threeDee/DaeLoader.h"
#include "platform/loop/EventLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/value/Runtime.h"
#include "support/world/AvatarFigureFiles.h"

namespace kalvo {
namespace {

// Serves generated figure files from a repository inside a test world and loads them through the
// client's own loaders, with the runtime's HTTP client connected to that world. The helpers wrap a
// served URI the way the catalogue does, as a file reference inside a mesh inside a component, and
// hand that to a loader. The tests then turn the event loop until a listener reports success or
// failure, and compare the loaded document with what was put into the repository.
constexpr const char* kHost = "s1.kalvo.test";

class AvatarFigureFilesTest : public ::testing::Test {
protected:
    // The comma expression registers the host with the world before the repository is built on
    // that listener. The body runs after the members are constructed, so the runtime's client
    // exists when the world connects to it.
    AvatarFigureFilesTest() : repository((world.addListener(kHost), world), kHost) {
        world.connect(platform::HttpClient::of(runtime));
    }

    // The reference carries both names of a file: the repository URI as its identity and the
    // public URL that the repository gives for it.
    std::shared_ptr<ResourceRefImpl> file(const std::string& uri) {
        auto ref = std::make_shared<ResourceRefImpl>(Text(uri));
        ref->setPublicUrl(Text(repository.publicUrlOf(uri)));
        return ref;
    }
    // The file is stored under meshKey, so a loader has to be made with that same key to find it;
    // the mesh itself sits in an ObjectRef as already loaded data.
    std::shared_ptr<AvatarComponent> component(const std::string& uri, const std::string& meshKey) {
        auto mesh = std::make_shared<AvatarMesh>();
        mesh->setId(Text(uri));
        auto resources = std::make_shared<Object>();
        resources->set(Text(meshKey), Value(file(uri)));
        mesh->setMeshResources(resources);
        auto ref = std::make_shared<ObjectRef>();
        ref->setData(Value(mesh));
        auto c = std::make_shared<AvatarComponent>();
        c->setMesh(ref);
        return c;
    }
    // Returns false when the condition is still unmet at the limit of 5000, which the callers
    // assert on, so a lost event fails the test instead of hanging it.
    bool settle(const std::function<bool()>& done) {
        return platform::EventLoop::of(runtime).runUntil(done, int64_t{5000});
    }

    testing::TestWorld world;
    testing::RepositoryService repository;
    testing::AvatarFigureFiles files{repository};
    // Declared last and therefore destroyed first, while the world and the repository its client
    // talks to still exist.
    Runtime runtime;
};

TEST_F(AvatarFigureFilesTest, EveryItemInEachContainerLoadsAsAModelOfItsMesh) {
    for (auto container :
         {testing::MeshContainer::Compressed, testing::MeshContainer::Text, testing::MeshContainer::Zip}) {
        for (const bool pet : {false, true}) {
            const auto uris = files.putItems(container, testing::NodeNaming::NodeSuffix, pet);
            ASSERT_EQ(uris.size(), 4u);
            // The index ties a served file to its item: uris[i] must hold the mesh of
            // avatarItems()[i], for pets as well, so putItems has to keep that order.
            for (std::size_t i = 0; i < uris.size(); ++i) {
                SCOPED_TRACE(uris[i]);
                auto loader = DaeLoader::make(component(uris[i], "FEMALE_M_M_UPCUT1"), Text("FEMALE_M_M_UPCUT1"));
                KalvoDAEPtr dae;
                bool ended = false;
                auto ok = loader->addEventListener(Text(DAELoadedEvent::DAE_LOADED), [&](platform::Event& e) {
                    dae = static_cast<DAELoadedEvent&>(e).dae;
                    ended = true;
                });
                // A failed load also ends the wait, leaving dae null, so the test stops at the
                // null check at once and not at the time limit.
                auto bad = loader->addEventListener(Text(DAELoadedEvent::DAE_LOAD_FAILED),
                                                    [&](platform::Event&) { ended = true; });
                ASSERT_TRUE(settle([&] { return ended; }));
                ASSERT_NE(dae, nullptr);
                ASSERT_EQ(dae->document().geometries.size(), 1u);
                EXPECT_EQ(dae->document().geometries.front().name, testing::avatarItems()[i].name);
                EXPECT_TRUE(dae->hasMaterial(KalvoDAE::kMaterial));
                loader->dispose();
            }
        }
    }
}

TEST_F(AvatarFigureFilesTest, AnimationResourcesAndArchivesLoadWithTheirKeyCounts) {
    auto config = std::make_shared<AvatarConfigImpl>();
    config->setSex(std::make_shared<AvatarSex>(Text("MALE")));
    auto product = std::make_shared<Product>();
    product->setSku(Text("ANIM_SIT_2"));
    auto impl = std::make_shared<ObjectRef>();
    impl->setData(Value(component(files.putAnimation("sit2", 6), "MALE_ANIMATION")));
    product->setProductImpl(impl);
    auto item = std::make_shared<LineItem>();
    item->setProduct(product);

    struct Case {
        // A case gives either a line item with an empty archive or a null item with an archive
        // URL, which sends the loader down one path or the other.
        std::shared_ptr<LineItem> item;
        std::string archive;
        int keys;
    } cases[] = {
        {item, "", 6},
        {nullptr, repository.publicUrlOf(files.putAnimationArchive("dance7", 7)), 7},
        {nullptr, repository.publicUrlOf(files.putPetArchive("aniPet_dog")), 21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        auto loader = std::make_shared<AnimationLoader>(config, 1);
        bool ended = false;
        auto done = loader->addEventListener(Text("complete"), [&](platform::Event&) { ended = true; });
        auto failed = loader->addEventListener(Text(AnimationLoader::LOAD_FAILED), [&](platform::Event&) {
            ADD_FAILURE() << loader->failureReason();
            ended = true;
        });
        loader->load(Text("sit"), Text(), c.item, Text(c.archive));
        ASSERT_TRUE(settle([&] { return ended; }));
        ASSERT_NE(loader->dae(), nullptr);
        // The key counts differ between the cases (6, 7 and 21), so a timeline from the wrong
        // source would show here.
        EXPECT_EQ(loader->dae()->totalFrames(), c.keys);
    }
}

}  // namespace
}  // namespace kalvo
