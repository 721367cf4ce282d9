// Saving a look over loopback: the ticket for the user's folder, the files of every animation and
// thumbnail stored batch by batch once rendering has ended, progress and signals, the folders of
// the kinds of look, a save asked while parts still load, store faults, and cancelling.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <span>

#include "SaveFixture.h"
#include "domain/Shared.gen.h"
#include "framework/creatorAvatar/threads/Collector.h"
#include "framework/creatorAvatar/threads/RenderThread.h"
#include "framework/creatorAvatar/threads/UploadThread.h"
#include "framework/creatorAvatar/threeDee/KalvoDAE.h"
#include "framework/creatorAvatar/utils/swf/Movie.h"
#include "platform/display/Sprite.h"
#include "runtime/logging/ServerLog.h"
#include "support/AnimationFileWriter.h"

namespace kalvo::savetest {
namespace {

using ::kalvo::testing::WorldReply;

// The user's id, 1234567, is padded to nine digits and cut into threes. The number that ends kBase
// is the time stamp of a save, so a test that compares a folder with kBase calls stampNow() before
// it renders.
const std::string kUserDir = "/User/001/234/567";
const std::string kBase = kUserDir + "/Avatars/Mobile/1700000000000";

// Reads the height from the PNG header: 8 bytes of signature, 4 of length, 4 of chunk type and 4
// of width put it at offset 20, high byte first. The bytes 00 00 01 2C give 256 + 44 = 300. Data
// that is too short or is not a PNG gives 0, which matches no expected height.
uint32_t pngHeight(const std::string& bytes) {
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return 0;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data()) + 20;
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

class AvatarSave : public SaveTest {
public:
    // Asks for rendering and uploading in either order and returns at once. The work happens as
    // the loop runs, so the caller has to pump until the save has finished or has reached the
    // state it wants to look at.
    void save(bool uploadFirst) {
        stampNow();
        if (uploadFirst) view_->upload();
        view_->render();
        if (!uploadFirst) view_->upload();
    }
    int storesWhileRendering() const { return storesWhileRendering_; }
    void expectFailedSave(const char* broken);
    // Text for a failed assertion: how far the save came and which signals and calls were seen.
    // The collector and its render thread may not exist yet, so the row and the stop reason are
    // added only when both do.
    std::string debugState() const {
        std::string out = "tickets " + std::to_string(s3_.ticketRequests().size()) + " ticket " +
                          std::to_string(view_->permissionTicket() != nullptr) + " collector " +
                          std::to_string(view_->collector() != nullptr);
        if (view_->collector() && view_->collector()->renderThread())
            out += " row " + std::to_string(view_->collector()->renderThread()->currentIndex()) + " stop " +
                   view_->collector()->renderThread()->stopReason();
        for (const auto& s : signals_) out += "\n" + s;
        for (const auto& e : rpcEvents_) out += "\nrpc " + e;
        out += "\nprogress " + std::to_string(progress_.size());
        return out;
    }
    std::set<std::string> uploadedNames() const {
        std::set<std::string> names;
        for (const auto& batch : s3_.batches())
            for (const auto& f : batch) names.insert(f.path.substr(kBase.size() + 1));
        return names;
    }
};

// Three thumbnails and, for each of eight actions, one file without a direction and four with one:
// 3 + 8 * 5 = 43 names, relative to the folder of the save.
std::set<std::string> expectedAvatarFiles() {
    std::set<std::string> names{"thumb/preview_100.png", "thumb/preview_150.png", "thumb/preview_300.png"};
    for (const char* action : {"still", "idle1", "idle2", "walk", "sit", "lie", "dance", "wave"}) {
        names.insert(std::string("swf/") + action + ".swf");
        for (const char* d : {"southwest", "west", "northwest", "north"})
            names.insert(std::string("swf/") + action + "_" + d + ".swf");
    }
    return names;
}

// The whole save, in the shops' order and the other way round: 43 files in 11 batches under the
// user's folder, one store at a time and none before rendering has ended.
void expectCompleteSave(AvatarSave& t, const std::vector<std::string>& signals,
                        const std::vector<std::pair<uint64_t, uint64_t>>& progress,
                        const ::kalvo::testing::S3Service& s3, const AvatarCreatorMediator& view,
                        const std::vector<std::string>& tracked) {
    // The ticket is asked for once, and for the Avatars folder above the save, not for the
    // time-stamped folder itself.
    EXPECT_EQ(s3.ticketRequests(), std::vector<std::string>{kUserDir + "/Avatars"});
    // A failed ASSERT leaves only this function, not the test that called it. Here it keeps the
    // next line from using a null ticket.
    ASSERT_TRUE(view.permissionTicket());
    EXPECT_EQ(view.permissionTicket()->path().str(), kUserDir + "/Avatars");
    const auto batches = s3.batches();
    // Three batches of one thumbnail each, then one batch for each of the eight actions.
    ASSERT_EQ(batches.size(), 11u);
    const char* thumbs[] = {"preview_100", "preview_150", "preview_300"};
    const uint32_t heights[] = {100, 150, 300};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(batches[std::size_t(i)].size(), 1u);
        const auto& f = batches[std::size_t(i)][0];
        EXPECT_EQ(f.path, kBase + "/thumb/" + thumbs[i] + ".png");
        EXPECT_EQ(f.contentType, "image/jpeg") << "PNG bytes under the type every client reads";
        EXPECT_EQ(pngHeight(f.data), heights[i]) << f.path;
    }
    for (std::size_t i = 3; i < 11; ++i) {
        ASSERT_EQ(batches[i].size(), 5u) << i;
        for (const auto& f : batches[i]) {
            EXPECT_EQ(f.contentType, "application/x-shockwave-flash");
            // The first letter of a SWF signature tells the compression (FWS, CWS or ZWS), so only
            // the two letters after it are compared.
            EXPECT_EQ(f.data.substr(1, 2), "WS") << f.path;
            EXPECT_TRUE(f.metaDataIsEmptyMap);
        }
    }
    // The batches follow the order of the actions: still, idle1 and idle2 are batches 3 to 5, so
    // walk is batch 6. Within a batch the file without a direction comes first.
    EXPECT_EQ(batches[6][0].path, kBase + "/swf/walk.swf") << "the south file has no direction";
    std::set<std::string> names;
    // The batch sizes already add up to 43 files. As the set must hold 43 different names too, no
    // file can have been stored twice.
    for (const auto& batch : batches)
        for (const auto& f : batch) names.insert(f.path.substr(kBase.size() + 1));
    EXPECT_EQ(names, expectedAvatarFiles());

