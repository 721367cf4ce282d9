/*
 * Sets up tests of the room video window with a real mediator, controller and panel, while
 * recording doubles stand in for its neighbours. The YoutubeTest constructor puts the neighbouring
 * contexts in place, start() adds the window's own context and stop() removes it; a test may
 * repeat the pair to see what the local store carries over. The bus and world recorders write to
 * one shared log, whereas RecordingChat and RecordingPlayer keep lists of their own. The accessors
 * go through the mediator or its context, so they need start() first.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/client/RecordingMember.h"
#include "support/ui/ShellFixture.h"
// Then the window and its neighbours.
#include "callproxy/CallLog.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/world/World.rec.h"
#include "core/user/UserHost.h"
#include "domain/content/IChatMessage.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "framework/sharedVideo/events/KalvoVideoEvents.h"
#include "framework/sharedVideo/events/VideoResponseEvent.h"
#include "framework/sharedVideo/model/VideoRoomBlazeProxy.h"
#include "framework/sharedVideo/model/VideoScreenState.h"
#include "module/chat/ChatClientClasses.gen.h"
#include "module/youtube/IYoutubeVideoScreen.h"
#include "module/youtube/YoutubeController.h"
#include "module/youtube/YoutubeMediator.h"
#include "module/youtube/YoutubePanel.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/Object.h"

namespace kalvo::youtubetest {

constexpr int32_t kOwnId = 1001;
constexpr const char* kOwnName = "Ann";
constexpr const char* kRoom = "1-3100-0";

template <class I>
using Recorder = testing::RecordingMember<I>;

// "com.kalvo.chat::Chat": keeps the lines sent and whether they passed the bad-word filter.
class RecordingChat : public Recorder<IChat> {
public:
    explicit RecordingChat(std::shared_ptr<CallLog> log) : Recorder<IChat>("ChatMediator", std::move(log)) {}
    // Both vectors grow together, so filtered[i] belongs to lines[i]. The override itself writes
    // nothing to the shared log, so a test has to read these vectors.
    void doSendMessage(std::shared_ptr<IChatMessage> message, bool checkBadWords) override {
        lines.push_back(message);
        filtered.push_back(checkBadWords);
    }
    std::vector<std::shared_ptr<IChatMessage>> lines;
    std::vector<bool> filtered;
};

// The window's player, recording what the controller asks of it, in order.
class RecordingPlayer : public IYoutubeVideoScreen {
public:
    void setVideoId(Text id) override { calls.push_back("setVideoId " + id.str()); }
    // The cast drops the fraction, so 1500.7 is recorded as "playTime 1500" and expected strings
    // need no decimals.
    void setPlayTime(double ms) override { calls.push_back("playTime " + std::to_string(static_cast<int64_t>(ms))); }
    void resume() override { calls.push_back("resume"); }
    void stopVideo() override { calls.push_back("stopVideo"); }
    void setVisible(bool visible) override { calls.push_back(visible ? "show" : "hide"); }
    void setReconnected(bool reconnected) override { calls.push_back(reconnected ? "reconnected" : "notReconnected"); }
    void mute() override { calls.push_back("mute"); }
    void unMute() override { calls.push_back("unMute"); }
    // One list for every method lets a test compare the order across methods, for example that
    // "setVideoId" came before "resume".
    std::vector<std::string> calls;
};

// The room video window's context beside the real GUI manager on the 800 x 600 stage, with the
// local stores; the world bus, the world and the chat record on one log; the user is Ann.
class YoutubeTest : public testing::ShellTest {
protected:
    YoutubeTest() {
        auto profile = std::make_shared<MyProfileInfoImpl>();
        profile->setProfileId(static_cast<uint32_t>(kOwnId));
        profile->setName(Text(kOwnName));
        record->setProfile(profile);
        // The record takes the id separately from the profile; both must be kOwnId for the user to
        // be the same person in either place.
        record->setProfileId(kOwnId);
        auto host = std::make_shared<UserHost>();
        host->setAuthUser(user);
        chat = std::make_shared<RecordingChat>(calls);
        // The bus context carries two recorders, one for IBus and one for IWorldController. The
        // world context records IWorldController too, so the names "WorldBus" and
        // "WorldController" keep the two apart in the shared log.
        client.context(contexts::User, host)
            .context(contexts::WorldBus, std::make_shared<Recorder<IBus>>("Bus", calls),
                     std::make_shared<Recorder<IWorldController>>("WorldBus", calls))
            .context(contexts::World, std::make_shared<Recorder<IWorldController>>("WorldController", calls))
            .context(contexts::Chat, chat)
            .texts("youtube",
                   {{"windowTitle", "YouTube"}, {"chatVideoMessage", "I am playing a new video, check it out: {0}"}})
            .texts("world", {{"wrongVideo", "wrong"}, {"indexedVideo", "indexed"}});
        ChatClientClasses::registerClientClasses(ui.runtime().classes());
    }
    ~YoutubeTest() override {
        // The check covers tests that did not start the window or have already stopped it.
        // Contexts is reached statically, so a context left here could still be there for the next
        // test.
        if (Contexts::has(contexts::Youtube)) client.facade().deleteContext(Text(contexts::Youtube));
    }

    // Starts the window's context, as the declarations do after sign-on.
    void start() {
        // Each start makes a new mediator, so window state seen after a restart cannot come from
        // the old one's fields.
        mediator = std::make_shared<YoutubeMediator>();
        client.context(contexts::Youtube, mediator);
        ui.runFrames(2);
    }
    // Ends it, as the client's close does.
    void stop() {
        // The context goes first, while the test still holds the mediator; only then is that
        // reference dropped. Until the next start(), view(), controller(), shown() and inBar()
        // would dereference null.
        client.facade().deleteContext(Text(contexts::Youtube));
        mediator.reset();
        ui.runFrames(1);
    }
    IYoutube::Stub youtube() { return Contexts::get(contexts::Youtube)->as<IYoutube>(); }
    YoutubePanel& view() { return *mediator->view(); }
    YoutubeController& controller() { return *mediator->controller(); }
    // On screen and not fading out.
    bool shown() const { return mediator->view()->parent() != nullptr && !mediator->view()->closingTween; }
    bool inBar() const { return mediator->minimizedItem()->parent() != nullptr; }
    // Reads the store itself rather than the mediator, so a test can tell what was saved from what
    // is merely held in memory.
    Value storedOpen() { return stores->getLocal("youtube", "/")->get("isOpen"); }

    // A service response as the window's service client announces it.
    void respond(const char* type, std::shared_ptr<Object> body) {
        // There is a client only while the window is connected to a room. A failed ASSERT returns
        // from this helper alone, and the calling test carries on.
        ASSERT_TRUE(controller().client());
        controller().client()->dispatchEvent(std::make_shared<VideoResponseEvent>(
            Text(VideoResponseEvent::KALVO_VIDEOROOM_RESPONSE), Text(type), std::move(body)));
    }
    // The nick stays kOwnName whatever requesterId is passed, so a body made for someone else's id
    // still carries Ann's name.
    static std::shared_ptr<Object> video(const char* youTubeId, int32_t requesterId, const char* title = "Sunset") {
        auto body = std::make_shared<Object>();
        body->set(Text("videoId"), Value(7));
        body->set(Text("youTubeId"), Value(Text(youTubeId)));
        body->set(Text("title"), Value(Text(title)));
        body->set(Text("duration"), Value(200));
        body->set(Text("requesterNick"), Value(Text(kOwnName)));
        body->set(Text("requesterId"), Value(requesterId));
        return body;
    }
    static std::shared_ptr<Object> play(double playTime) {
        auto body = std::make_shared<Object>();
        // The same id as in video(), so a play message refers to the video that helper describes.
        body->set(Text("videoId"), Value(7));
        body->set(Text("playTime"), Value(playTime));
        return body;
    }
    // A player's news, raised on the window as the player's are.
    void playerSays(const char* notification) {
        view().dispatchEvent(
            std::make_shared<KalvoVideoEvents>(Text(KalvoVideoEvents::KALVO_VIDEO_EVENT), Text(notification)));
    }

    // The initializer runs before the constructor body, which hands this log to the recorders;
    // they all need the same instance.
    std::shared_ptr<CallLog> calls = std::make_shared<CallLog>();
    std::shared_ptr<RecordingChat> chat;
    std::shared_ptr<YoutubeMediator> mediator;
};

}  // namespace kalvo::youtubetest
