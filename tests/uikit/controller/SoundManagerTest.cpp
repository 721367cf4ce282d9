/*
 * Checks how SoundManager keeps the ambient volume, persists it and applies it to playing sounds.
 * Most tests register a manager in its context and reach it through the context proxy, with a
 * LocalStore in a temporary directory behind it. A volume change goes to the volume object, to the
 * global transform and to the registered channels, and it reaches the store when the caller asks
 * for that. Restoring reads the store again, or falls back to the default where no usable value is
 * kept. SoundEffectPlayer is then tested on top of this, since its playbacks are scaled by the
 * same ambient volume.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "platform/store/LocalStores.h"
#include "support/client/CoreTest.h"
#include "uikit/ClientTypeBridges.h"
#include "uikit/controller/SoundEffectPlayer.h"
#include "uikit/controller/SoundManager.h"
#include "uikit/model/SoundEffectMapping.h"
#include "uikit/view/sound/KalvoSound.h"
#include "uikit/view/sound/SoundChannel.h"

namespace kalvo {
namespace {

// Gives each test its own store directory and removes it afterwards, so volumes stored by one test
// are not read by another.
class SoundManagerTest : public testing::CoreTest {
protected:
    SoundManagerTest() {
        registerClientTypeBridges(TypeBridges::of(runtime));  // as start-up does
        stores = std::make_shared<LocalStores>(dir.string(), runtime.classes());
    }
    ~SoundManagerTest() override {
        // Members are destroyed after this body has run, so the stores are released by hand before
        // their directory is deleted.
        stores.reset();
        std::filesystem::remove_all(dir);
    }
    // Goes through the current stores member on each call, so after a test replaces that member it
    // returns a store of the new set.
    std::shared_ptr<LocalStore> store() { return stores->getLocal(SoundManager::kStoreName, "/"); }
    // The manager registered in its context, as start-up does.
    std::shared_ptr<SoundManager> start() {
        auto manager = std::make_shared<SoundManager>();
        // The store is set before the context is created. A manager returned from here has already
        // taken over the stored volume, with no restore call by the test.
        manager->setStore(store());
        facade->createContext(contexts::SoundManager, Text(), {}, {manager});
        return manager;
    }
    // Looks the context up on each call, so the tests use the manager by the same route as its
    // callers and not through the object itself.
    ISoundManager::Stub proxy() { return Contexts::get(contexts::SoundManager)->as<ISoundManager>(); }

    // The test's name is part of the path. GoogleTest sets the current test info before it
    // constructs the fixture, so it can be read in this initializer.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("kalvo-sound-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                 "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::shared_ptr<LocalStores> stores;
};

TEST_F(SoundManagerTest, FirstRunUsesTheDefaultAndWritesNothing) {
    start();
    EXPECT_DOUBLE_EQ(proxy().ambientSoundVolumeObject()->volume(), SoundManager::kDefaultVolume);
    // Starting with the default must not write it, so a store without the key still means that no
    // volume was ever chosen.
    EXPECT_FALSE(store()->has(SoundManager::kVolumeKey));
    EXPECT_EQ(proxy().managedSound(), nullptr);
}

TEST_F(SoundManagerTest, StoredMuteIsRestoredAndAStoredChangePersists) {
    auto stored = store();
    // Zero is a real stored volume and must not be taken for a missing one, which would bring back
    // the default.
    stored->set(SoundManager::kVolumeKey, Value(0.0));
    stored->flush();
    auto manager = start();
    auto volume = proxy().ambientSoundVolumeObject();
    EXPECT_EQ(volume->volume(), 0);

    std::vector<double> heard;
    // The listener reads the volume from the object, so the recorded numbers also show that the
    // new value is in place before the event fires.
    auto sub = volume->addEventListener(Text(SoundVolumeObject::VOLUME_CHANGED),
                                        [&](Event&) { heard.push_back(volume->volume()); });
    proxy().setAmbientVolume(0.4);  // not stored
    proxy().setAmbientVolume(1, true);
    // Both changes are announced; whether a change is stored makes no difference to listeners.
    EXPECT_EQ(heard, (std::vector<double>{0.4, 1}));

    // Another process (a fresh set of stores) reads what was flushed.
    stores.reset();
    // A new set opened on the same directory has to read the 1 from disk, which shows that the
    // storing call flushed it.
    stores = std::make_shared<LocalStores>(dir.string(), runtime.classes());
    EXPECT_EQ(store()->get(SoundManager::kVolumeKey).asNumber(), 1);

    // The value already stored is neither written nor flushed again.
    manager->setStore(store());
    // The store already holds 1, so even with the store flag set it must stay clean.
    manager->setAmbientVolume(1, true);
    EXPECT_FALSE(store()->dirty());
    // This 0.5 is not stored, so restoring goes back to the 1 in the store and not to the previous
    // value in memory.
    manager->setAmbientVolume(0.5, false);
    manager->restoreAmbientVolume();
    EXPECT_EQ(volume->volume(), 1);
}

TEST_F(SoundManagerTest, WithoutAStoreNothingIsKept) {
    auto manager = std::make_shared<SoundManager>();  // no application, so no store to open
    facade->createContext(contexts::SoundManager, Text(), {}, {manager});
    EXPECT_EQ(manager->store(), nullptr);
    // With no store the flag has nothing to write to. The volume still becomes 0.2, and the
    // restore below finds no kept value and gives the default.
    proxy().setAmbientVolume(0.2, true);
    EXPECT_DOUBLE_EQ(manager->ambientSoundVolumeObject()->volume(), 0.2);
    proxy().restoreAmbientVolume();
    EXPECT_DOUBLE_EQ(manager->ambientSoundVolumeObject()->volume(), SoundManager::kDefaultVolume);
}

TEST_F(SoundManagerTest, StoredValuesThatAreNoVolume) {
    struct Case {
        Value stored;
        double volume;
        const char* what;
    };
    // Text, a Boolean and NaN fall back to the default, while numbers outside 0 to 1 are clamped:
    // 3.5 becomes 1 and -1 becomes 0.
    for (const Case& c : {Case{Value(Text("loud")), SoundManager::kDefaultVolume, "text"},
                          Case{Value(true), SoundManager::kDefaultVolume, "Boolean"},
                          Case{Value(std::nan("")), SoundManager::kDefaultVolume, "NaN"}, Case{Value(3.5), 1, "above"},
                          Case{Value(-1.0), 0, "below"}, Case{Value(0.25), 0.25, "in range"}}) {
        auto manager = std::make_shared<SoundManager>();
        auto stored = store();
        stored->set(SoundManager::kVolumeKey, c.stored);
        manager->setStore(stored);
        // No context is created in this test, so the restore is called directly after the store is
        // set.
        manager->restoreAmbientVolume();
        EXPECT_DOUBLE_EQ(manager->ambientSoundVolumeObject()->volume(), c.volume) << c.what;
        EXPECT_DOUBLE_EQ(manager->globalSoundTransform().volume, c.volume);
    }
}

TEST_F(SoundManagerTest, ChannelWrappersFollowTheVolumeUntilTheyComplete) {
    auto manager = start();
    manager->setAmbientVolume(0.5);
    auto music = std::make_shared<SoundChannel>();
    auto click = std::make_shared<SoundChannel>();
    // The ambient 0.5 times the channel's own 0.8 gives 0.4. The other wrapper names no volume and
    // counts as 1, so it gets 0.5.
    manager->addSoundChannel(std::make_shared<ExtendedSoundChannel>(music, 0.8));
    manager->addSoundChannel(std::make_shared<ExtendedSoundChannel>(click));
    EXPECT_DOUBLE_EQ(music->soundTransform().volume, 0.4) << "scaled at once, by its own volume";
    EXPECT_DOUBLE_EQ(click->soundTransform().volume, 0.5);

    proxy().setAmbientVolume(1);
    // The product is formed anew from the channel's own 0.8. Scaling the current 0.4 by the new
    // volume would leave it at 0.4.
    EXPECT_DOUBLE_EQ(music->soundTransform().volume, 0.8);
    EXPECT_DOUBLE_EQ(click->soundTransform().volume, 1);

    // Completion takes the wrapper off the manager's list, so the music channel is the one left to
    // follow later changes.
    click->complete();
    ASSERT_EQ(manager->soundChannels().size(), 1u);
    EXPECT_EQ(manager->soundChannels()[0]->channel(), music);
    proxy().setAmbientVolume(0);
    EXPECT_DOUBLE_EQ(music->soundTransform().volume, 0);
    EXPECT_DOUBLE_EQ(click->soundTransform().volume, 1) << "a finished channel is left alone";
    EXPECT_DOUBLE_EQ(manager->globalSoundTransform().volume, 0);
    // A null channel is refused both by the manager and by the wrapper's constructor, so listed
    // wrappers have a channel to scale.
    EXPECT_THROW(manager->addSoundChannel(nullptr), Error);
    EXPECT_THROW(ExtendedSoundChannel(nullptr), Error);
}

// The sound effects, played by name through their context: each playback is recorded at its own
// volume times the ambient one; nothing plays for a name never registered.
TEST_F(SoundManagerTest, SoundEffectsPlayByNameAtTheAmbientVolume) {
    start();
    proxy().setAmbientVolume(0.5);
    auto player = std::make_shared<SoundEffectPlayer>();
    facade->createContext(contexts::SoundEffect, Text(), {}, {player});
    auto effects = Contexts::get(contexts::SoundEffect)->as<ISoundEffect>();
    effects.addSound(Text("tick"), std::make_shared<KalvoSoundDescription>(Text("wheel/tick.mp3"), 0.8));
    // A second registration under a taken name is ignored, so "tick" keeps its first file and its
    // volume of 0.8.
    effects.addSound(Text("tick"), std::make_shared<KalvoSoundDescription>(Text("other.mp3"), 0.1));
    // The final false allows one instance at a time, which is why the second request for this
    // sound below adds no playback.
    effects.addSound(Text("room"), std::make_shared<KalvoSoundDescription>(Text("room"), 1, nullptr, false));
    EXPECT_TRUE(effects.hasSound(Text("tick")));
    EXPECT_FALSE(effects.hasSound(Text("win")));
    EXPECT_EQ(effects.getSound(Text("tick"))->file, Text("wheel/tick.mp3")) << "the first registration stays";

    effects.playSound(Text("tick"));
    effects.playSound(Text("tick"));  // overlapping playbacks of a short sound
    effects.playSound(Text("win"));   // never registered
    effects.playSound(Text("room"), 2147483647);
    effects.playSound(Text("room"), 2147483647);  // one instance at a time: still playing
    // Five requests give three playbacks. Both ticks play at 0.8 * 0.5 = 0.4 and the room at 1 *
    // 0.5 = 0.5; the unknown name and the repeated room sound add nothing.
    const struct {
        const char* name;
        double loops, volume;
    } expected[] = {{"tick", 0, 0.4}, {"tick", 0, 0.4}, {"room", 2147483647, 0.5}};
    ASSERT_EQ(player->playbacks().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(player->playbacks()[i].name, Text(expected[i].name)) << i;
        EXPECT_EQ(player->playbacks()[i].loops, expected[i].loops) << i;
        EXPECT_DOUBLE_EQ(player->playbacks()[i].volume, expected[i].volume) << i;
    }
    // The looping sound follows later volume changes until it is stopped; it may then start again.
    const auto room = effects.getSound(Text("room"))->currentSoundChannel;
    // The test holds its own pointer to the channel, so its volume can still be read after
    // stopSound has cleared currentSoundChannel.
    ASSERT_TRUE(room);
    proxy().setAmbientVolume(0.2);
    EXPECT_DOUBLE_EQ(room->soundTransform().volume, 0.2);
    effects.stopSound(Text("room"));
    EXPECT_EQ(effects.getSound(Text("room"))->currentSoundChannel, nullptr);
    proxy().setAmbientVolume(1);
    // The ambient volume is now 1, but the stopped channel keeps the 0.2 it had when it was
    // stopped.
    EXPECT_DOUBLE_EQ(room->soundTransform().volume, 0.2);
    effects.playSound(Text("room"), 2147483647);
    // Three playbacks plus this one make four: stopping has freed the single instance.
    EXPECT_EQ(player->playbacks().size(), 4u);
}

TEST(SoundDescriptions, DefaultsAndEffectNames) {
    // Just the file is given, so the checks below pin the defaults of the other constructor
    // arguments.
    KalvoSoundDescription d(Text("wheelOfFortune/win.mp3"));
    EXPECT_EQ(d.volume, 1);
    EXPECT_EQ(d.sound, nullptr);
    EXPECT_TRUE(d.multipleInstancesAllowed);
    EXPECT_EQ(d.currentSoundChannel, nullptr);
    KalvoSound s(Text("sounds/level_up.mp3"));
    EXPECT_EQ(s.url(), Text("sounds/level_up.mp3"));
    EXPECT_EQ(s.numLoops, 0);
    EXPECT_FALSE(s.paused);
    EXPECT_STREQ(SoundEffectMapping::MOUSE_OVER_TOOLBAR_ITEM, "mouse_over_toolbar_item");
    // The text ends in "rooms" although the constant's name is singular; the text is the part that
    // must not change.
    EXPECT_STREQ(SoundEffectMapping::MOUSE_OVER_ROOM, "mouse_over_rooms");
}

}  // namespace
}  // namespace kalvo