    ASSERT_FALSE(progress.empty());
    // The total counts the 43 files besides the rendering steps and must be the same from the
    // first report on, or a progress bar would jump.
    for (const auto& [done, total] : progress) EXPECT_EQ(total, 138u + 43u);
    // With a constant total, sorted pairs mean that the done count never goes back. Equal
    // neighbours are allowed.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), (std::pair<uint64_t, uint64_t>{181, 181}));
    EXPECT_EQ(signals, (std::vector<std::string>{"renderingComplete " + kBase, "uploadComplete " + kBase}));
    EXPECT_EQ(tracked, std::vector<std::string>{"onAvatarCreated"});
    // The count is kept while the save runs, because the finished list of batches no longer shows
    // when each store was sent.
    EXPECT_EQ(t.storesWhileRendering(), 0);
    EXPECT_TRUE(view.isRenderingAndUploading()) << "the save is kept until it is cancelled";
    EXPECT_TRUE(view.dragAllowed());
}

TEST_F(AvatarSave, RenderThenUploadStoresFortyThreeFilesOneBatchAtATimeAfterRendering) {
    dressedView();
    // The first store is held: nothing else is sent meanwhile.
    world_.script("S3Service", "store", 1, WorldReply::asUsual().held("first"));
    // Rendering is asked first, then uploading. UploadBeforeRenderSavesTheSame swaps the two calls
    // and expects the same files, signals and progress.
    save(false);
    ASSERT_TRUE(pump([&] { return world_.waitingCount("first") == 1; })) << debugState();
    // Rendering has been reported complete although the first store has no answer yet, so that
    // signal does not depend on the upload.
    EXPECT_EQ(signals_, std::vector<std::string>{"renderingComplete " + kBase});
    // Frames and loop turns give a second store every chance to go out. Without them the count of
    // 1 below would hold even if the batches were not sent one at a time.
    client.loop().runFrames(20);
    for (int i = 0; i < 20; ++i) client.loop().runOnce(2);
    EXPECT_EQ(world_.callCount("S3Service", "store"), 1);
    world_.release("first");
    ASSERT_TRUE(pump([&] { return finished(); }));
    expectCompleteSave(*this, signals_, progress_, s3_, *view_, tracker_->tracked);
    EXPECT_TRUE(errors_->texts.empty());

    // Kept files stay when the save is let go without deleting; the camera is as before.
    view_->cancelRender(false);
    // A delete would be sent from the loop, so it needs some turns to show up before its absence
    // means anything.
    for (int i = 0; i < 20; ++i) client.loop().runOnce(2);
    EXPECT_EQ(world_.callCount("S3Service", "delete"), 0);
    EXPECT_EQ(s3_.files().size(), 43u);
    EXPECT_EQ(view_->camera()->orthographicScale, AvatarCreatorMediator::kOrthographicScale);
    EXPECT_EQ(view_->initialRotation(), 90);
    // Letting the save go drops the collector and the ticket, so the next save has to ask for a
    // ticket of its own.
    EXPECT_FALSE(view_->collector());
    EXPECT_FALSE(view_->permissionTicket());
    EXPECT_FALSE(view_->isRenderingAndUploading());
}

TEST_F(AvatarSave, UploadBeforeRenderSavesTheSame) {
    dressedView();
    save(true);
    ASSERT_TRUE(pump([&] { return finished(); }));
    expectCompleteSave(*this, signals_, progress_, s3_, *view_, tracker_->tracked);
    // The extra front picture after the last row leaves the camera looking down as that row's
    // step had it.
    EXPECT_TRUE(view_->renderer()->cameraTilted());
}

// Where a save goes, by the look and the caller's path.
TEST_F(AvatarSave, TheFolderFollowsTheLook) {
    // An empty path means the caller gives none. The ticket is the folder the permission is asked
    // for and the base is where the files go. They differ when the view picks the folder, and are
    // the same when the caller names it. Only the exmobile value "virtual" drops the Mobile part;
    // another value leaves the usual folder.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> tags;
        std::string path;  // given by the caller
        std::string ticket, base;
    } cases[] = {
        {"plain", {}, "", kUserDir + "/Avatars", kBase},
        {"exmobile", {{"exmobile", "virtual"}}, "", kUserDir + "/Avatars", kUserDir + "/Avatars/1700000000000"},
        {"exmobile of another type", {{"exmobile", "real"}}, "", kUserDir + "/Avatars", kBase},
        {"given", {}, kUserDir + "/Avatars/mine", kUserDir + "/Avatars/mine", kUserDir + "/Avatars/mine"},
    };
    dressedView();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view_->setAvatarConfig(figure(c.tags));
        // The parts must be in before rendering is asked, since a save asked while they load would
        // wait for them.
        ASSERT_TRUE(pump([&] { return !view_->renderer()->daeMap()->hasPendingDae(); }));
        // The requests of earlier cases stay in the list, so each case checks that it grew by one
        // and looks at the last entry.
        const std::size_t before = s3_.ticketRequests().size();
        stampNow();
        // Only rendering is asked for here: the ticket and the folder do not wait for upload() to
        // be called.
        view_->render(c.path.empty() ? Text() : Text(c.path));
        ASSERT_TRUE(pump([&] { return view_->permissionTicket() != nullptr; }));
        EXPECT_EQ(s3_.ticketRequests().size(), before + 1);
        EXPECT_EQ(s3_.ticketRequests().back(), c.ticket);
        EXPECT_EQ(view_->uri().str(), c.base);
        // Cancelling drops the ticket. Were it kept, the next case's wait for a ticket would end
        // at once on the old one.
        view_->cancelRender(false);
    }
}

