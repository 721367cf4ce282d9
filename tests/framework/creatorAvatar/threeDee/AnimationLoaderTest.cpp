// Animation loading: the first source given wins (test archive, the product's animation
// resource, an archive path, the built-in archive), a missing or malformed download falls back to
// the built-in archive with its reason, and built models are kept for the runtime under the
// sex and the product, the path or the action, never the test path; a kept model completes
// inside `load`.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/or/ResourceRefImpl.h"
#include "domain/catalogue/Appearance.gen.h"
#include "domain/catalogue/AvatarConfigImpl.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "framework/creatorAvatar/threeDee/AnimationLoader.h"
#include "platform/loop/EventLoop.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Runtime.h"
#include "support/AvatarFigureWriter.h"
#include "support/LoadingReference.h"
#include "support/client/LogTestSupport.h"
#include "support/world/FileServer.h"

namespace kalvo {
namespace {

using testing::NodeNaming;

// The SKU that `item` uses by default. The expected keys and log texts below spell it out, as in
// "FEMALE_ANIM_WALK_1", so they must change along with it.
constexpr const char* kSku = "ANIM_WALK_1";

// Built from the iterator range rather than a C string, so zero bytes inside an archive don't cut
// it short.
std::string bytes(const std::vector<uint8_t>& b) {
    return std::string(b.begin(), b.end());
}

using testing::LoadingRef;

// Key counts tell the sources apart: test archive 2, product resource 3, archive path 5 and the
// built-in "walk" archive 4.
class AnimationLoaderTest : public ::testing::Test {
protected:
    // The three product files hold the same three-key document and differ just in their container,
    // so a different outcome between them comes from the container. "/gone.ch" and "/gone.zip" are
    // never added here: the cases that name them rely on the download failing.
    AnimationLoaderTest() {
        server_.start();
        server_.addFile("/test.zip", bytes(testing::animationArchive(testing::writeAnimationFile(2))));
        server_.addFile("/special.zip", bytes(testing::animationArchive(testing::writeAnimationFile(5))));
        server_.addFile("/product.ch",
                        testing::meshResource(testing::writeAnimationFile(3), testing::MeshContainer::Compressed));
        server_.addFile("/product.zip",
                        testing::meshResource(testing::writeAnimationFile(3), testing::MeshContainer::Zip));
        server_.addFile("/product.text",
                        testing::meshResource(testing::writeAnimationFile(3), testing::MeshContainer::Text));
        server_.addFile("/notzip.zip", "no archive at all");
        // The archive itself is well formed, but the document in it breaks off with its tags still
        // open, so the failure comes after unpacking, unlike "/notzip.zip".
        server_.addFile("/empty.zip", bytes(testing::animationArchive("<COLLADA><library_geometries>")));
    }

    // An empty path stays empty instead of becoming the server's bare address, because an empty
    // text stands for a source that isn't given.
    std::string url(const std::string& path) const { return path.empty() ? std::string() : server_.url(path); }

    static std::shared_ptr<IRenderConfig> config(const char* sex) {
        auto c = std::make_shared<AvatarConfigImpl>();
        c->setSex(std::make_shared<AvatarSex>(Text(sex)));
        return c;
    }

    // An animation item whose mesh has the resource at path under meshKey (none without a path).
    std::shared_ptr<LineItem> item(const std::string& path, const std::string& meshKey = "FEMALE_ANIMATION",
                                   const char* sku = kSku, std::shared_ptr<ObjectRef> impl = nullptr) {
        // One mesh record per resource and key, as the catalogue keeps one per mesh.
        auto& mesh = meshes_[path + " " + meshKey];
        // The map's operator[] has just inserted a null pointer for a new path and key, and `mesh`
        // refers to that entry, so filling it here also stores it. Later calls with the same pair
        // get the same object, which the shared download test depends on.
        if (!mesh) {
            mesh = std::make_shared<AvatarMesh>();
            mesh->setId(Text("mesh-" + path));
            auto resources = std::make_shared<Object>();
            if (!path.empty()) {
                auto file = std::make_shared<ResourceRefImpl>(Text(url(path)));
                file->setPublicUrl(Text(url(path)));
                resources->set(Text(meshKey), Value(file));
            }
            mesh->setMeshResources(resources);
        }
        auto meshRef = std::make_shared<ObjectRef>();
        meshRef->setData(Value(mesh));
        auto component = std::make_shared<AvatarComponent>();
        component->setMesh(meshRef);
        if (!impl) impl = std::make_shared<ObjectRef>();
        // A LoadingRef is left without data so that the product stays pending. The test later
        // delivers the component itself, taking it from `lastComponent_`.
        if (!dynamic_cast<LoadingRef*>(impl.get())) impl->setData(Value(component));
        lastComponent_ = component;
        auto product = std::make_shared<Product>();
        product->setSku(Text(sku));
        product->setProductImpl(impl);
        auto lineItem = std::make_shared<LineItem>();
        lineItem->setProduct(product);
        return lineItem;
    }

