/*
 * Looks pictures up in the catalogue by string key and checks which keys each family of pictures
 * knows, which keys lead to one shared class, and which animation types have a picture. These
 * lookups give back ClassInfo pointers, so the tests compare addresses and set up no Runtime for
 * it. The size test goes further: it registers the art with a Runtime, creates objects from the
 * classes found and measures them. The last test leaves the catalogue aside and checks that a clip
 * on a test stage raises change events as its setters are called.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/events/Event.h"
#include "platform/value/ClassInfo.h"
#include "platform/value/Runtime.h"
#include "support/ui/UITestStage.h"
#include "uikit/view/images/KalvoAssetClip.h"
#include "uikit/view/images/KitArt.h"
#include "uikit/view/images/MarkgroupAssets.h"

namespace kalvo {
namespace {

const MarkgroupAssets& catalogue() {
    return MarkgroupAssets::instance();
}

// Sends each key through all six lookups, so the test fails both when a key is missing from its
// own family and when it turns up in a second one. A null result stands for an unknown key.
TEST(MarkgroupAssets, EachFamilyHoldsOnlyItsOwnKeys) {
    using Lookup = const ClassInfo* (*)(std::string_view);
    struct Case {
        const char* key;
        bool mark, emote, menu, teaser, frame, animation;
    };
    // The lambdas capture nothing, so they convert to the plain function pointer type Lookup. That
    // gives the five lookups on the instance and the static getAnimationByType one common shape.
    const Lookup mark = [](std::string_view k) { return catalogue().getImageByID(k); };
    const Lookup emote = [](std::string_view k) { return catalogue().emoteByID(k); };
    const Lookup menu = [](std::string_view k) { return catalogue().menuItemByID(k); };
    const Lookup teaser = [](std::string_view k) { return catalogue().getTeaserById(k); };
    const Lookup frame = [](std::string_view k) { return catalogue().getGroupAssetById(k); };
    const Lookup animation = [](std::string_view k) { return MarkgroupAssets::getAnimationByType(k); };
    // Many rows sit at the edge of a range: group 2 knows slot 24 but not 25, group 3 knows 19 but
    // not 20, group 4 knows 4 but not 5. Slot 12 of group 3 is a gap inside its range, with a grey
    // picture but no coloured one. The frame rows show that case counts: MASTER is found and
    // master is not.
    for (const Case& c : {
             Case{"markgroup2_slot3_image", true, false, false, false, false, false},
             Case{"markgroup2_slot24_image_grey", true, false, false, false, false, false},
             Case{"markgroup2_slot25_image", false, false, false, false, false, false},
             Case{"markgroup3_slot12_image", false, false, false, false, false, false},
             Case{"markgroup3_slot12_image_grey", true, false, false, false, false, false},
             Case{"markgroup3_slot19_image", true, false, false, false, false, false},
             Case{"markgroup3_slot20_image", false, false, false, false, false, false},
             Case{"markgroup4_slot4_image", true, false, false, false, false, false},
             Case{"markgroup4_slot5_image", false, false, false, false, false, false},
             Case{"markgroup1_slot1_image", false, false, false, false, false, false},
             Case{"markgroup1_slot1_image_grey", false, false, false, false, false, false},
             Case{"emote_cry_Icon", false, true, false, false, false, false},
             Case{"emote_kiss_Icon", false, true, false, false, false, false},
             Case{"leftMenu_kissIcon", false, false, true, false, false, false},
             Case{"leftMenu_visitRoomIcon_grey", false, false, true, false, false, false},
             Case{"inviteToGroupIcon", false, false, true, false, false, false},
             Case{"teaser_native_Image", false, false, false, true, false, false},
             Case{"group_frame_MASTER", false, false, false, false, true, false},
             Case{"group_frame_master", false, false, false, false, false, false},
             Case{"wave", false, false, false, false, false, true},
             Case{"run", false, false, false, false, false, false},
             Case{"", false, false, false, false, false, false},
         }) {
        // Streaming the key names the failing row, and EXPECT rather than ASSERT lets the
        // remaining rows run.
        EXPECT_EQ(mark(c.key) != nullptr, c.mark) << c.key;
        EXPECT_EQ(emote(c.key) != nullptr, c.emote) << c.key;
        EXPECT_EQ(menu(c.key) != nullptr, c.menu) << c.key;
        EXPECT_EQ(teaser(c.key) != nullptr, c.teaser) << c.key;
        EXPECT_EQ(frame(c.key) != nullptr, c.frame) << c.key;
        EXPECT_EQ(animation(c.key) != nullptr, c.animation) << c.key;
    }
}

// Compares classes by address. Sharing crosses families (an emote and a menu item) and groups,
// where slot numbers do not carry over: slot 9 of group 3 is slot 11 of group 2.
TEST(MarkgroupAssets, KeysThatShareAPictureNameOneClassAndOthersDoNot) {
    const MarkgroupAssets& a = catalogue();
    struct Same {
        const ClassInfo *one, *other;
        bool same;
        const char* what;
    };
    for (const Same& s : {
             Same{a.emoteByID("emote_kiss_Icon"), a.menuItemByID("leftMenu_kissIcon"), true, "kiss"},
             Same{a.menuItemByID("inviteToGroupIcon"), a.menuItemByID("visitGroupIcon"), true, "group"},
             Same{a.getImageByID("markgroup3_slot9_image"), a.getImageByID("markgroup2_slot11_image"), true,
                  "journalist"},
             Same{a.getImageByID("markgroup3_slot11_image_grey"), a.getImageByID("markgroup2_slot9_image_grey"), true,
                  "DJ grey"},
             Same{a.getImageByID("markgroup3_slot12_image_grey"), a.getImageByID("markgroup2_slot10_image_grey"), true,
                  "guide grey"},
             Same{a.getImageByID("markgroup2_slot10_image"), a.getImageByID("markgroup2_slot10_image_grey"), false,
                  "info sign and guide"},
             Same{a.getImageByID("markgroup3_slot4_image"), a.getImageByID("markgroup3_slot4_image_grey"), false,
                  "flame and torch"},
             Same{a.getImageByID("markgroup3_slot1_image"), a.getImageByID("markgroup2_slot1_image"), false, "own"},
             Same{a.menuItemByID("leftMenu_twinkleIcon"), a.menuItemByID("leftMenu_winkIcon"), false, "faces"},
             Same{a.menuItemByID("leftMenu_visitRoomIcon"), a.menuItemByID("leftMenu_visitRoomIcon_grey"), false,
                  "room grey"},
         }) {
        // Without this check two unknown keys would both give null, compare equal and let a `same`
        // row pass.
        ASSERT_TRUE(s.one && s.other) << s.what;
        EXPECT_EQ(s.one == s.other, s.same) << s.what;
    }
}

// The expected classes come from the menu lookup, which ties the animation pictures to the menu's
// own. If those menu keys change, this test stops at the ASSERT instead of comparing against null.
TEST(MarkgroupAssets, AnimationTypesGiveTheDanceOrTheWavingPicture) {
    const ClassInfo* dance = catalogue().menuItemByID("leftMenu_danceIcon");
    const ClassInfo* waving = catalogue().menuItemByID("leftMenu_winkIcon");
    ASSERT_TRUE(dance && waving);
    for (const char* type : {"still", "walk", "sit", "lie", "dance", "idle1", "idle2", "appear"})
        EXPECT_EQ(MarkgroupAssets::getAnimationByType(type), dance) << type;
    EXPECT_EQ(MarkgroupAssets::getAnimationByType("wave"), waving);
    // An unknown type gives null and not the dance picture as a fallback. The three probes are a
    // number past idle2, a different case, and a key that belongs to the menu family.
    for (const char* type : {"idle3", "Walk", "leftMenu_danceIcon"})
        EXPECT_EQ(MarkgroupAssets::getAnimationByType(type), nullptr) << type;
}

TEST(MarkgroupAssets, PicturesAreRegisteredArtOfTheirSize) {
    Runtime runtime;
    // Declared before any art is created, so the runtime and its scope are destroyed after the art
    // objects below.
    Runtime::Scope scope(runtime);
    // Has to come before findClass and createKitArt, which look classes up by name in this
    // registry.
    registerKitArt(runtime.classes());
    struct Case {
        const ClassInfo* picture;
        double width, height;
    };
    const MarkgroupAssets& a = catalogue();
    for (const Case& c :
         {Case{a.getTeaserById("teaser_facebook_Image"), 74, 72}, Case{a.getGroupAssetById("group_frame_WOOD"), 64, 64},
          Case{a.getImageByID("markgroup4_slot1_image"), 16, 16}, Case{a.emoteByID("emote_angel_Icon"), 20, 20}}) {
        ASSERT_TRUE(c.picture);
        // createKitArt receives just a name, so that name must lead back to the very ClassInfo the
        // catalogue gave out. A second class registered under the same name would fail here.
        EXPECT_EQ(runtime.classes().findClass(c.picture->qualifiedName()), c.picture);
        auto art = createKitArt(runtime.classes(), c.picture->qualifiedName());
        ASSERT_TRUE(art) << c.picture->qualifiedName();
        EXPECT_EQ(&art->classInfo(), c.picture);
        EXPECT_EQ(art->width(), c.width) << c.picture->qualifiedName();
        EXPECT_EQ(art->height(), c.height) << c.picture->qualifiedName();
    }
    // The cast to CataloguePicture is needed to reach color(), and it gives null if the created
    // art is of another type, which the ASSERT below catches.
    auto coloured = std::dynamic_pointer_cast<CataloguePicture>(
        createKitArt(runtime.classes(), a.getImageByID("markgroup2_slot1_image")->qualifiedName()));
    auto grey = std::dynamic_pointer_cast<CataloguePicture>(
        createKitArt(runtime.classes(), a.getImageByID("markgroup2_slot1_image_grey")->qualifiedName()));
    ASSERT_TRUE(coloured && grey);
    const uint32_t g = grey->color();
    // A colour is grey when its three channels are equal. For 0x808080 each one is 0x80 and the
    // test passes; for 0x808081 red differs from blue and it fails.
    EXPECT_TRUE(((g >> 16) & 0xFF) == (g & 0xFF) && ((g >> 8) & 0xFF) == (g & 0xFF)) << std::hex << g;
    EXPECT_NE(coloured->color(), g);
}

}  // namespace
}  // namespace kalvo

namespace kalvo {
namespace {

TEST(KalvoAssetClip, RaisesAChangeOnlyForTheTypesListenedTo) {
    testing::UITestStage ui;
    auto clip = ui.add(std::make_shared<KalvoAssetClip>());
    std::vector<std::string> raised;
    // No listener exists yet, and the setters must still store their values; listening affects the
    // events and not the properties.
    clip->setX(5);
    clip->setScaleX(2);
    ui.validate();
    EXPECT_EQ(clip->x(), 5);
    EXPECT_EQ(clip->scaleX(), 2);
    auto sub = clip->addEventListener(Text("yChanged"), [&](Event& e) { raised.push_back(e.type().str()); });
    // Three other properties change while yChanged is the one type listened to, so a setter that
    // raised the wrong type would show up in `raised`.
    clip->setX(10);
    clip->setScaleX(3);
    clip->setScaleY(3);
    EXPECT_TRUE(raised.empty());
    clip->setY(7);
    EXPECT_EQ(clip->y(), 7);
    EXPECT_EQ(raised, (std::vector<std::string>{"yChanged"}));

    raised.clear();
    std::vector<platform::Subscription> subs;
    for (const char* type : {"xChanged", "scaleXChanged", "scaleYChanged"})
        subs.push_back(clip->addEventListener(Text(type), [&](Event& e) { raised.push_back(e.type().str()); }));
    clip->setX(11);
    clip->setScaleX(0.5);
    clip->setScaleY(0.25);
    // The setters ran in this order with no validate() between them and this check, so the events
    // must arrive during the calls. The yChanged listener is still attached but stays silent,
    // because y is not touched here.
    EXPECT_EQ(raised, (std::vector<std::string>{"xChanged", "scaleXChanged", "scaleYChanged"}));
    EXPECT_EQ(clip->scaleY(), 0.25);
}

}  // namespace
}  // namespace kalvo
