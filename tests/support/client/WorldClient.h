#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/AppOptions.h"
#include "app/ClientHost.h"
#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "core/emergency/ClientCloseDispatcher.h"
#include "core/rpc/MessagingManager.h"
#include "core/rpc/RPCManagerBase.h"
#include "domain/room/Avatars.gen.h"
#include "module/world2/avatar/IAvatarRoom.h"
#include "module/world2/avatar/World2AvatarImpl.h"
#include "platform/display/Stage.h"
#include "platform/geom/Point.h"
#include "platform/log/Log.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/net/HttpClient.h"
#include "platform/text/PangoTextLayout.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "support/RecordingPageHost.h"
#include "support/client/ClientLogTail.h"
#include "support/smallworld/SmallWorld.h"
#include "support/ui/UITestStage.h"
#include "support/world/TestWorld.h"

namespace kalvo::app {

// Whether the own avatar stands at the end of its walk into the room: the walk-in is sent and its
// stop, marked as the placement, is current. The beam-in's end clears walkAtEnter, yet the walk-in
// waits for the room to complete; until then the entry placement, an idle marked the same way, is
// current.
inline bool walkedIn(const std::shared_ptr<WorldBaseAvatar>& avatar) {
    auto own = std::dynamic_pointer_cast<World2AvatarImpl>(avatar);
    auto current = own ? own->currentAction() : nullptr;
    auto room = own ? avatarRoomOf(own->parent()) : nullptr;
    return current && room && dynamic_cast<const IAvatarRoom&>(*room).roomComplete() && !own->walkAtEnter() &&
           current->iM() && current->type()->val() == "IDLE";
}

// One whole client in a runtime of its own, started by the desktop host against a small world in
// this process, as the run command starts the program: its own HTTP client, cookies, local stores
// (in a folder of its own, kept across restart()), loop and clock. The loop runs on a manual
// clock; network answers come in real time. Its trace shows only warnings and errors unless the
// case fails: then the client's last lines of every level follow (ClientLogTail).
class WorldClient {
public:
    // namesStartRoom false: the page names no start room, so the client's own rule picks it.
    // startRoom: the room the page names, when it names one.
    WorldClient(testing::SmallWorld& small, std::string name, std::string token = testing::SmallWorld::kSignOnToken,
                bool namesStartRoom = true, std::string startRoom = testing::SmallWorld::kStartRoom)
        : small_(small),
          name_(name),
          token_(std::move(token)),
          namesStartRoom_(namesStartRoom),
          startRoom_(std::move(startRoom)) {
        // A parameterised case's name holds a "/", which would name a folder below the temporary one.
        std::string testName = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(testName.begin(), testName.end(), '/', '_');
        stores_ = std::filesystem::temp_directory_path() /
                  ("kalvo-client-" + std::to_string(::getpid()) + "-" + name + "-" + testName);
        std::filesystem::remove_all(stores_);
        start();
    }
    ~WorldClient() {
        // Before the close, whose own lines would push out what led to the failure.
        if (::testing::Test::HasFailure())
            std::fprintf(stderr, "--- the last %zu trace lines of client %s ---\n%s--- end of client %s ---\n",
                         ClientLogTail::kKept, name_.c_str(), tail_.lastLines().c_str(), name_.c_str());
        stop();
        std::filesystem::remove_all(stores_);
        std::filesystem::remove(authorityFile());
    }
    WorldClient(const WorldClient&) = delete;
    WorldClient& operator=(const WorldClient&) = delete;

    // Ends this run of the client and starts a new one with the same local stores.
    void restart() {
        stop();
        start();
    }

