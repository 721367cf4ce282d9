// The animation merger: eight action files appended into one timeline in merge order with the
// table's rows rewritten, animation items and their order, a change that supersedes a running
// merge, complete files (pets and older dances) that reset the table, an animation laid over
// the timeline and taken off again, the analysis of test animations, and the loads that end
// without a timeline.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/mapping/Mapping.h"
#include "core/or/ResourceRefImpl.h"
#include "domain/catalogue/AvatarComponentImpl.h"
#include "domain/catalogue/AvatarConfigImpl.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/PetConfigImpl.h"
#include "domain/catalogue/ProductImpl.h"
#include "domain/content/References.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "framework/creatorAvatar/threeDee/AnimationChanger.h"
#include "framework/creatorAvatar/threeDee/KalvoDAEChannel.h"
#include "platform/amf/Zlib.h"
#include "platform/loop/EventLoop.h"
#include "platform/threed/ColladaDocument.h"
#include "platform/threed/Model.h"
#include "runtime/events/KalvoVMEvent.h"
#include "support/ZipWriter.h"
#include "support/client/CoreTest.h"
#include "support/world/FileServer.h"

namespace kalvo {
namespace {

using platform::threed::ColladaDocument;
using platform::threed::Model;

// One animated joint of a file: its key times, and the x translation of its first key (each
// further key adds 1), so every output says which file and key it came from.
struct Joint {
    std::string name;
    std::vector<double> times;
    double mark = 0;
};

std::string numbers(const std::vector<double>& values) {
    std::string out;
    for (double v : values) {
        std::ostringstream s;
        s << v;
        out += (out.empty() ? "" : " ") + s.str();
    }
    return out;
}

// An animation file: one animation per joint, its channel driving "<joint>-node/matrix"
// through the sampler "<joint>-sampler"; kalvo holds the attributes of the table element (no
// element when empty).
std::string animationFile(const std::vector<Joint>& joints, const std::string& kalvo, bool channels = true) {
    std::string xml =
        R"(<?xml version="1.0"?><COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">)";
    if (!kalvo.empty()) xml += "<kalvo " + kalvo + "/>";
    xml += "<library_animations>";
    for (const auto& j : joints) {
        std::vector<double> matrices;
        std::string interpolations;
        for (std::size_t k = 0; k < j.times.size(); ++k) {
            const std::vector<double> m{1, 0, 0, j.mark + double(k), 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
            matrices.insert(matrices.end(), m.begin(), m.end());
            interpolations += k == 0 ? "LINEAR" : " LINEAR";
        }
        const std::string n = std::to_string(j.times.size());
        xml += "<animation id=\"" + j.name + "-anim\">";
        xml += "<source id=\"" + j.name + "-t\"><float_array count=\"" + n + "\">" + numbers(j.times) +
               "</float_array><technique_common><accessor count=\"" + n +
               "\" stride=\"1\"/></technique_common></source>";
        xml += "<source id=\"" + j.name + "-m\"><float_array count=\"" + std::to_string(matrices.size()) + "\">" +
               numbers(matrices) + "</float_array><technique_common><accessor count=\"" + n +
               "\" stride=\"16\"/></technique_common></source>";
        xml += "<source id=\"" + j.name + "-i\"><Name_array count=\"" + n + "\">" + interpolations +
               "</Name_array><technique_common><accessor count=\"" + n +
               "\" stride=\"1\"/></technique_common></source>";
        xml += "<sampler id=\"" + j.name + "-sampler\"><input semantic=\"INPUT\" source=\"#" + j.name +
               "-t\"/><input semantic=\"OUTPUT\" source=\"#" + j.name +
               "-m\"/><input semantic=\"INTERPOLATION\" source=\"#" + j.name + "-i\"/></sampler>";
        if (channels) xml += "<channel source=\"#" + j.name + "-sampler\" target=\"" + j.name + "-node/matrix\"/>";
        xml += "</animation>";
    }
    return xml + "</library_animations></COLLADA>";
}

std::vector<double> keys(int n) {
    std::vector<double> out;
    for (int k = 0; k < n; ++k) out.push_back(k);
    return out;
}

std::string table(int totalframes, int startframe = 0, int compression = 70) {
    return "startframe=\"" + std::to_string(startframe) + "\" totalframes=\"" + std::to_string(totalframes) +
           "\" compression=\"" + std::to_string(compression) + "\"";
}

// The x translation of a key's output.
double xOf(const std::vector<double>& output) {
    return output.size() == 16 ? output[3] : -1;
}

std::vector<double> xs(const KalvoDAEChannel& channel) {
    std::vector<double> out;
    for (const auto& v : channel.output) out.push_back(xOf(v));
    return out;
}

class ErrorRecorder : public ControllerMediator, public IErrorManager::Unbuilt {
public:
    explicit ErrorRecorder(std::vector<std::string>& shown) : shown_(shown) {}
    Text getMediatorName() const override { return Text("ErrorManagerMediator"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IErrorManager::desc}; }
    void initialize() override {}
    void dispose() override {}
    void showErrorText(int32_t level, Text text, Text title, bool, Text, Text, std::shared_ptr<Function>) override {
        shown_.push_back(std::to_string(level) + "|" + title.str() + "|" + text.str());
    }

private:
    std::vector<std::string>& shown_;
};

class AnimationChangerTest : public testing::CoreTest {
protected:
    AnimationChangerTest() {
        server_.start();
        Mapping::getInstance().resourceBasePath = server_.url("/res/");
        facade->createContext(contexts::ErrorManager, Text(), {}, {std::make_shared<ErrorRecorder>(shown_)});
        // Built-in files of one key each, a joint of their own, marked by their place in the
        // merge order.
        const char* actions[] = {"still", "walk", "sit", "lie", "dance", "idle1", "idle2", "wave"};
        for (int i = 0; i < 8; ++i) builtin(actions[i], animationFile({{"hip", {0}, 100.0 * (i + 1)}}, table(1)));
        changer_ = std::make_shared<AnimationChanger>(table_);
        changer_->setBuiltinArchives([this](bool female, std::string_view action) -> EmbeddedArchive {
            const auto it = builtins_.find((female ? "female " : "male ") + std::string(action));
            return it == builtins_.end() ? EmbeddedArchive() : EmbeddedArchive(it->second);
        });
        for (const char* type : {AnimationChanger::HAS_LOADED_CHANGED, AnimationChanger::INVALIDATE_ALL_ANIMATIONS,
                                 AnimationChanger::RESET_ANIMATIONS_XML, AnimationChanger::ANIMATION_LOAD_FAILED}) {
            subs_.push_back(changer_->addEventListener(Text(type), [this](platform::Event& e) {
                std::string line = e.type().str();
                if (auto* data = dynamic_cast<KalvoVMDataEvent*>(&e)) line += " " + data->data.asText().str();
                events_.push_back(line);
            }));
        }
    }
    ~AnimationChangerTest() override {
        changer_->dispose();
        subs_.clear();
    }