// A folder outside the user's own directory gets no ticket, and the save waits.
TEST_F(AvatarSave, AFolderOfAnotherUserGetsNoTicket) {
    dressedView();
    // The path belongs to user 007/000/001, while the signed-in user's folder is 001/234/567.
    view_->render(Text("/User/007/000/001/Avatars/x"));
    view_->upload();
    ASSERT_TRUE(pump([&] { return s3_.ticketRequests().size() == 1; }));
    // The request is already counted, but its answer may still be on the way. These turns let it
    // arrive before the missing ticket is checked.
    for (int i = 0; i < 20; ++i) client.loop().runOnce(2);
    EXPECT_FALSE(view_->permissionTicket());
    EXPECT_FALSE(view_->collector());
}

// A save asked while the mesh and the animations still load starts once both have.
TEST_F(AvatarSave, ASaveAskedWhilePartsLoadStartsWhenTheyHave) {
    // The mesh is held; the animations the save needs load meanwhile, as the save asks for them.
    for (const char* held : {"/mesh/shirt"}) {
        SCOPED_TRACE(held);
        server_.hold(held);
        makeView();
        view_->setAvatarConfig(figure());
        stampNow();
        view_->render();
        view_->upload();
        // Waits until the mesh request has reached the server and is held there, so the checks
        // that follow look at a look that is really half loaded.
        ASSERT_TRUE(pump([&] { return server_.waitingCount(held) == 1; }));
        for (int i = 0; i < 10; ++i) client.loop().runFrames(1);
        EXPECT_FALSE(view_->permissionTicket());
        const std::size_t before = s3_.ticketRequests().size();
        EXPECT_EQ(world_.callCount("ProfileService", "getS3PermissionTicket"), int(before));
        // Both render() and upload() were called long before this point, so the release alone has
        // to set the save going. Nothing asks again.
        server_.release(held);
        // The collector appears after the ticket has come, and by then no mesh may be pending and
        // the animation must be in.
        ASSERT_TRUE(pump([&] { return view_->collector() != nullptr; }));
        EXPECT_EQ(s3_.ticketRequests().size(), before + 1);
        EXPECT_FALSE(view_->renderer()->daeMap()->hasPendingDae());
        EXPECT_TRUE(view_->renderer()->animationHasLoaded());
        EXPECT_EQ(tracker_->tracked, std::vector<std::string>{"onAvatarCreated"}) << "one save, tracked once";
        view_->cancelRender(false);
    }
}

