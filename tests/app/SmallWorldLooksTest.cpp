// The small world's looks are folders that the client's own save wrote (smallworld_avatars,
// run by the first test that needs them): each user's avatar directory serves its folder as stored.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>

#include "support/avatars/AvatarFiles.h"
#include "support/smallworld/LookSaver.h"
#include "support/smallworld/SmallWorld.h"
#include "support/world/TestWorld.h"
#include "support/world/services/S3Service.h"

namespace kalvo::app {
namespace {

using testing::SmallWorld;

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The body of a compressed animation file ("CWS", version, length, then zlib).
std::string inflated(const std::string& file) {
    if (file.size() < 8 || file.compare(0, 3, "CWS") != 0) return {};
    uLongf size = 0;
    for (int i = 0; i < 4; ++i) size |= uLongf(static_cast<unsigned char>(file[4 + i])) << (8 * i);
    if (size < 8 || size > (1u << 24)) return {};
    std::string out(size - 8, '\0');
    uLongf got = out.size();
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &got, reinterpret_cast<const Bytef*>(file.data() + 8),
                   file.size() - 8) != Z_OK)
        return {};
    out.resize(got);
    return out;
}

// Every user of the small world shows the folder its own save stored: the 40 animation files and
// the three thumbnails, served byte for byte at the user's avatar directory, written by the
// client's animation file writer (its generated flag in every file, the movement flag in the
// walk's), and each user's look its own.
TEST(SmallWorldLooksTest, EachUsersAvatarDirectoryServesTheFolderItsSaveStored) {
    testing::TestWorld world;
    SmallWorld small(world);
    for (const auto& look : SmallWorld::looks())
        if (look.userId != SmallWorld::kUserId) small.addUser(look.userId, look.name);
    const std::string host = world.hosts().front();
    httplib::Client client("127.0.0.1", world.port(host));
    std::set<std::string> stills;
    for (const auto& look : SmallWorld::looks()) {
        SCOPED_TRACE(look.userId);
        const std::string path = SmallWorld::avatarPath(look.userId);
        const std::filesystem::path folder = std::filesystem::path(SmallWorld::savedLooksFolder()) / path.substr(1);
        EXPECT_EQ(small.avatarFiles().directory(path),
                  "http://" + host + ":" + std::to_string(world.port(host)) + path + "/swf");
        int animations = 0, thumbnails = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file()) continue;
            const std::string relative = std::filesystem::relative(entry.path(), folder).generic_string();
            SCOPED_TRACE(relative);
            const auto got = client.Get(path + "/" + relative);
            ASSERT_TRUE(got);
            ASSERT_EQ(got->status, 200);
            EXPECT_EQ(got->body, readFile(entry.path()));
            if (relative.rfind("thumb/", 0) == 0) {
                ++thumbnails;
                EXPECT_EQ(got->get_header_value("Content-Type"), "image/jpeg") << "as the storage keeps them";
                EXPECT_EQ(got->body.compare(1, 3, "PNG"), 0);
                continue;
            }
            ++animations;
            EXPECT_EQ(got->get_header_value("Content-Type"), "application/x-shockwave-flash");
            const std::string body = inflated(got->body);
            EXPECT_NE(body.find("generatedSwf"), std::string::npos);
            EXPECT_EQ(body.find("isMovement") != std::string::npos, relative.rfind("swf/walk", 0) == 0);
            if (relative == "swf/still.swf") stills.insert(got->body);
        }
        EXPECT_EQ(animations, 40);
        EXPECT_EQ(thumbnails, 3);
    }
    EXPECT_EQ(stills.size(), SmallWorld::looks().size()) << "each user's stand is its own look's";
}

// A small world whose looks' folder holds no save for one of its users does not start: the error
// names the user, the folder and the step that saves the looks.
TEST(SmallWorldLooksTest, AUserWithoutASavedLookIsAClearError) {
    const auto empty = std::filesystem::temp_directory_path() / ("kalvo-no-looks-" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    testing::TestWorld world;
    try {
        SmallWorld small(world, false, empty.string());
        ADD_FAILURE() << "the small world started without its user's look";
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("user " + std::to_string(SmallWorld::kUserId)), std::string::npos) << what;
        EXPECT_NE(what.find(empty.string()), std::string::npos) << what;
        EXPECT_NE(what.find("smallworld_avatars"), std::string::npos) << what;
    }
    std::filesystem::remove_all(empty);
}

// A save the storage refuses is no look: saving fails with the client's "uploadOperationFailed" and
// the storage's text, and nothing of it is left to write.
TEST(SmallWorldLooksTest, ASaveTheStorageRefusesFailsWithTheUploadFailure) {
    testing::TestWorld world;
    SmallWorld small(world, false, std::string());  // as the step's world: no looks yet
    testing::S3Service storage(world);
    world.script("S3Service", "store", 2, testing::WorldReply::failure("IllegalState.Quota", "the folder is full"));
    const auto stores = std::filesystem::temp_directory_path() / ("kalvo-look-refused-" + std::to_string(::getpid()));
    const SmallWorld::Look& look = SmallWorld::looks().front();
    try {
        saveLook(small, look, stores);
        ADD_FAILURE() << "the refused save succeeded";
    } catch (const SaveFailed& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("uploadOperationFailed"), std::string::npos) << what;
        EXPECT_NE(what.find("the folder is full"), std::string::npos) << what;
    }
    EXPECT_TRUE(storage.files().empty()) << "the client deleted the folder of the failed save";
    EXPECT_FALSE(std::filesystem::exists(stores)) << "the client's stores are removed";
}

}  // namespace
}  // namespace kalvo::app
