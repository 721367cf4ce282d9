/*
 * Checks the text that PathBuilder derives from ids, versions and settings, and which of the
 * reference objects it hands out are shared. Addresses are compared as strings, while pictures are
 * compared by pointer, because two requests for the same picture must give the same object. The S3
 * and room page cases first read without a base and then set one, so their statements cannot be
 * reordered.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/builder/PathBuilder.h"
#include "platform/value/Runtime.h"

namespace kalvo {
namespace {

class PathBuilderTest : public ::testing::Test {
protected:
    Runtime runtime;
};

// The id is cut into thousands: 1234567 gives 1, 234 and 567, and each group is padded to three
// digits, hence 001/234/567. The table covers padding, a zero id and both ways past nine digits.
TEST_F(PathBuilderTest, UserDirWritesThreeGroups) {
    const struct {
        int32_t id;
        const char* dir;
    } cases[] = {
        {1234567, "/User/001/234/567"},
        {42, "/User/000/000/042"},
        {0, "/User/000/000/000"},
        {1000, "/User/000/001/000"},
        {999999999, "/User/999/999/999"},
        // Large ids get a longer first group instead of failing.
        {1234567890, "/User/1234/567/890"},
        // Negative ids are taken as unsigned 32-bit (4294967295).
        {-1, "/User/4294/967/295"},
    };
    for (const auto& c : cases) EXPECT_EQ(PathBuilder::buildUserDir(c.id).str(), c.dir) << c.id;
}

TEST_F(PathBuilderTest, S3UrlsAndPathComparison) {
    EXPECT_TRUE(PathBuilder::buildS3Url("").isNull());
    EXPECT_EQ(PathBuilder::buildS3Url("/a/b").str(), "/a/b");  // before the login set the bases
    EXPECT_EQ(PathBuilder::buildS3Url("/a/b", "sig=1").str(), "/a/b?sig=1");
    PathBuilder::setS3Bases("http://pub.kalvo.com", "https://prot.kalvo.com");
    // With both bases set, the query decides which one is used: a plain path takes the first base,
    // a path with a signature takes the second.
    EXPECT_EQ(PathBuilder::buildS3Url("/a/b").str(), "http://pub.kalvo.com/a/b");
    EXPECT_EQ(PathBuilder::buildS3Url("/a/b", "sig=1").str(), "https://prot.kalvo.com/a/b?sig=1");

    EXPECT_TRUE(PathBuilder::comparePath("http://a.kalvo.com/x/y", "https://b.other.com/x/y"));
    EXPECT_FALSE(PathBuilder::comparePath("http://a.kalvo.com/x/y", "http://a.kalvo.com/x/z"));
    EXPECT_TRUE(PathBuilder::comparePath("abc/x", "xyz/x"));  // without ".com" the first three go
}

TEST_F(PathBuilderTest, ProfilePicturesUsePlaceholderForVersionsZeroAndTwo) {
    // The placeholder does not depend on the size or on how the version is unusable: 0, 2,
    // undefined and NaN all lead to the same object, although the calls ask for three different
    // sizes.
    auto placeholder = PathBuilder::buildProfileImageReference(5, Value(0), PathBuilder::LARGE);
    EXPECT_EQ(placeholder->uri().str(), ResourceRefImpl::CREATIONURI);
    EXPECT_EQ(placeholder->injectedClass().str(), PathBuilder::BrokenProfileImage);
    EXPECT_EQ(PathBuilder::buildProfileImageReference(5, Value(2), PathBuilder::SMALL), placeholder);
    EXPECT_EQ(PathBuilder::buildProfileImageReference(5, Value(), PathBuilder::MEDIUM), placeholder);
    EXPECT_EQ(PathBuilder::buildProfileImageReference(5, Value(std::nan("")), PathBuilder::MEDIUM), placeholder);

    auto v5 = PathBuilder::buildProfileImageReference(1234567, Value(5), PathBuilder::SMALL);
    EXPECT_EQ(v5->uri().str(), "resource:/User/001/234/567/Images/small.jpg");
    EXPECT_TRUE(v5->injectedClass().empty());
    EXPECT_EQ(PathBuilder::buildProfileImageReference(1234567, Value(5), PathBuilder::SMALL), v5);
    // A new version gives a new reference with an unchanged URI. The version is part of what tells
    // references apart but is not written into the address, so comparing URIs alone would miss a
    // changed picture.
    auto v6 = PathBuilder::buildProfileImageReference(1234567, Value(6), PathBuilder::SMALL);
    EXPECT_NE(v6, v5);
    EXPECT_EQ(v6->uri(), v5->uri());
}

TEST_F(PathBuilderTest, EventPicturesHaveTheirOwnPlaceholders) {
    auto profile = PathBuilder::buildProfileImageReference(9, Value(0));
    auto event = PathBuilder::buildEventImageReference(9, Value(0));
    EXPECT_NE(event, profile);
    EXPECT_EQ(event->injectedClass().str(), PathBuilder::BrokenEventImage);
    EXPECT_EQ(PathBuilder::buildEventImageReference(9, Value(0)), event);

    // An undefined version is treated differently here than for profiles: the event picture gets
    // its real address, and only version 0 was seen above to give the placeholder.
    auto unversioned = PathBuilder::buildEventImageReference(9, Value(), PathBuilder::MEDIUM);
    EXPECT_EQ(unversioned->uri().str(), "resource:/Event/000/000/009/Images/medium.jpg");
    EXPECT_TRUE(unversioned->injectedClass().empty());
}

TEST_F(PathBuilderTest, RoomTaskAndTeaserPictures) {
    EXPECT_EQ(PathBuilder::buildRoomImageReference("/Rooms/1", "SKU7", Value(0))->uri().str(),
              "resource:/RoomTemplates/Preview/SKU7");
    // Without a usable version the room path plays no part, so two rooms made from the same SKU
    // share one preview reference.
    EXPECT_EQ(PathBuilder::buildRoomImageReference("/Rooms/1", "SKU7", Value(2)),
              PathBuilder::buildRoomImageReference("/Rooms/2", "SKU7", Value()));
    auto thumb = PathBuilder::buildRoomImageReference("/Rooms/1", "SKU7", Value(3));
    EXPECT_EQ(thumb->uri().str(), "resource:/Rooms/1/Thumb");
    EXPECT_NE(PathBuilder::buildRoomImageReference("/Rooms/1", "SKU7", Value(4)), thumb);

    EXPECT_EQ(PathBuilder::buildTaskImageReference(1234)->uri().str(),
              "resource:/UserTask/000/001/234/Images/large.jpg");

    auto teaser = PathBuilder::buildTaskTeaserImageReference("beach");
    EXPECT_EQ(teaser->uri().str(), "resource:/UserTask/TaskTeaser/beach");
    // An empty name and the literal name "default" both end at one built-in teaser object.
    auto builtIn = PathBuilder::buildTaskTeaserImageReference("");
    EXPECT_EQ(builtIn->uri().str(), "default");
    EXPECT_EQ(builtIn->injectedClass().str(), PathBuilder::DefaultTaskTeaser);
    EXPECT_EQ(PathBuilder::buildTaskTeaserImageReference("default"), builtIn);
}

TEST_F(PathBuilderTest, UserRoomPageAddress) {
    // No site is built in: without the setting there is no address.
    EXPECT_TRUE(PathBuilder::buildUserRoomVanityURLFromIsrn("0-1234-2").isNull());
    PathBuilder::setUserRoomPageBase("http://www.kalvo.test");
    EXPECT_EQ(PathBuilder::buildUserRoomVanityURLFromIsrn("0-1234-2").str(), "http://www.kalvo.test/id/1234/2");
    EXPECT_EQ(PathBuilder::buildUserRoomVanityURLFromIsrn("0-1234-2-5").str(), "http://www.kalvo.test/id/1234/2");
    // Rejected forms: a first part other than 0, a missing third part, an empty text, and an empty
    // second or third part. A fourth part, as in the line above, is ignored instead.
    for (const char* id : {"1-1234-2", "0-1234", "", "x-1-2", "0--2", "0-12-"})
        EXPECT_TRUE(PathBuilder::buildUserRoomVanityURLFromIsrn(id).isNull()) << id;
}

}  // namespace
}  // namespace kalvo