// A look whose texture or mesh did not load is not saved: the save fails with the warning at
// once, and nothing is rendered or stored.
void AvatarSave::expectFailedSave(const char* broken) {
    server_.failWith(broken, 404);
    makeView();
    view_->setAvatarConfig(figure());
    ASSERT_TRUE(
        pump([&] { return server_.requestCount(broken) > 0 && !view_->renderer()->daeMap()->hasPendingDae(); }));
    for (int i = 0; i < 10; ++i) client.loop().runFrames(1);
    // Loads the animations before the save, so that the broken part is the only thing left that
    // can stop it.
    view_->renderer()->initializeAnimationChangerIfNeeded(true);
    ASSERT_TRUE(pump([&] { return view_->renderer()->animationHasLoaded(); }));
    save(false);
    ASSERT_TRUE(pump([&] { return finished(); }));
    ASSERT_FALSE(signals_.empty());
    // A match at position 0 means the signal starts with this word. The message that follows it is
    // left open.
    EXPECT_EQ(signals_.back().rfind("uploadOperationFailed", 0), 0u) << signals_.back();
    ASSERT_EQ(errors_->texts.size(), 1u);
    EXPECT_EQ(errors_->texts[0].first, ErrorLevel::WARNING);
    EXPECT_EQ(world_.callCount("S3Service", "store"), 0);
    // The failed save keeps its collector until it is cancelled, and its render thread still
    // stands at row 0: no row was finished.
    ASSERT_TRUE(view_->collector());
    EXPECT_EQ(view_->collector()->renderThread()->currentIndex(), 0u);
}
TEST_F(AvatarSave, ALookWithAFailedTextureFailsItsSave) {
    expectFailedSave("/tex/shirt.png");
}
TEST_F(AvatarSave, ALookWithAFailedMeshFailsItsSave) {
    expectFailedSave("/mesh/shirt");
}