    // A built-in archive for both sexes.
    void builtin(const std::string& action, const std::string& file) {
        for (const char* sex : {"female ", "male "})
            builtins_[sex + action] = testing::makeZip({{action + ".dae", file}});
    }
    void serveZip(const std::string& path, const std::string& file) {
        const auto zip = testing::makeZip({{"a.dae", file}});
        server_.addFile(path, std::string(zip.begin(), zip.end()));
    }
    void serveCompressed(const std::string& path, const std::string& file) {
        const auto z = zlibDeflate(std::vector<uint8_t>(file.begin(), file.end()));
        server_.addFile(path, "CH" + std::string(z.begin(), z.end()));
    }

    std::shared_ptr<AvatarConfigImpl> avatar(const char* sex = "FEMALE") {
        auto config = std::make_shared<AvatarConfigImpl>();
        config->setSex(std::make_shared<AvatarSex>(Text(sex)));
        config->setAnimation(std::make_shared<ArrayCollection>());
        return config;
    }
    // An owned animation whose mesh serves the action, its file served (for both sexes) at path.
    std::shared_ptr<LineItem> animationItem(const std::string& sku, const char* action, const std::string& path,
                                            bool oldDance = false) {
        auto mesh = std::make_shared<AvatarMesh>();
        mesh->setId(Text("mesh-" + sku));
        mesh->setUseAction(std::make_shared<AvatarAction>(Text(action)));
        auto resources = std::make_shared<Object>();
        for (const char* key : {"FEMALE_ANIMATION", "MALE_ANIMATION"}) {
            auto file = std::make_shared<ResourceRefImpl>(Text(server_.url(path)));
            file->setPublicUrl(Text(server_.url(path)));
            resources->set(Text(key), Value(file));
        }
        mesh->setMeshResources(resources);
        auto meshRef = std::make_shared<ObjectRef>();
        meshRef->setUri(Text("object:/Catalog/" + sku));
        meshRef->setData(Value(mesh));
        auto component = std::make_shared<AvatarComponentImpl>();
        component->setMigratedType(
            std::make_shared<AvatarComponentType>(Text(oldDance ? "AVATAR_DANCE" : "AVATAR_ANIMATION")));
        component->setMigratedMesh(meshRef);
        auto impl = std::make_shared<ObjectRef>();
        impl->setData(Value(std::static_pointer_cast<Object>(component)));
        auto product = std::make_shared<ProductImpl>();
        product->setSku(Text(sku));
        product->setType2(std::make_shared<ProductType2>(Text("AVATAR_ANIMATION")));
        product->setProductImpl(impl);
        auto item = std::make_shared<LineItem>();
        item->setProduct(product);
        return item;
    }