    // Runs the loop until pred holds, moving the clock by stepMs whenever nothing is left to do
    // at once; false when it does not hold within maxClockMs of clock time.
    bool settle(const std::function<bool()>& pred, int64_t maxClockMs = 120000, int64_t stepMs = 20) {
        Runtime::Scope scope(*runtime_);
        for (int64_t t = 0; t <= maxClockMs; t += stepMs) {
            if (loop_->runUntil(pred, 10)) return true;
            loop_->advance(stepMs);
        }
        return pred();
    }
    // Runs until the world holds this client's subscription to destination's subtopic (the user
    // channel "user.<id>", say): a message the world pushes before the subscription arrives
    // reaches no one. Another client of the same user, an earlier run's say, does not count.
    bool settleSubscribed(const testing::TestWorld& world, const std::string& destination,
                          const std::string& subtopic) {
        return settle([&] {
            const std::string id = flexClientIdOf(destination);
            return !id.empty() && world.subscriberCount(destination, subtopic, id) > 0;
        });
    }
    // settleSubscribed for the user channel of profileId, where the server pushes that user's
    // messages (balances, offers, notices).
    bool settleUserChannel(const testing::TestWorld& world, int32_t profileId) {
        return settleSubscribed(world, "userMessagingDestination", "user." + std::to_string(profileId));
    }
    // Moves the clock by ms in small steps, running what falls due.
    void advance(int64_t ms) {
        settle([] { return false; }, ms);
    }
    template <class F>
    auto in(F&& f) {
        Runtime::Scope scope(*runtime_);
        return f();
    }
    // Runs until where() gives the same point at `checks` looks in a row, stepMs of clock time
    // apart: the camera follows the own avatar while it beams and walks in, so a test that looks at
    // or clicks on a place of the room waits until the room stands still. False when it never does.
    bool settleStill(const std::function<platform::Point()>& where, int checks = 4, int64_t stepMs = 500) {
        std::optional<platform::Point> before;
        int still = 0;
        for (int i = 0; i < 100; ++i) {
            const platform::Point now = in(where);
            still = before && now.x == before->x && now.y == before->y ? still + 1 : 0;
            if (still == checks) return true;
            before = now;
            advance(stepMs);
        }
        return false;
    }

    // How a line reaches a field: key by key as typed, or in one text input as pasted.
    enum class Entry { Typed, Pasted };
    // Focuses the field and gives it the line as the user does, then presses Enter unless told
    // not to, and runs at once what that set off.
    void typeLine(const std::shared_ptr<InteractiveObject>& field, std::string_view line, bool enter = true,
                  Entry entry = Entry::Typed) {
        in([&] {
            ASSERT_TRUE(field) << "no field to type into";
            stage_->setFocus(field);
            if (entry == Entry::Pasted)
                stage_->textInput(Text(line));
            else
                testing::UITestStage::typeOn(*stage_, line);
            if (enter) {
                stage_->keyDown(13, 13, {});
                stage_->keyUp(13, 13, {});
            }
            loop_->runOnce(0);
        });
    }

    // The GUI room status, empty before the GUI manager is up.
    std::string roomStatus() {
        return in([] {
            auto gui = Contexts::available(contexts::GuiManager);
            if (!gui) return std::string();
            const Text status = gui->as<IGuiManager>().getRoomStatus();
            return status.isNull() ? std::string() : status.str();
        });
    }
    bool hasContext(const std::string& name) {
        return in([&] { return Contexts::available(name) != nullptr; });
    }