    // What a loader sent; kept apart from the loader so listeners can point at it.
    struct Seen {
        bool completed = false, failed = false;
    };
    struct Outcome {
        // Held by pointer so that copies of an Outcome and the listeners all see the same flags,
        // even after `start` has returned its result by value.
        std::shared_ptr<Seen> seen = std::make_shared<Seen>();
        bool beforeReturn = false;  // the loader was done when `load` returned
        AnimationLoaderPtr loader;
        bool completed() const { return seen->completed; }
        bool failed() const { return seen->failed; }
    };

    // Starts a load and returns without running the event loop. Both listeners are added before
    // `load` is called, since a kept model sends its event during that call and a later listener
    // would miss it.
    Outcome start(const std::shared_ptr<IRenderConfig>& cfg, const std::string& test,
                  const std::shared_ptr<LineItem>& lineItem, const std::string& archive, bool builtin,
                  const char* name = "walk") {
        Outcome o;
        o.loader = std::make_shared<AnimationLoader>(cfg, 3);
        auto seen = o.seen;
        subs_.push_back(
            o.loader->addEventListener(Text("complete"), [seen](platform::Event&) { seen->completed = true; }));
        subs_.push_back(o.loader->addEventListener(Text(AnimationLoader::LOAD_FAILED),
                                                   [seen](platform::Event&) { seen->failed = true; }));
        const bool female = cfg->sex()->val() == "FEMALE";
        // The built-in archive is the "walk" one of the configured sex whatever `name` says, so a
        // model with 4 keys shows that it was used. A default EmbeddedArchive stands for having
        // none.
        o.loader->load(Text(name), test.empty() ? Text() : Text(url(test)), lineItem,
                       archive.empty() ? Text() : Text(url(archive)),
                       builtin ? builtinAnimation(female, "walk") : EmbeddedArchive{});
        // Nothing has run the loop yet, so a flag that is set here was set inside `load` itself.
        o.beforeReturn = seen->completed || seen->failed;
        return o;
    }
    // Like `start`, but runs the loop until either event arrives or the limit of 5000 is reached.
    // Running out of time isn't reported, so callers check `completed()` themselves. Passing false
    // for `wait` leaves the loop alone, for tests that hold the download back or expect the model
    // at once.
    Outcome load(const std::shared_ptr<IRenderConfig>& cfg, const std::string& test,
                 const std::shared_ptr<LineItem>& lineItem, const std::string& archive, bool builtin,
                 bool wait = true) {
        Outcome o = start(cfg, test, lineItem, archive, builtin);
        auto seen = o.seen;
        if (wait) loop().runUntil([seen] { return seen->completed || seen->failed; }, int64_t{5000});
        return o;
    }

    platform::EventLoop& loop() { return platform::EventLoop::of(runtime_); }