// A shirt whose mesh failed, replaced by one that loads: the look saved is the one worn now, so
// the earlier failure does not fail it.
TEST_F(AvatarSave, AFailedTryOnReplacedByAnotherItemDoesNotFailTheSave) {
    server_.failWith("/mesh/shirt", 404);
    makeView();
    view_->setAvatarConfig(figure());
    // The first shirt has to have failed before it is replaced; otherwise the test would only show
    // a quick change of items.
    ASSERT_TRUE(
        pump([&] { return server_.requestCount("/mesh/shirt") > 0 && !view_->renderer()->daeMap()->hasPendingDae(); }));
    auto other = item("shirt2", "MALE_TORSO", 10);
    std::dynamic_pointer_cast<Product>(other->product())->setId(2);  // another product than the shirt
    view_->addLineItem(other);
    ASSERT_TRUE(pump([&] {
        // One entry in the map means that the new shirt has taken the place of the failed one
        // rather than joined it.
        return server_.requestCount("/mesh/shirt2") > 0 && view_->renderer()->daeMap()->size() == 1 &&
               !view_->renderer()->daeMap()->hasPendingDae();
    })) << "the other shirt loads";
    view_->renderer()->initializeAnimationChangerIfNeeded(true);
    ASSERT_TRUE(pump([&] { return view_->renderer()->animationHasLoaded(); }));
    save(false);
    ASSERT_TRUE(pump([&] { return finished(); }, 60000)) << debugState();
    ASSERT_FALSE(signals_.empty());
    EXPECT_EQ(signals_.back(), "uploadComplete " + kBase) << debugState();
    EXPECT_TRUE(errors_->texts.empty());
}

// Store faults: what counts as stored, what is reported, and what deletes the folder.
TEST_F(AvatarSave, StoreFaults) {
    // The first code is an error that still counts as stored, so the save goes on. The second ends
    // the save but keeps the folder. The last ends it and deletes the folder, and is reported to
    // the error counter only on production.
    struct Case {
        const char* code;
        bool production;
        bool completes, deletes, counted;
    } cases[] = {
        {"IllegalState.ResourceUpdate", true, true, false, false},
        {"IllegalState.InvalidSwf", false, false, false, false},
        {"Server.Processing", true, false, true, true},
        {"Server.Processing", false, false, true, false},
    };
    // Production is told by mainDomain being equal to productionDomain, so each case switches it
    // by setting mainDomain alone. The counter's host points to the loopback server's port.
    auto& mapping = Mapping::getInstance();
    mapping.productionDomain = Text("kalvo.test");
    mapping.errorCounterHost = Text("http://s1.kalvo.test:" + std::to_string(world_.port("s1.kalvo.test")));
    dressedView();
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.production ? " on production" : ""));
        mapping.mainDomain = Text(c.production ? "kalvo.test" : "kalvo.dev");
        // The signals, the errors and the server's call counts outlive a case. The lists are
        // emptied and the counts are compared with their values from before the save.
        signals_.clear();
        errors_->texts.clear();
        const int storesBefore = world_.callCount("S3Service", "store");
        const int deletesBefore = world_.callCount("S3Service", "delete");
        const std::size_t countsBefore = world_.errorCounterQueries("s1.kalvo.test").size();
        // The second batch of this save fails.
        number = storesBefore + 2;
        // Calls are numbered from the start of the test, not of the save. The first case stores 11
        // times with one refusal, so the second case fails call 11 + 2 = 13.
        world_.script("S3Service", "store", number, WorldReply::failure(c.code, "store refused"));
        save(false);
        ASSERT_TRUE(pump([&] { return finished(); }));
        // The delete and the counter request may follow the final signal, so the loop runs on
        // before they are counted.
        for (int i = 0; i < 30; ++i) client.loop().runOnce(2);
        if (c.completes) {
            EXPECT_EQ(signals_.back(), "uploadComplete " + kBase);
            // Eleven stores for eleven batches, the refused one among them: that batch is not sent
            // a second time.
            EXPECT_EQ(world_.callCount("S3Service", "store") - storesBefore, 11);
            EXPECT_TRUE(errors_->texts.empty());
        } else {
            EXPECT_EQ(signals_.back(), "uploadOperationFailed store refused");
            EXPECT_EQ(world_.callCount("S3Service", "store") - storesBefore, 2) << "nothing more is stored";
            ASSERT_EQ(errors_->texts.size(), 1u);
            EXPECT_EQ(errors_->texts[0].first, ErrorLevel::WARNING);
            EXPECT_EQ(errors_->texts[0].second, "Your new look could not be saved. Please try again.");
            // Only the last entry is looked at, as the log is one shared instance and may hold
            // entries from before this case.
            const auto& logs = ServerLog::instance().pending();
            ASSERT_FALSE(logs.empty());
            EXPECT_EQ(logs.back().shortMessage.str(), "UploadOperation::uploadFault");
            EXPECT_EQ(logs.back().faultCode.str(), c.code);
            EXPECT_NE(logs.back().message.str().find("\nstore refused"), std::string::npos);
        }
        EXPECT_EQ(world_.callCount("S3Service", "delete") - deletesBefore, c.deletes ? 1 : 0);
        if (c.deletes) {
            // The delete names the folder of the save, not its files. The first thumbnail had been
            // stored before the fault, so its absence shows that the folder was really emptied.
            EXPECT_EQ(s3_.deletes().back(), std::vector<std::string>{kBase});
            EXPECT_EQ(s3_.files().count(kBase + "/thumb/preview_100.png"), 0u);
        }
        const auto counts = world_.errorCounterQueries("s1.kalvo.test");
        EXPECT_EQ(counts.size() - countsBefore, c.counted ? 1u : 0u);
        if (c.counted) {
            EXPECT_EQ(counts.back(), "err=500&pid=1234567");
        }
        // Ends this case's save without a delete of its own, so that the next case can start one
        // in the same view.
        view_->cancelRender(false);
    }
}