    // The client's trace lines kept for a failure.
    const ClientLogTail& log() const { return tail_; }
    ClientHost& host() { return *host_; }
    // The broker's id for this client on destination's messaging channel; empty before it has one.
    std::string flexClientIdOf(const std::string& destination) {
        return in([&] {
            auto* vm = host_ ? host_->vm() : nullptr;
            auto rpc = vm ? vm->rpcManager() : nullptr;
            auto messaging = rpc ? std::dynamic_pointer_cast<MessagingManager>(rpc->messagingMember()) : nullptr;
            return messaging ? messaging->flexClientIdOf(destination) : std::string();
        });
    }
    Runtime& runtime() { return *runtime_; }
    EventLoop& loop() { return *loop_; }
    const std::shared_ptr<Stage>& stage() const { return stage_; }
    const std::shared_ptr<testing::RecordingPageHost>& page() const { return page_; }

private:
    AppOptions options() const {
        AppOptions o;
        o.headless = true;
        o.serviceUrl = small_.serviceUrl();
        o.clientBase = small_.clientBase();
        o.manifest = testing::SmallWorld::kManifest;
        o.mainContext = testing::SmallWorld::kMainContext;
        o.environment = "testing";
        o.storesDirectory = stores_.string();
        // As the run command's settings: the page names the start room.
        o.launchParameters = {{"affiliate", "kalvo_de"}};
        if (namesStartRoom_) o.launchParameters["room"] = startRoom_;
        o.settings = {{"testing-domain", "kalvo.test"},
                      {"allow-insecure-grants", "true"},
                      {"sign-on-token", token_},
                      {"channel-user", testing::SmallWorld::kChannelUser},
                      {"channel-password", testing::SmallWorld::kChannelPassword}};
        // The world's outside services, over HTTPS with the world's own authority, as the run has them.
        for (const auto& [key, value] : small_.clientSettings()) o.settings[key] = value;
        o.settings["trusted-certificates"] = authorityFile().string();
        for (const auto& rule : small_.connectRules()) {
            // "host:port:toHost:toPort"
            const auto a = rule.find(':'), b = rule.find(':', a + 1), c = rule.find(':', b + 1);
            o.connectTo.push_back({rule.substr(0, a), std::stoi(rule.substr(a + 1, b - a - 1)),
                                   rule.substr(b + 1, c - b - 1), std::stoi(rule.substr(c + 1))});
        }
        return o;
    }
    std::filesystem::path authorityFile() const { return stores_.string() + "-authority.pem"; }
    void start() {
        std::ofstream(authorityFile()) << small_.certificateAuthorityPem();
        runtime_ = std::make_unique<Runtime>();
        Runtime::Scope scope(*runtime_);
        traces_ = Log::instance().onTrace([this](const Text& line) {
            if (tail_.add(line.str())) std::fprintf(stderr, "%s\n", line.data());
        });
        PangoTextLayout::install(*runtime_);
        loop_ = std::make_shared<EventLoop>(std::make_shared<ManualClock>(), 11);
        EventLoop::install(*runtime_, loop_);
        stage_ = std::make_shared<Stage>(AppOptions::kDefaultWidth, AppOptions::kDefaultHeight);
        page_ = std::make_shared<testing::RecordingPageHost>();
        page_->pageAvailable = false;  // as the desktop program: no page around it
        host_ = std::make_unique<ClientHost>(options(), stage_, page_);
        // The program's window runs the stage's frames on the loop's frame ticks.
        frames_ = loop_->onFrame([weak = std::weak_ptr<Stage>(stage_)] {
            if (auto stage = weak.lock()) stage->tick();
        });
        host_->start();
    }
    void stop() {
        if (!runtime_) return;
        {
            Runtime::Scope scope(*runtime_);
            // The client closes as the program does: the client-close event, then what it sends
            // (the room's leave) is answered before the client goes.
            ClientCloseDispatcher::getInstance().dispatchClientClose();
            for (int i = 0; i < 10; ++i) loop_->runUntil([] { return false; }, 20);
            loop_->runUntil([] { return HttpClient::of(Runtime::current()).activeTransfers() == 0; }, 5000);
            frames_.reset();
            host_.reset();
            stage_.reset();
            page_.reset();
            loop_.reset();
            traces_.reset();
        }
        runtime_.reset();
    }

    testing::SmallWorld& small_;
    std::string name_;
    std::string token_;
    bool namesStartRoom_ = true;
    std::string startRoom_;
    ClientLogTail tail_;
    platform::Subscription traces_;
    std::filesystem::path stores_;
    std::unique_ptr<Runtime> runtime_;
    std::shared_ptr<EventLoop> loop_;
    std::shared_ptr<Stage> stage_;
    std::shared_ptr<testing::RecordingPageHost> page_;
    std::unique_ptr<ClientHost> host_;
    platform::Subscription frames_;
};

}  // namespace kalvo::app