    // The server outlives the runtime, whose client closes its connections first.
    testing::FileServer server_;
    Runtime runtime_;
    // Members are destroyed in reverse order, so the subscriptions declared here go while the
    // runtime still exists.
    std::vector<Subscription> subs_;
    // Overwritten by each call of `item`, so it is the component of the latest line item only.
    std::shared_ptr<AvatarComponent> lastComponent_;
    std::map<std::string, std::shared_ptr<AvatarMesh>> meshes_;
};

// The number of keys in the model tells which source was used, while the cache key follows the
// source that was asked for. With "/product.zip" the model has the built-in archive's 4 keys but
// is kept under "FEMALE_ANIM_WALK_1". Each case then checks the events, the model, the cache and
// the log lines against its row.
TEST_F(AnimationLoaderTest, TheFirstSourceGivenWinsAndFailedDownloadsFallBackWithTheirReason) {
    struct Case {
        const char* name;
        const char* sex;
        const char* test;
        const char* itemPath;  // null: no line item
        const char* itemKey;
        const char* archive;
        bool builtin;
        int keys;              // 0: no model
        const char* cacheKey;  // "@path" for the archive path's address
        const char* warning;   // the WARN reason, "" for none; "@path" stands for the address
        const char* error;
        bool isTest;
    };
    const Case cases[] = {
        {"the test archive before everything", "FEMALE", "/test.zip", "/product.ch", "FEMALE_ANIMATION", "/special.zip",
         true, 2, "FEMALE_ANIM_WALK_1", "", "", true},
        {"the product before an archive path", "FEMALE", "", "/product.ch", "FEMALE_ANIMATION", "/special.zip", true, 3,
         "FEMALE_ANIM_WALK_1", "", "", false},
        {"the archive path before the built-in one", "MALE", "", nullptr, "", "/special.zip", true, 5, "@/special.zip",
         "", "", false},
        {"the built-in archive", "MALE", "", nullptr, "", "", true, 4, "MALE_walk", "", "", false},
        {"a ZIP product resource is misconfigured", "FEMALE", "", "/product.zip", "FEMALE_ANIMATION", "", true, 4,
         "FEMALE_ANIM_WALK_1", "lineItem animation is misconfigured at item ANIM_WALK_1", "", false},
        {"a text product resource is misconfigured", "MALE", "", "/product.text", "MALE_ANIMATION", "", true, 4,
         "MALE_ANIM_WALK_1", "lineItem animation is misconfigured at item ANIM_WALK_1", "", false},
        {"a mesh without the sex's key", "FEMALE", "", "/product.ch", "MALE_ANIMATION", "", true, 4,
         "FEMALE_ANIM_WALK_1", "DAE is missing mesh key: FEMALE_ANIMATION at item: ANIM_WALK_1", "", false},
        {"a product resource that cannot be fetched", "FEMALE", "", "/gone.ch", "FEMALE_ANIMATION", "", true, 4,
         "FEMALE_ANIM_WALK_1", "lineItem animation is missing at item ANIM_WALK_1", "", false},
        {"an archive path that cannot be fetched", "MALE", "", nullptr, "", "/gone.zip", true, 4, "@/gone.zip",
         "external animation is missing at: @/gone.zip", "", false},
        {"an archive path that is no archive", "MALE", "", nullptr, "", "/notzip.zip", true, 4, "@/notzip.zip",
         "external animation is malformed at: @/notzip.zip (no ZIP archive)", "", false},
        {"a test archive without a document", "MALE", "/empty.zip", nullptr, "", "", true, 4, "MALE_walk", "!", "",
         true},
        {"a missing download without a built-in archive", "MALE", "/gone.zip", nullptr, "", "", false, 0, "",
         "external animation is missing at: @/gone.zip",
         "Missing internal animation class at fallback to internal animations due to 'external animation is missing "
         "at: @/gone.zip'",
         true},
        {"no source", "MALE", "", nullptr, "", "", false, 0, "", "",
         "Could not load an animation, due to missing arguments!", false},
    };
    // Replaces each "@path" with the server's address for that path, which isn't known when the
    // table is written. A path ends at a space, a closing bracket, a quote or the end of the text:
    // "@/gone.zip'" gives "/gone.zip" and keeps the quote. The search restarts from the front each
    // time, so it ends only because the address has no "@" of its own.
    auto expand = [&](std::string text) {
        for (std::size_t at; (at = text.find('@')) != std::string::npos;) {
            const std::size_t end = text.find_first_of(" )'", at);
            const std::string path = text.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
            text.replace(at, path.size() + 1, url(path));
        }
        return text;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime runtime;  // a cache of its own
        auto target = std::make_shared<testing::RecordingTarget>();
        // A new target for each case, so the lines checked below can't include those of an earlier
        // one.
        Log::instance().addTarget(target);
        const auto lineItem = c.itemPath ? item(c.itemPath, c.itemKey) : nullptr;
        // Uses `start` and not `load`, because `load` would run the loop of the fixture's runtime,
        // while this case waits on the loop of its local one.
        const Outcome o = start(config(c.sex), c.test, lineItem, c.archive, c.builtin);
        auto seen = o.seen;
        ASSERT_TRUE(
            platform::EventLoop::of(runtime).runUntil([&] { return seen->completed || seen->failed; }, int64_t{5000}));
        EXPECT_EQ(o.completed(), c.keys > 0);
        EXPECT_EQ(o.failed(), c.keys == 0) << "a load without a model says so";
        EXPECT_EQ(o.loader->isTestAnimation(), c.isTest);
        EXPECT_EQ(o.loader->changeId(), 3u);
        EXPECT_EQ(o.loader->animationName(), "walk");
        if (c.keys) {
            ASSERT_NE(o.loader->dae(), nullptr);
            EXPECT_EQ(o.loader->dae()->totalFrames(), c.keys);
        }
        const std::string key = expand(c.cacheKey);
        EXPECT_EQ(o.loader->key(), key);
        const auto& cache = AnimationLoader::DAE_CACHE();
        // Exactly one entry is expected when there is a model, so a fallback must not also store
        // it under a second key. Without a model the cache stays empty.
        if (!key.empty() && c.keys) {
            ASSERT_EQ(cache.size(), 1u);
            EXPECT_EQ(cache.begin()->first, key);
            EXPECT_EQ(cache.begin()->second, o.loader->dae());
        } else {
            EXPECT_TRUE(cache.empty());
        }
        for (const auto& [k, model] : cache) EXPECT_EQ(k.find("test.zip"), std::string::npos) << "never the test path";
        std::vector<std::string> warnings, errors;
        const std::string prefix = " com.kalvo.module.avatarCreator.threeDee.AnimationLoader ";
        for (const auto& line : target->lines) {
            // rfind with position 0 matches only at the start of the line. The 4 and 5 are the
            // lengths of "WARN" and "ERROR", so what remains is the bare message.
            if (line.rfind("WARN" + prefix, 0) == 0) warnings.push_back(line.substr(4 + prefix.size()));
            if (line.rfind("ERROR" + prefix, 0) == 0) errors.push_back(line.substr(5 + prefix.size()));
        }
        // "!" marks the case whose reason ends in text the table doesn't fix, so only the
        // beginning of its single warning is compared.
        if (std::string(c.warning) == "!") {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_EQ(
                warnings[0].rfind("fallback to internal animations due to external animation is malformed at: ", 0), 0u)
                << warnings[0];
        } else if (*c.warning) {
            EXPECT_EQ(warnings,
                      std::vector<std::string>{"fallback to internal animations due to " + expand(c.warning)});
        } else {
            EXPECT_TRUE(warnings.empty()) << warnings.front();
        }
        // Compares the whole list, so an unexpected extra error fails the case just as a missing
        // one does.
        EXPECT_EQ(errors, *c.error ? std::vector<std::string>{expand(c.error)} : std::vector<std::string>{});
        o.loader->dispose();
    }
}

// The second load never gets to run the loop, so its model can only come from what the first one
// kept. Both the identical pointer and the single request confirm that nothing was fetched or
// built again.
TEST_F(AnimationLoaderTest, ASecondLoadOfTheSameProductAnimationTakesTheKeptModelInsideLoad) {
    const auto first = load(config("FEMALE"), "", item("/product.ch"), "", true);
    ASSERT_TRUE(first.completed());
    EXPECT_FALSE(first.beforeReturn) << "a download completes in a later turn";
    const auto second = load(config("FEMALE"), "", item("/product.ch"), "", true, false);
    EXPECT_TRUE(second.beforeReturn);
    EXPECT_EQ(second.loader->dae(), first.loader->dae());
    EXPECT_EQ(server_.requestCount("/product.ch"), 1);
    // The other sex is another key.
    const auto male = load(config("MALE"), "", item("/product.ch", "MALE_ANIMATION"), "", true);
    EXPECT_NE(male.loader->dae(), first.loader->dae());
    EXPECT_EQ(male.loader->key(), "MALE_ANIM_WALK_1");
}

// The fallback is remembered too. The built-in model with its 4 keys is stored under the product's
// key, so the second load finds it there and doesn't fetch the unusable file again.
TEST_F(AnimationLoaderTest, AMisconfiguredProductKeepsTheBuiltInModelUnderTheProductsKey) {
    const auto first = load(config("FEMALE"), "", item("/product.zip"), "", true);
    ASSERT_TRUE(first.completed());
    EXPECT_EQ(first.loader->dae()->totalFrames(), 4);
    const auto again = load(config("FEMALE"), "", item("/product.zip"), "", true, false);
    EXPECT_TRUE(again.beforeReturn);
    EXPECT_EQ(again.loader->dae(), first.loader->dae());
    EXPECT_EQ(server_.requestCount("/product.zip"), 1);
}

// The test model goes under "MALE_ANIM_WALK_1", the key the product itself would use. The next
// load therefore gets 2 frames instead of the product's 3, and the product file is never
// requested. Whether an animation counts as a test one belongs to the load and not to the model,
// so the second loader answers false.
TEST_F(AnimationLoaderTest, ATestArchiveIsKeptUnderTheLineItemsKeyAndServesTheNextLoad) {
    const auto test = load(config("MALE"), "/test.zip", item("/product.ch", "MALE_ANIMATION"), "", true);
    ASSERT_TRUE(test.completed());
    EXPECT_TRUE(test.loader->isTestAnimation());
    const auto next = load(config("MALE"), "", item("/product.ch", "MALE_ANIMATION"), "", true, false);
    EXPECT_TRUE(next.beforeReturn);
    EXPECT_FALSE(next.loader->isTestAnimation());
    EXPECT_EQ(next.loader->dae(), test.loader->dae());
    EXPECT_EQ(next.loader->dae()->totalFrames(), 2);
    EXPECT_EQ(server_.requestCount("/product.ch"), 0);
}

TEST_F(AnimationLoaderTest, APetArchiveIsKeptUnderItsPath) {
    server_.addFile("/petComponents/aniPet_cat.zip", bytes(testing::petArchive()));
    auto loader = std::make_shared<AnimationLoader>(config("UNI"), 1);
    bool completed = false;
    auto sub = loader->addEventListener(Text("complete"), [&](platform::Event&) { completed = true; });
    const Text path(url("/petComponents/aniPet_cat.zip"));
    // No built-in archive is passed, so there is nothing to fall back to, and a model must come
    // from the path. The key is the full address, with neither sex nor name added.
    loader->load(Text("petComplete"), Text(), nullptr, path);
    ASSERT_TRUE(loop().runUntil([&] { return completed; }, int64_t{5000}));
    EXPECT_EQ(loader->dae()->totalFrames(), 21);
    ASSERT_EQ(AnimationLoader::DAE_CACHE().count(path.str()), 1u);
    EXPECT_EQ(AnimationLoader::DAE_CACHE().at(path.str()), loader->dae());
}

// The two SKUs give two cache keys, so the single request can't be explained by a kept model: the
// loads share it through the one mesh that `item` returns for both.
TEST_F(AnimationLoaderTest, LoadsOfOneMeshAndSexShareOneDownload) {
    server_.hold("/product.ch");
    auto a = load(config("FEMALE"), "", item("/product.ch", "FEMALE_ANIMATION", "SKU_A"), "", true, false);
    auto b = load(config("FEMALE"), "", item("/product.ch", "FEMALE_ANIMATION", "SKU_B"), "", true, false);
    // The answer is held back until the request has reached the server, so both loads are under
    // way before any data arrives.
    ASSERT_TRUE(loop().runUntil([&] { return server_.waitingCount("/product.ch") == 1; }, int64_t{5000}));
    server_.release("/product.ch");
    ASSERT_TRUE(loop().runUntil([&] { return a.completed() && b.completed(); }, int64_t{5000}));
    EXPECT_EQ(server_.requestCount("/product.ch"), 1);
    EXPECT_EQ(a.loader->dae()->totalFrames(), 3);
    EXPECT_EQ(b.loader->dae()->totalFrames(), 3);
    // Once it holds its data, a later load of another product on the same mesh reads it at once.
    auto c = load(config("FEMALE"), "", item("/product.ch", "FEMALE_ANIMATION", "SKU_C"), "", true, false);
    // "FEMALE_SKU_C" has no kept model yet, so completing inside `load` shows that the mesh's data
    // was already there.
    EXPECT_TRUE(c.beforeReturn);
    EXPECT_EQ(c.loader->key(), "FEMALE_SKU_C");
}

TEST_F(AnimationLoaderTest, APendingProductIsAskedAgainWhenItArrives) {
    auto pending = std::make_shared<LoadingRef>();
    auto lineItem = item("/product.ch", "FEMALE_ANIMATION", kSku, pending);
    auto o = load(config("FEMALE"), "", lineItem, "", true, false);
    // The condition is never true, so this just gives the loop some time in which a premature
    // event or request would show up.
    loop().runUntil([] { return false; }, int64_t{50});
    EXPECT_FALSE(o.completed() || o.failed());
    EXPECT_EQ(server_.requestCount("/product.ch"), 0);
    // Delivering the component lets the waiting loader carry on by itself; `load` isn't called a
    // second time.
    pending->deliver(Value(lastComponent_));
    ASSERT_TRUE(loop().runUntil([&] { return o.completed(); }, int64_t{5000}));
    EXPECT_EQ(o.loader->dae()->totalFrames(), 3);
}

// A built-in archive that cannot be read ends the load with the failure, directly or after a
// fallback, and keeps nothing.
TEST_F(AnimationLoaderTest, ABrokenBuiltInArchiveEndsTheLoadWithoutAModel) {
    // Declared outside the loop, so the bytes outlive both loaders that are given them.
    const std::vector<uint8_t> junk = {'P', 'K', 3, 4, 0, 0};
    // With the empty path the built-in archive is the first source. With "/gone.zip" it is reached
    // only after the download has failed, and both ways must end in the same failure.
    for (const char* archive : {"", "/gone.zip"}) {
        SCOPED_TRACE(archive);
        auto loader = std::make_shared<AnimationLoader>(config("MALE"), 2);
        bool failed = false, completed = false;
        auto f = loader->addEventListener(Text(AnimationLoader::LOAD_FAILED), [&](platform::Event&) { failed = true; });
        auto c = loader->addEventListener(Text("complete"), [&](platform::Event&) { completed = true; });
        loader->load(Text("sit"), Text(), nullptr, *archive ? Text(url(archive)) : Text(), EmbeddedArchive(junk));
        // Waits for either event, so a wrong completion fails the checks below at once instead of
        // running into the time limit.
        ASSERT_TRUE(loop().runUntil([&] { return failed || completed; }, int64_t{5000}));
        EXPECT_TRUE(failed);
        EXPECT_EQ(loader->dae(), nullptr);
        // Searches within the reason instead of comparing all of it, so other text around this
        // part is accepted.
        EXPECT_NE(loader->failureReason().find("the built-in animation archive cannot be read"), std::string::npos)
            << loader->failureReason();
    }
    EXPECT_TRUE(AnimationLoader::DAE_CACHE().empty());
}

TEST_F(AnimationLoaderTest, ADisposedLoaderSendsNothing) {
    server_.hold("/special.zip");
    auto o = load(config("MALE"), "", nullptr, "/special.zip", true, false);
    // Waits until the request is at the server, so that `dispose` falls in the middle of the
    // download and not before it.
    ASSERT_TRUE(loop().runUntil([&] { return server_.waitingCount("/special.zip") == 1; }, int64_t{5000}));
    o.loader->dispose();
    EXPECT_EQ(o.loader->dae(), nullptr);
    EXPECT_EQ(o.loader->renderConfig(), nullptr);
    server_.release("/special.zip");
    // Gives the released answer time to arrive. Only then do the missing events and the empty
    // cache show that a late download is ignored.
    loop().runUntil([] { return false; }, int64_t{100});
    EXPECT_FALSE(o.completed() || o.failed());
    EXPECT_TRUE(AnimationLoader::DAE_CACHE().empty());
}

}  // namespace
}  // namespace kalvo
