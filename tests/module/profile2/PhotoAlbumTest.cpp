// The photo album tab of a profile window takes the photo handed with "openPhotos": however the
// window was when the photo came, the album shows it in its create-photo mode with the notice that
// nothing is kept on the server, and the model lets go of it; records that hold no picture leave
// the album at its listing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "domain/Core.gen.h"
#include "module/profile2/ProfileWindowFixture.h"
#include "module/profile2/model/ModuleMediatorMappings.h"
#include "module/profile2/view/PhotoAlbumModuleComponent.h"
#include "module/profile2/view/PhotoEditorCanvas.h"
#include "platform/ui/controls/Label.h"
#include "platform/value/ByteArray.h"
#include "support/PictureBytes.h"
#include "support/render/RenderSupport.h"
#include "support/ui/Named.h"

namespace kalvo::profile2test {
namespace {

using M = ModuleMediatorMappings;

// Photo and thumbnail get clearly different colours, so one sampled pixel tells which of the two
// the canvas shows.
constexpr uint32_t kPhotoColour = 0x3366CC;
constexpr uint32_t kThumbColour = 0xCC6633;
// The waiting case puts just a base profile in the cache under this id, which is what leaves its
// window without a view at first.
constexpr int32_t kWaitingId = 4711;

// Wraps bytes as a stored file with the marker as a metadata key. The content type says JPEG
// whatever the bytes are, so a broken record can be found out by its content alone.
Value record(const char* marker, std::vector<uint8_t> bytes) {
    auto file = std::make_shared<S3File>();
    auto meta = makeObject();
    meta->set(Text(marker), Value(Text("1")));
    file->setMetaData(std::move(meta));
    file->setContentType(Text("image/jpeg"));
    auto data = std::make_shared<ByteArray>();
    data->writeBytes(bytes);
    // Writing leaves the position at the end of the data; without the rewind a reader starting
    // from the position would find no bytes.
    data->setPosition(0);
    file->setData(std::move(data));
    return Value(std::static_pointer_cast<Object>(file));
}

// What the photo booth hands over: {image, thumb}.
Value handed(Value image, Value thumb) {
    // Either value may be null: the key is then still set, so the album meets an object with an
    // empty entry rather than one without it.
    auto data = makeObject();
    data->set(Text("image"), std::move(image));
    data->set(Text("thumb"), std::move(thumb));
    return Value(std::move(data));
}

// The sizes differ as well as the colours: a canvas photo 64 wide is the full picture, one 16 wide
// would be the thumbnail.
Value boothPhoto() {
    return handed(record("isphoto", testing::makeJpeg(64, 45, kPhotoColour)),
                  record("isthumb", testing::makeJpeg(16, 11, kThumbColour)));
}

// JPEG does not give back exact colours, hence the tolerance of 24; the mask drops the alpha byte
// before comparing.
bool near(uint32_t argb, uint32_t rgb) {
    return platform::testing::channelDiff(argb & 0xFFFFFF, rgb) <= 24;
}

// Adds the two steps the tests share: handing a photo to an open window, and fetching the album in
// a state where its children can be examined.
class PhotoAlbumTest : public ProfileWindowTest {
protected:
    // Gives null when another tab is selected or the selected component is no album, so asserting
    // the result also checks the tab. Calling it again for the same album is allowed; the first
    // test does so to compare the pointers.
    std::shared_ptr<PhotoAlbumModuleComponent> shownAlbum(const Profile2Mediator& window) {
        const auto& data = window.view()->componentData;
        if (data.selectedModuleIndex != indexOf(window, M::PHOTO_ALBUM_MODULE)) return nullptr;
        auto album = std::dynamic_pointer_cast<PhotoAlbumModuleComponent>(data.moduleViewComponent);
        if (album) {
            // Nothing lays the component out by itself here, so it is initialized and validated by
            // hand before its canvas and notice are read.
            album->initialize();
            album->validateNow();
        }
        return album;
    }
    // A tab the window does not have gives the number of tabs, one past the last valid index.
    static int indexOf(const Profile2Mediator& window, std::string_view tab) {
        const auto& tabs = window.tabMediators();
        return int(std::find(tabs.begin(), tabs.end(), tab) - tabs.begin());
    }
    // The photo booth's request, as the controller passes it to an open window.
    static void openPhotos(int32_t id, const Value& photo) {
        // The window is reached through its context and interface, not through its view, so the
        // same call also works while the view does not exist yet.
        Contexts::get(windowName(id).view())->as<IProfile2>().maximizeWindow(Text("openPhotos"), photo);
    }
};

// Each way ends in the same checks after the switch; the ways differ in whether the photo meets a
// window not yet made, one showing some tab, or one without a view.
TEST_F(PhotoAlbumTest, TheHandedPhotoShowsInTheAlbumWithTheNoticeHoweverTheWindowWas) {
    enum class Way { NewWindow, OpenOnAnotherTab, OpenOnTheAlbum, WaitingForTheProfile };
    struct Case {
        const char* what;
        Way way;
    };
    const Case cases[] = {
        {"a new own window", Way::NewWindow},
        {"the own window open on its first tab", Way::OpenOnAnotherTab},
        {"the own window open on its album", Way::OpenOnTheAlbum},
        {"a window still waiting for its profile", Way::WaitingForTheProfile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Value photo = boothPhoto();
        // A fresh model for each case, kept by the test, so the check that the photo was let go
        // cannot be met by an earlier case.
        std::shared_ptr<ProfileProxy2> model = std::make_shared<ProfileProxy2>();
        std::shared_ptr<Profile2Mediator> window;
        int32_t id = kOwnId;
        switch (c.way) {
            case Way::NewWindow:
                // Here nothing calls the window: the photo waits in the model before the window is
                // made and is picked up on opening.
                model->showPhotos = true;
                model->photoToAdd = photo;
                window = open(kOwnId, model);
                break;
            case Way::OpenOnAnotherTab:
            case Way::OpenOnTheAlbum:
                window = open(kOwnId, model);
                if (c.way == Way::OpenOnTheAlbum) {
                    // The listing state is checked first, so the later checks prove a change: the
                    // notice goes from "keeps no photos on the server" to "not kept on the
                    // server".
                    select(*window, Value(Text(M::PHOTO_ALBUM_MODULE)));
                    auto empty = shownAlbum(*window);
                    ASSERT_TRUE(empty);
                    EXPECT_FALSE(empty->creatingPhoto());
                    EXPECT_FALSE(empty->canvas()->visible());
                    EXPECT_NE(testing::named<platform::TextControl>(*empty, "photoAlbumNotice")
                                  ->text()
                                  .str()
                                  .find("keeps no photos on the server"),
                              std::string::npos);
                }
                openPhotos(kOwnId, photo);
                break;
            case Way::WaitingForTheProfile: {
                id = kWaitingId;
                auto base = std::make_shared<BaseProfileInfo>();
                base->setProfileId(kWaitingId);
                base->setName(Text("Cid"));
                // With the base profile alone in the cache the window opens but has no view, so
                // the photo has to be remembered until the full profile arrives.
                cache->updateBaseProfileInfo(base);
                window = open(kWaitingId, model);
                ASSERT_FALSE(window->view());
                openPhotos(kWaitingId, photo);
                auto ask = std::find_if(client.rpcCalls().calls.begin(), client.rpcCalls().calls.end(),
                                        [](const auto& call) { return call.operation == "getProfileInfo"; });
                ASSERT_NE(ask, client.rpcCalls().calls.end());
                auto full = std::make_shared<ExternalProfileInfo>();
                full->setProfileId(kWaitingId);
                full->setName(Text("Cid"));
                // Answering the recorded call by hand delivers the full profile; after this the
                // view must exist and already show the album.
                ask->responder->result(Value(std::make_shared<platform::ResultEvent>(
                    Value(std::static_pointer_cast<Object>(full)), nullptr, nullptr)));
                break;
            }
        }
        ASSERT_TRUE(window->view());
        auto album = shownAlbum(*window);
        ASSERT_TRUE(album) << "the album tab is selected";
        EXPECT_EQ(album->photoMode().str(), PhotoEditorCanvas::CREATE_PHOTO);
        EXPECT_TRUE(album->folderListing());
        // The records are compared with the ones handed over, while the canvas is checked by size
        // and colour, which shows that the bytes were really decoded.
        EXPECT_TRUE(strictEquals(album->newImage(), photo.asObject()->get("image")));
        EXPECT_TRUE(strictEquals(album->newThumb(), photo.asObject()->get("thumb")));
        ASSERT_TRUE(album->canvas()->photo());
        EXPECT_EQ(album->canvas()->photo()->width(), 64);
        // The point (32, 22) is the middle of the 64 by 45 picture, away from its edges.
        EXPECT_TRUE(near(album->canvas()->photo()->getPixel(32, 22), kPhotoColour));
        EXPECT_TRUE(album->canvas()->visible());
        EXPECT_NE(testing::named<platform::TextControl>(*album, "photoAlbumNotice")
                      ->text()
                      .str()
                      .find("not kept on the server"),
                  std::string::npos)
            << testing::named<platform::TextControl>(*album, "photoAlbumNotice")->text().str();
        EXPECT_TRUE(model->photoToAdd.isNullish()) << "taken once";

        // Selecting the album again takes nothing new and keeps the photo.
        select(*window, Value(0));
        select(*window, Value(Text(M::PHOTO_ALBUM_MODULE)));
        EXPECT_EQ(shownAlbum(*window), album);
        EXPECT_EQ(album->canvas()->photo()->width(), 64);
        // Three of the cases use the own id, so this window's context has to go before the next
        // case opens one under the same name.
        client.facade().deleteContext(windowName(id));
        opened.clear();
    }
}

// When the photo cannot be read the thumbnail may take its place; when neither can, the album
// stays at its listing and still lets go of the record.
TEST_F(PhotoAlbumTest, RecordsWithoutAReadablePictureLeaveTheAlbumAtItsListing) {
    const Value goodThumb = record("isthumb", testing::makeJpeg(16, 11, kThumbColour));
    struct Case {
        std::string what;
        Value data;
        bool shown;  // the thumbnail stands in
    };
    // Just one case expects a picture, and the bad files are appended after it, so they also check
    // that an album which showed a picture returns to its listing.
    std::vector<Case> cases = {
        {"no object", Value(Text("photo")), false},
        {"no records", handed(Value(), Value()), false},
        {"records of another kind", handed(Value(makeObject()), Value(makeObject())), false},
        {"a record without bytes", handed(Value(std::static_pointer_cast<Object>(std::make_shared<S3File>())), Value()),
         false},
        {"a broken photo, its thumbnail readable", handed(record("isphoto", {0xFF, 0xD8, 0xFF}), goodThumb), true},
    };
    // The same bad bytes serve as photo and thumbnail, which rules out the thumbnail standing in.
    for (auto& bad : testing::badPictureFiles())
        cases.push_back({bad.what, handed(record("isphoto", bad.bytes), record("isthumb", bad.bytes)), false});
    auto window = open(kOwnId);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Leaving the album first means the handed data has to bring its tab back, even when it
        // holds no picture.
        select(*window, Value(0));
        openPhotos(kOwnId, c.data);
        auto album = shownAlbum(*window);
        ASSERT_TRUE(album);
        // This window was opened without a model from the test, so the one it uses is looked up
        // under the window's context name.
        auto model = std::dynamic_pointer_cast<ProfileProxy2>(
            client.facade().retrieveProxy(windowName(kOwnId), Text(ProfileProxy2::NAME)));
        ASSERT_TRUE(model);
        EXPECT_TRUE(model->photoToAdd.isNullish()) << "a photo that cannot be read never becomes readable";
        EXPECT_EQ(album->creatingPhoto(), c.shown);
        EXPECT_EQ(album->canvas()->visible(), c.shown);
        if (c.shown) {
            ASSERT_TRUE(album->canvas()->photo());
            // The middle of the 16 by 11 thumbnail; its colour proves that the canvas took the
            // thumbnail and not the photo.
            EXPECT_TRUE(near(album->canvas()->photo()->getPixel(8, 5), kThumbColour));
            EXPECT_TRUE(strictEquals(album->newThumb(), goodThumb));
        } else {
            EXPECT_FALSE(album->canvas()->photo());
            EXPECT_TRUE(album->newImage().isNullish());
        }
    }
}

}  // namespace
}  // namespace kalvo::profile2test