    bool settle(const std::function<bool()>& done) { return EventLoop::of(runtime).runUntil(done, int64_t{5000}); }
    bool loaded() {
        return settle([&] { return changer_->hasLoaded() || !failures().empty(); }) && changer_->hasLoaded();
    }
    std::vector<std::string> failures() const {
        std::vector<std::string> out;
        for (const auto& e : events_)
            if (e.rfind(AnimationChanger::ANIMATION_LOAD_FAILED, 0) == 0) out.push_back(e);
        return out;
    }
    KalvoDAEChannelPtr channel(const std::string& target) const {
        for (const auto& c : changer_->animationChannels())
            if (c->target.str() == target) return c;
        return nullptr;
    }
    int startOf(const char* row) const { return table_->row(row).startframe(); }

    testing::FileServer server_;
    std::map<std::string, std::vector<uint8_t>> builtins_;
    std::shared_ptr<AnimationTable> table_ = AnimationTable::avatarTable();
    std::shared_ptr<AnimationChanger> changer_;
    std::vector<std::string> events_;
    std::vector<std::string> shown_;
    std::vector<Subscription> subs_;
};

// Files of 1, 4 and 2 keys for still, walk and sit: the rows pose their frames one after the
// other, the shared joint's keys run on at one per second and one closing key ends it. The other
// five files drive a joint the first three lack: it joins the timeline with its own key times,
// later files follow its last whole second.
TEST_F(AnimationChangerTest, TheEightFilesAppendInMergeOrderAndTheRowsNameTheirFrames) {
    builtin("still", animationFile({{"spine", {0}, 10}}, table(1)));
    builtin("walk", animationFile({{"spine", keys(4), 20}}, table(4, 0, 25)));
    builtin("sit", animationFile({{"spine", {0, 1}, 30}}, table(2)));
    builtin("lie", animationFile({{"arm", {0}, 40}}, table(1)));
    builtin("dance", animationFile({{"arm", {0}, 50}}, table(1)));
    // A fraction of a second is cut off before the next file follows.
    builtin("idle1", animationFile({{"arm", {0.75}, 60}}, table(1)));
    builtin("idle2", animationFile({{"arm", {0}, 70}}, table(1)));
    builtin("wave", animationFile({{"arm", {0}, 80}}, table(1, 2)));
    changer_->setRenderConfig(avatar());
    ASSERT_TRUE(loaded()) << ::testing::PrintToString(events_);
    EXPECT_EQ(events_, (std::vector<std::string>{"invalidateAllAnimations", "hasLoadedChanged"}));

    const auto spine = channel("spine-node/matrix");
    ASSERT_NE(spine, nullptr);
    EXPECT_EQ(spine->input, (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(xs(*spine), (std::vector<double>{10, 20, 21, 22, 23, 30, 31, 31})) << "the closing key repeats the last";
    EXPECT_EQ(spine->interpolations.size(), 8u);
    const auto arm = channel("arm-node/matrix");
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->input, (std::vector<double>{0, 1, 2.75, 3, 4, 5}));
    EXPECT_EQ(xs(*arm), (std::vector<double>{40, 50, 60, 70, 80, 80}));

    // K is the largest key count of the timeline before the file (0, 1, 5, then 7: the second
    // joint's files lie beside the first joint's keys), plus the file's own start frame.
    const std::map<std::string, int> starts{{"still", 0}, {"walk", 1},  {"sit", 5},   {"lie", 7},
                                            {"dance", 7}, {"idle1", 7}, {"idle2", 7}, {"wave", 9}};
    for (const auto& [row, start] : starts) EXPECT_EQ(startOf(row.c_str()), start) << row;
    EXPECT_EQ(table_->row("walk").totalframes(), 4);
    EXPECT_EQ(table_->row("walk").compression(), 25);
    EXPECT_EQ(table_->row("sit").totalframes(), 2);
    for (const char* preview : {"preview_100", "preview_150", "preview_300"}) EXPECT_EQ(startOf(preview), 0);
    EXPECT_TRUE(table_->row("walk").isMovement()) << "what the file does not give stays";
}

// The preview rows follow the still row wherever it lies.
TEST_F(AnimationChangerTest, ThePictureRowsPoseTheFrameOfStill) {
    builtin("still", animationFile({{"hip", {0, 1, 2}, 10}}, table(1, 2)));
    changer_->setRenderConfig(avatar("MALE"));
    ASSERT_TRUE(loaded());
    EXPECT_EQ(startOf("still"), 2);
    for (const char* preview : {"preview_100", "preview_150", "preview_300"}) EXPECT_EQ(startOf(preview), 2);
    EXPECT_EQ(startOf("walk"), 3);
}

// The n-th animation item for an action supplies its file; a second IDLE1 item is the second
// idle animation, and without it idle2 comes from the built-in archive.
TEST_F(AnimationChangerTest, AnimationItemsSupplyTheirActionsInListOrder) {
    serveCompressed("/a/idleA", animationFile({{"hip", {0}, 500}}, table(1, 0, 11)));
    serveCompressed("/a/idleB", animationFile({{"hip", {0}, 600}}, table(1, 0, 22)));
    serveCompressed("/a/wave", animationFile({{"hip", {0}, 700}}, table(1, 0, 33)));
    builtin("idle2", animationFile({{"hip", {0}, 900}}, table(1, 0, 44)));
    struct Case {
        std::vector<std::pair<const char*, const char*>> items;  // action, path
        int idle1, idle2, wave;                                  // the rows' compression
    } cases[] = {
        {{{"IDLE1", "/a/idleA"}, {"WAVE", "/a/wave"}, {"IDLE1", "/a/idleB"}}, 11, 22, 33},
        {{{"IDLE1", "/a/idleA"}}, 11, 44, 70},
        {{{"IDLE1", "/a/idleB"}, {"IDLE1", "/a/idleA"}}, 22, 11, 70},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n);
        table_ = AnimationTable::avatarTable();
        changer_->setAnimations(table_);
        auto config = avatar();
        for (const auto& [action, path] : c.items)
            config->animation()->addItem(Value(animationItem("sku" + std::to_string(n++), action, path)));
        changer_->setRenderConfig(config);
        ASSERT_TRUE(loaded()) << ::testing::PrintToString(events_);
        EXPECT_EQ(table_->row("idle1").compression(), c.idle1);
        EXPECT_EQ(table_->row("idle2").compression(), c.idle2);
        EXPECT_EQ(table_->row("wave").compression(), c.wave);
    }
}

// A special dance move gives the dance of each sex its own archive, from the next load on.
TEST_F(AnimationChangerTest, ASpecialDanceMoveSuppliesTheDanceOfEachSex) {
    serveZip("/dance/female.zip", animationFile({{"hip", keys(3), 1}}, table(3, 0, 31)));
    serveZip("/dance/male.zip", animationFile({{"hip", keys(5), 1}}, table(5, 0, 51)));
    auto move = std::make_shared<DanceMove>();
    move->femaleZipPath = Text(server_.url("/dance/female.zip"));
    move->maleZipPath = Text(server_.url("/dance/male.zip"));
    changer_->setSpecialDanceMove(move);
    for (const auto& [sex, compression] : {std::pair{"FEMALE", 31}, std::pair{"MALE", 51}}) {
        SCOPED_TRACE(sex);
        changer_->setRenderConfig(avatar(sex));
        ASSERT_TRUE(loaded());
        EXPECT_EQ(table_->row("dance").compression(), compression);
        EXPECT_EQ(table_->row("idle1").startframe(), startOf("dance") + table_->row("dance").totalframes());
    }
}

// A change of the animation list while a file is on its way: one load at the next frame, with a
// new change id; the old chain stops when its file arrives, so nothing is merged twice.
TEST_F(AnimationChangerTest, AListChangeMidMergeDropsTheOldChain) {
    Mapping::getInstance().animationFemaleWalkPath = Text(server_.url("/test/walk.zip"));
    serveZip("/test/walk.zip", animationFile({{"hip", keys(4), 20}}, table(4)));
    server_.hold("/test/walk.zip");
    auto config = avatar();
    changer_->setRenderConfig(config);
    ASSERT_TRUE(settle([&] { return server_.waitingCount("/test/walk.zip") == 1; }));
    const uint32_t first = changer_->changeId();

    // Two changes within one frame make one load.
    config->animation()->addItem(Value(animationItem("wave1", "WAVE", "/a/none")));
    config->animation()->removeItemAt(0);
    ASSERT_TRUE(settle([&] { return server_.waitingCount("/test/walk.zip") == 2; }));
    EXPECT_EQ(changer_->changeId(), first + 1);
    EXPECT_FALSE(changer_->hasLoaded());

    server_.release("/test/walk.zip");
    ASSERT_TRUE(loaded());
    EventLoop::of(runtime).runFrames(3);
    EXPECT_EQ(changer_->changeId(), first + 1);
    EXPECT_EQ(events_, (std::vector<std::string>{"invalidateAllAnimations", "hasLoadedChanged"}));
    const auto hip = channel("hip-node/matrix");
    ASSERT_NE(hip, nullptr);
    EXPECT_EQ(hip->input, (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}))
        << "one chain of eight files (eleven keys) and the closing key";
    EXPECT_EQ(startOf("walk"), 1);
    EXPECT_EQ(startOf("sit"), 5);
}

// A pet loads the versioned archive of its type as one complete file; the table is reset, not
// rewritten. A type that could name another file is refused before anything is fetched.
TEST_F(AnimationChangerTest, APetLoadsItsVersionedArchiveAndResetsTheTable) {
    serveZip("/res/petComponents/aniPet_cat-2.zip", animationFile({{"tail", keys(21), 1}}, ""));
    serveZip("/res/petComponents/aniPet.zip", animationFile({{"paw", keys(3), 1}}, ""));
    struct Case {
        const char* type;
        const char* target;  // the complete file's joint, or none when refused
    } cases[] = {{"cat-2", "tail-node/matrix"},
                 {"", "paw-node/matrix"},
                 {"../cat", nullptr},
                 {"cat/../x", nullptr},
                 {"cat 2", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        events_.clear();
        auto pet = std::make_shared<PetConfigImpl>();
        pet->setPetType(Text(c.type));
        changer_->setRenderConfig(pet);
        if (!c.target) {
            ASSERT_TRUE(settle([&] { return !failures().empty(); }));
            EXPECT_FALSE(changer_->hasLoaded());
            EXPECT_NE(failures().front().find("refused pet type"), std::string::npos) << failures().front();
            continue;
        }
        ASSERT_TRUE(loaded()) << ::testing::PrintToString(events_);
        EXPECT_EQ(events_,
                  (std::vector<std::string>{"resetAnimationsXML", "invalidateAllAnimations", "hasLoadedChanged"}));
        ASSERT_EQ(changer_->animationChannels().size(), 1u);
        const auto only = changer_->animationChannels().front();
        EXPECT_EQ(only->target, c.target);
        EXPECT_EQ(only->input, keys(int(only->input.size()))) << "a complete file gets no closing key";
    }
    EXPECT_EQ(server_.requestCount("/res/petComponents/aniPet_cat-2.zip"), 1);
}

// A pet archive that cannot be fetched has no fallback: the change ends unloaded, with the
// failure event.
TEST_F(AnimationChangerTest, AMissingPetArchiveEndsUnloadedWithAnError) {
    auto pet = std::make_shared<PetConfigImpl>();
    pet->setPetType(Text("dog"));
    changer_->setRenderConfig(pet);
    ASSERT_FALSE(loaded());
    EXPECT_EQ(failures().size(), 1u);
    EXPECT_EQ(server_.requestCount("/res/petComponents/aniPet_dog.zip"), 1);
}

// An avatar whose first animation item is an older dance loads that one complete file as its
// dance; the table is reset and none of its rows is rewritten.
TEST_F(AnimationChangerTest, AnOlderDanceIsOneCompleteFileAndResetsTheTable) {
    serveCompressed("/a/oldDance", animationFile({{"hip", keys(20), 1}}, table(8, 3, 5)));
    auto config = avatar();
    config->animation()->addItem(Value(animationItem("old", "DANCE", "/a/oldDance", true)));
    const std::string before = table_->toXml();
    changer_->setRenderConfig(config);
    ASSERT_TRUE(loaded()) << ::testing::PrintToString(events_);
    EXPECT_EQ(events_, (std::vector<std::string>{"resetAnimationsXML", "invalidateAllAnimations", "hasLoadedChanged"}));
    EXPECT_EQ(table_->toXml(), before);
    ASSERT_NE(channel("hip-node/matrix"), nullptr);
    EXPECT_EQ(channel("hip-node/matrix")->input, keys(20));

    // A dance test path for the sex means the older dance is not used.
    events_.clear();
    Mapping::getInstance().animationFemaleDancePath = Text(server_.url("/test/dance.zip"));
    serveZip("/test/dance.zip", animationFile({{"hip", keys(8), 1}}, table(8)));
    auto again = avatar();
    again->animation()->addItem(Value(animationItem("old2", "DANCE", "/a/oldDance", true)));
    changer_->setRenderConfig(again);
    ASSERT_TRUE(loaded());
    EXPECT_EQ(events_, (std::vector<std::string>{"invalidateAllAnimations", "hasLoadedChanged"}));
    EXPECT_EQ(table_->row("dance").totalframes(), 8);
}

// A tried-on animation replaces the outputs of its row's frames for the channels the timeline
// holds, and taking it off restores them; key times and other rows stay.
TEST_F(AnimationChangerTest, AnAnimationLaidOverARowIsTakenOffByItsName) {
    builtin("walk", animationFile({{"hip", keys(4), 20}, {"arm", keys(4), 40}}, table(4)));
    changer_->setRenderConfig(avatar());
    ASSERT_TRUE(loaded());
    const auto hip = channel("hip-node/matrix");
    const auto arm = channel("arm-node/matrix");
    ASSERT_TRUE(hip && arm);
    const auto hipBefore = xs(*hip), armBefore = xs(*arm);
    const auto times = hip->input;
    ASSERT_EQ(hipBefore, (std::vector<double>{100, 20, 21, 22, 23, 300, 400, 500, 600, 700, 800, 800}));

    // Two keys for a four-frame row, and a joint the timeline lacks.
    Model tried(ColladaDocument::parse(animationFile({{"hip", {0, 1}, 1000}, {"leg", keys(4), 2000}}, "")));
    changer_->mergeExtraAnimation(tried, "walk");
    EXPECT_EQ(xs(*hip), (std::vector<double>{100, 1000, 1001, 22, 23, 300, 400, 500, 600, 700, 800, 800}));
    EXPECT_EQ(xs(*arm), armBefore);
    EXPECT_EQ(hip->input, times);
    EXPECT_EQ(channel("leg-node/matrix"), nullptr);

    // A second try-on over the first, then off: the values from before either.
    Model other(ColladaDocument::parse(animationFile({{"hip", keys(4), 3000}}, "")));
    changer_->mergeExtraAnimation(other, "walk");
    EXPECT_EQ(xs(*hip), (std::vector<double>{100, 3000, 3001, 3002, 3003, 300, 400, 500, 600, 700, 800, 800}));
    changer_->revertAnimationByName("walk");
    EXPECT_EQ(xs(*hip), hipBefore);
    EXPECT_EQ(xs(*arm), armBefore);
    // The restored values are the timeline's own again: another try-on does not reach the copy.
    changer_->mergeExtraAnimation(other, "walk");
    changer_->revertAnimationByName("walk");
    EXPECT_EQ(xs(*hip), hipBefore);
    changer_->revertAnimationByName("no such row");
    EXPECT_EQ(xs(*hip), hipBefore);
}

// The report of one test animation against the channels of a built-in one, as a table.
TEST(AnimationChangerAnalysisTest, TheReportNamesLengthJointsAndMissingFrames) {
    const auto channelsOf = [](const std::vector<Joint>& joints) {
        return AnimationChanger::readChannels(*ColladaDocument::parse(animationFile(joints, "")));
    };
    const auto comparison = channelsOf({{"hip", {0}, 0}, {"arm", {0}, 0}});
    struct Case {
        const char* action;
        std::vector<Joint> test;
        long long total;
        std::string text;
        bool warning;
    } cases[] = {
        {"walk",
         {{"hip", keys(4), 0}, {"arm", keys(4), 0}},
         4,
         "animation length is ok\n\namount of channels/joints is ok\n",
         false},
        {"walk",
         {{"hip", keys(6), 0}, {"arm", keys(6), 0}},
         4,
         "animation length is ok\n\namount of channels/joints is ok\n",
         false},
        {"walk",
         {{"hip", keys(2), 0}, {"arm", keys(2), 0}},
         4,
         "found only 2 exported frame(s), but 4 total frames are needed\n\namount of channels/joints is ok\n",
         true},
        {"dance",
         {{"hip", keys(12), 0}, {"arm", keys(12), 0}},
         8,
         "found 12 exported frames, but only 8 total frame(s) are/is used\n\namount of channels/joints is ok\n",
         true},
        {"wave",
         {{"hip", keys(3), 0}, {"tail", keys(3), 0}, {"ear", keys(3), 0}},
         3,
         "animation length is ok\n\nthe animation misses the following channels/joints: arm\n"
         "the animation contains the following needless channels/joints: tail,ear\n",
         true},
        {"wave",
         {{"hip", keys(3), 0}, {"arm", keys(1), 0}},
         3,
         "animation length is ok\n\nfound channels/joints with missing frames:\n2 frames missing in arm-sampler\n",
         true},
        {"still",
         {{"hip", keys(3), 0}, {"arm", keys(3), 0}},
         3,
         "animation length is ok\n\namount of channels/joints is ok\n\nThis animation is to long!\nThe still animation "
         "is "
         "the first animation which is loaded for each avatar. Keep it short, to avoid loading leaks.",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto test = channelsOf(c.test);
        const auto [text, warning] =
            AnimationChanger::analysisReport(c.action, test, comparison, test.front()->input.size(), c.total);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(warning, c.warning);
    }
}

// With the analysis switched on, each test animation is reported through the error manager
// under its action, against the first file that came from elsewhere.
TEST_F(AnimationChangerTest, TestAnimationsAreReportedThroughTheErrorManager) {
    Mapping::getInstance().analyzeAnimations = true;
    Mapping::getInstance().animationMaleWalkPath = Text(server_.url("/test/walk.zip"));
    Mapping::getInstance().animationMaleDancePath = Text(server_.url("/test/dance.zip"));
    // Short for its four frames, and too long for its eight.
    serveZip("/test/walk.zip", animationFile({{"hip", keys(2), 0}}, table(4)));
    serveZip("/test/dance.zip", animationFile({{"hip", keys(11), 0}}, table(8)));
    changer_->setRenderConfig(avatar("MALE"));
    ASSERT_TRUE(loaded());
    EXPECT_EQ(shown_, (std::vector<std::string>{
                          "10|analysis of walk|found only 2 exported frame(s), but 4 total frames are "
                          "needed\n\namount of channels/joints is ok\n",
                          "10|analysis of dance|found 11 exported frames, but only 8 total frame(s) are/is "
                          "used\n\namount of channels/joints is ok\n",
                      }));
}

// Every file a test animation: nothing to compare with.
TEST_F(AnimationChangerTest, WithOnlyTestAnimationsTheAnalysisHasNothingToCompareWith) {
    Mapping::getInstance().analyzeAnimations = true;
    serveZip("/test/walk.zip", animationFile({{"hip", keys(2), 0}}, table(4)));
    auto& mapping = Mapping::getInstance();
    for (Text Mapping::*path :
         {&Mapping::animationMaleStillPath, &Mapping::animationMaleWalkPath, &Mapping::animationMaleSitPath,
          &Mapping::animationMaleLiePath, &Mapping::animationMaleDancePath, &Mapping::animationMaleIdle1Path,
          &Mapping::animationMaleIdle2Path, &Mapping::animationMaleWavePath})
        mapping.*path = Text(server_.url("/test/walk.zip"));
    changer_->setRenderConfig(avatar("MALE"));
    ASSERT_TRUE(loaded());
    EXPECT_EQ(shown_, (std::vector<std::string>{"10|animation analysis|Could not compare the test animations with an "
                                                "internal animation, cause all animations are test animations!"}));
}

// A file without a channel, or a source that gives nothing, ends the change unloaded with the
// failure event; nothing of the half-done merge is announced.
TEST_F(AnimationChangerTest, AMergeWithoutAUsableFileEndsUnloadedWithAnError) {
    // One case per sex: the loader keeps what it built by sex and action.
    struct Case {
        const char* sex;
        std::vector<uint8_t> archive;
        const char* reason;
    } cases[] = {
        {"FEMALE", testing::makeZip({{"sit.dae", animationFile({{"hip", {0}, 1}}, table(1), false)}}),
         "require at least one <channel> element!"},
        {"MALE", {'n', 'o'}, nullptr},
        {"UNI", {}, "missing arguments"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sex);
        events_.clear();
        builtins_[std::string(c.sex) == "FEMALE" ? "female sit" : "male sit"] = c.archive;
        changer_->setRenderConfig(avatar(c.sex));
        ASSERT_FALSE(loaded());
        ASSERT_EQ(failures().size(), 1u) << ::testing::PrintToString(events_);
        EXPECT_EQ(events_.size(), 1u) << ::testing::PrintToString(events_);
        if (c.reason) {
            EXPECT_NE(failures().front().find(c.reason), std::string::npos) << failures().front();
        }
    }
}

// Without instant loading a configuration waits for its animation list to change; a change
// loads at the next frame, and the list of a configuration handed over before is no longer heard.
TEST_F(AnimationChangerTest, WithoutInstantLoadingTheMergeFollowsTheListOfTheCurrentConfiguration) {
    changer_->setInstantLoadAnimations(false);
    auto first = avatar();
    changer_->setRenderConfig(first);
    EventLoop::of(runtime).runFrames(2);
    EXPECT_EQ(changer_->changeId(), 0u);
    first->animation()->addItem(Value(animationItem("w1", "WAVE", "/a/none")));
    EXPECT_EQ(changer_->changeId(), 0u) << "not before the next frame";
    EventLoop::of(runtime).runFrames(1);
    EXPECT_EQ(changer_->changeId(), 1u);
    ASSERT_TRUE(loaded());

    changer_->setRenderConfig(first);
    EXPECT_EQ(changer_->changeId(), 1u) << "the configuration already held";
    auto second = avatar();
    changer_->setRenderConfig(second);
    first->animation()->addItem(Value(animationItem("w2", "WAVE", "/a/none")));
    EventLoop::of(runtime).runFrames(2);
    EXPECT_EQ(changer_->changeId(), 1u);
    second->animation()->removeAll();
    EventLoop::of(runtime).runFrames(2);
    EXPECT_EQ(changer_->changeId(), 2u);
}

// After dispose a load still on its way changes nothing.
TEST_F(AnimationChangerTest, ALoadCompletingAfterDisposeChangesNothing) {
    Mapping::getInstance().animationFemaleStillPath = Text(server_.url("/test/still.zip"));
    serveZip("/test/still.zip", animationFile({{"hip", {0}, 1}}, table(1)));
    server_.hold("/test/still.zip");
    changer_->setRenderConfig(avatar());
    ASSERT_TRUE(settle([&] { return server_.waitingCount("/test/still.zip") == 1; }));
    changer_->dispose();
    EXPECT_EQ(changer_->changeId(), 0u);
    server_.release("/test/still.zip");
    EventLoop::of(runtime).runFrames(5);
    EventLoop::of(runtime).runUntil([] { return false; }, int64_t{300});
    EXPECT_TRUE(events_.empty()) << ::testing::PrintToString(events_);
    EXPECT_FALSE(changer_->hasLoaded());
    EXPECT_TRUE(changer_->animationChannels().empty());
}

}  // namespace
}  // namespace kalvo