// Cancelling a running save deletes its folder, unless that folder has become the look's base
// address; a store fault that arrives afterwards is only logged.
TEST_F(AvatarSave, CancellingDeletesOnlyTheSavesOwnFolder) {
    dressedView();
    struct Case {
        const char* name;
        bool baseAddress;
    } cases[] = {{"a new folder", false}, {"the look's base address", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int deletesBefore = world_.callCount("S3Service", "delete");
        // The next store call is the first one of this save. Its fault is prepared now but held
        // back until the save has been cancelled.
        const int number = world_.callCount("S3Service", "store") + 1;
        world_.script("S3Service", "store", number,
                      WorldReply::failure("Server.Processing", "late fault").held(std::string("late-") + c.name));
        save(false);
        // The store must be under way when the save is cancelled; a fault can only come late for a
        // call already sent.
        ASSERT_TRUE(pump([&] { return world_.waitingCount(std::string("late-") + c.name) == 1; }));
        // The look's base address carries the "s3:" prefix while the folder of the save does not,
        // so the cancel has to match the two in spite of it.
        if (c.baseAddress)
            std::dynamic_pointer_cast<AvatarConfig>(view_->avatarConfig())->setAvatarBaseUri(Text("s3:" + kBase));
        // True asks for the folder to be deleted, which the view must refuse when the look now
        // lives there.
        view_->cancelRender(true);
        world_.release(std::string("late-") + c.name);
        // A cancelled save sends no failure signal, so the log entry is what the late fault can be
        // seen by.
        ASSERT_TRUE(pump([&] {
            const auto& logs = ServerLog::instance().pending();
            return !logs.empty() && logs.back().message.str().find("late fault") != std::string::npos;
        }));
        // Gives a delete caused by the fault time to reach the server before the deletes are
        // counted.
        for (int i = 0; i < 30; ++i) client.loop().runOnce(2);
        EXPECT_EQ(ServerLog::instance().pending().back().shortMessage.str(), "UploadOperation::uploadFault");
        EXPECT_EQ(world_.callCount("S3Service", "delete") - deletesBefore, c.baseAddress ? 0 : 1)
            << "only the cancel deletes, the late fault does not";
        if (!c.baseAddress) {
            EXPECT_EQ(s3_.deletes().back(), std::vector<std::string>{kBase});
        }
        EXPECT_TRUE(std::none_of(signals_.begin(), signals_.end(),
                                 [](const std::string& s) { return s.rfind("uploadOperationFailed", 0) == 0; }));
        EXPECT_EQ(view_->camera()->orthographicScale, AvatarCreatorMediator::kOrthographicScale);
        std::dynamic_pointer_cast<AvatarConfig>(view_->avatarConfig())->setAvatarBaseUri(Text());
    }
}

// A pet's save patches each animation's template: one file per row, the template's other tags
// byte for byte, one image replaced per 100 ms.
TEST_F(AvatarSave, APetSavePatchesItsTemplates) {
    Mapping::getInstance().resourceBasePath = server_.url("/res/");
    const auto archive = ::kalvo::testing::petArchive();
    server_.addFile("/res/petComponents/aniPet.zip", std::string(archive.begin(), archive.end()));
    // Each row is an animation and the number of images in its template: 15 + 20 + 2 + 2 + 2 + 8 +
    // 3 = 52 in all, the number the time check below uses.
    const std::pair<const char*, int> rows[] = {{"main", 15}, {"walk", 20}, {"eat", 2},  {"playdead", 2},
                                                {"beg", 2},   {"jump", 8},  {"dance", 3}};
    std::map<std::string, std::vector<uint8_t>> templates;
    for (const auto& [name, images] : rows) {
        templates[name] = ::kalvo::testing::writePetTemplate(images);
        const auto& t = templates[name];
        // The template of main is served as petMain.swf, yet the file saved from it is called
        // main.swf.
        server_.addFile(std::string("/res/petComponents/") + (std::string(name) == "main" ? "petMain" : name) + ".swf",
                        std::string(t.begin(), t.end()));
    }
    auto parent = std::make_shared<platform::Sprite>();
    stage_->addChild(parent);
    // Starts the stage's ticks only if the fixture has not done so, since a second subscription
    // would tick the stage twice a frame.
    if (!stageTicks_.active()) stageTicks_ = client.loop().onFrame([stage = stage_] { stage->tick(); });
    auto viewport = std::make_shared<platform::threed::Viewport3D>(400, 800);
    auto camera = std::make_shared<platform::threed::Camera>();
    camera->position = {0, 2000, -5000};
    auto renderer = std::make_shared<AvatarRenderer>(viewport, camera, parent);
    // There is no mediator in this test, so the test itself draws the scene whenever the renderer
    // asks for it. Without this the pictures would be taken from a viewport that was never drawn.
    auto draw = renderer->addEventListener(Text(AvatarRenderer::RENDER_SCENE), [&](platform::Event&) {
        viewport->render(*renderer->daeHolder(), *camera);
    });
    renderer->setRenderConfig(std::make_shared<PetConfig>());
    ::kalvo::testing::FigureOptions options;
    options.pet = true;
    // The pet is built from a generated figure and given a plain 8 by 8 texture, so no mesh or
    // texture has to be loaded for it.
    auto figure = std::make_shared<KalvoDAE>(
        platform::threed::ColladaDocument::parse(::kalvo::testing::writeFigure(options)), nullptr, Text("PET"), false);
    figure->setMaterialBitmap(KalvoDAE::kMaterial, std::make_shared<BitmapData>(8, 8, true, 0xFF884422));
    renderer->daeHolder()->addChild(figure);
    renderer->initializeAnimationChangerIfNeeded(true);
    ASSERT_TRUE(pump([&] { return renderer->animationHasLoaded(); }));

    const std::string base = kUserDir + "/Pets/1700000000000";
    // The ticket is made by hand for the folder above the base, so this save does not go through
    // the ticket request.
    auto ticket = std::make_shared<PermissionTicket>();
    ticket->setPath(Text(kUserDir + "/Pets"));
    const auto table = renderer->animations();
    // The upload is told beforehand how many files will come, here three thumbnails and seven
    // animations. The same table goes to the render thread, so the two agree on the rows.
    auto upload = std::make_shared<creatorAvatar::UploadThread>(
        Text(base), creatorAvatar::RenderThread::fileCountOf(table->rows(), false), ticket,
        std::weak_ptr<IContextFacade>());
    auto job = std::make_shared<creatorAvatar::RenderThread>(renderer, table, upload, false, parent);
    auto collector = std::make_shared<creatorAvatar::Collector>();
    collector->addUploadThread(upload);
    collector->addRenderThread(job);
    bool done = false;
    std::string failed;
    // Both listeners are in place before the job starts, so neither the end nor an early fault can
    // be missed.
    auto doneSub = collector->addEventListener(Text(creatorAvatar::Collector::ALL_THREADS_FINISHED),
                                               [&](platform::Event&) { done = true; });
    auto failSub = upload->addEventListener(
        Text(creatorAvatar::UploadThread::UPLOAD_OPERATION_FAILED),
        [&](platform::Event& e) { failed = coerceText(static_cast<KalvoVMDataEvent&>(e).data).str(); });
    const int64_t started = client.clock().nowMs();
    job->start();
    // A fault ends the wait as well, and the next line then shows its message instead of a bare
    // timeout.
    ASSERT_TRUE(pump([&] { return done || !failed.empty(); }, 20000)) << job->stopReason();
    ASSERT_TRUE(failed.empty()) << failed;
    // With 52 images and 100 ms for each, the save takes at least 5.2 seconds. This is only a
    // lower bound, as rendering and storing add to it.
    EXPECT_GE(client.clock().nowMs() - started, 52 * creatorAvatar::RenderThread::kPetImageDelayMs);

    const auto batches = s3_.batches();
    ASSERT_EQ(batches.size(), 10u);
    std::vector<std::string> names;
    for (const auto& batch : batches) {
        // A pet has no files for directions, so each batch holds a single file.
        ASSERT_EQ(batch.size(), 1u);
        names.push_back(batch[0].path.substr(base.size() + 1));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"thumb/preview_100.png", "thumb/preview_150.png",
                                               "thumb/preview_300.png", "swf/main.swf", "swf/walk.swf", "swf/eat.swf",
                                               "swf/playdead.swf", "swf/beg.swf", "swf/jump.swf", "swf/dance.swf"}));
    for (std::size_t i = 3; i < batches.size(); ++i) {
        const auto& f = batches[i][0];
        SCOPED_TRACE(f.path);
        EXPECT_EQ(f.contentType, "application/x-shockwave-flash");
        // Cuts "swf/" from the front and ".swf" from the end: "swf/walk.swf" has 12 characters,
        // and the 12 - 8 = 4 after the first four are "walk".
        const std::string name = names[i].substr(4, names[i].size() - 8);
        Movie stored(true, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(f.data.data()), f.data.size()));
        Movie original(true, templates[name]);
        ASSERT_TRUE(stored.isParsed()) << stored.failure();
        // The tags are compared pair by pair below, so both files must have the same number of
        // them in the same order.
        ASSERT_EQ(stored.tags().size(), original.tags().size());
        int replaced = 0;
        for (std::size_t t = 0; t < stored.tags().size(); ++t) {
            const auto& a = *stored.tags()[t];
            const auto& b = *original.tags()[t];
            ASSERT_EQ(a.tagType(), b.tagType()) << t;
            // These are the image tags (35) and the shape tags (32). They are expected to change,
            // so they are counted rather than compared.
            if (a.tagType() == 35 || a.tagType() == 32) {
                replaced += a.data() != b.data();
                continue;
            }
            // FileAttributes is the one tag the writer may set.
            if (a.tagType() != 69) {
                EXPECT_EQ(a.data(), b.data()) << "tag " << t << " code " << a.tagType();
            }
        }
        // Each image accounts for two changed tags, so main with its 15 images needs 30. A single
        // image or shape left as it was in the template makes the count too small.
        EXPECT_EQ(replaced, 2 * int(original.getJpeg3Tags().size())) << "every image and its shape are new";
    }
}

}  // namespace
}  // namespace kalvo::savetest
