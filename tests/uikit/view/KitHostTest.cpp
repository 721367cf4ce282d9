/*
 * Covers how a control finds application services through a host that belongs to the current
 * runtime and is held weakly. The fixture puts a recording sound member into a context, and a
 * MinimizedItem whose new-message flag turns on acts as the probe. The sound's name reaches the
 * list only when a host leads from the control to that context.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/GeneratedCallProxy.h"
#include "callproxy/ProxyRepository.h"
#include "runtime/mvc/ControllerMediator.h"
#include "runtime/mvc/KalvoFacade.h"
#include "support/ui/ContextsKitHost.h"
#include "support/ui/UITestStage.h"
#include "uikit/view/KitHost.h"
#include "uikit/view/controls/MinimizedItem.h"

namespace kalvo {
namespace {

using testing::UITestStage;

class NoParameters : public ILaunchParameters {
public:
    Text parameter(std::string_view) const override { return Text(); }
};

// The sound-effect context's member: writes down what it is asked to play.
class RecordingSounds : public ControllerMediator, public ISoundEffect::Unbuilt {
public:
    explicit RecordingSounds(std::vector<std::string>& played) : played_(played) {}
    Text getMediatorName() const override { return Text("SoundEffect"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&ISoundEffect::desc}; }
    void initialize() override {}
    void dispose() override {}
    void playSound(Text name, double) override { played_.push_back(name.str()); }

private:
    std::vector<std::string>& played_;
};

class KitHostTest : public ::testing::Test {
protected:
    KitHostTest() {
        // The constructor body runs after all members are built, so the list that the member keeps
        // by reference already exists.
        facade->createContext(contexts::SoundEffect, Text(), {}, {std::make_shared<RecordingSounds>(played)});
    }
    void newMessage(MinimizedItem& item) {
        // Going through false first makes a repeated call a real change to true again, rather than
        // a second set of the same value.
        item.setHasNewMessage(false);
        item.setHasNewMessage(true);
    }

    UITestStage ui;
    std::unique_ptr<ProxyRepository> repository = std::make_unique<ProxyRepository>(&GeneratedCallProxy::make);
    std::unique_ptr<KalvoFacade> facade = std::make_unique<KalvoFacade>(std::make_shared<NoParameters>(), Value(), 0);
    std::vector<std::string> played;
};

// The kit asks only its host: without one, or once it has ended, a control goes without the service
// although the context is there; a host set later is asked at once.
TEST_F(KitHostTest, ControlsAskTheHostOfTheirRuntimeWhileItLives) {
    // The same item serves all three stages and is made before any host, so it must look the host
    // up at each use and not keep what it found when created.
    auto item = ui.add(std::make_shared<MinimizedItem>());
    newMessage(*item);
    EXPECT_TRUE(played.empty()) << "no host";
    EXPECT_EQ(kit::host(), nullptr);

    auto host = testing::ContextsKitHost::install();
    EXPECT_EQ(kit::host(), host);
    newMessage(*item);
    EXPECT_EQ(played, std::vector<std::string>{"minimized_item_new_message"});

    // This drops the only strong reference, so the host ends here.
    host.reset();
    EXPECT_EQ(kit::host(), nullptr) << "held weakly";
    newMessage(*item);
    EXPECT_EQ(played.size(), 1u);
    // Each entry is true when that getter comes back empty.
    for (bool empty : {!kit::soundEffects(), !kit::screen(), !kit::profiles(), !kit::properties(), !kit::ownUser(),
                       !kit::editors(), !kit::errors()})
        EXPECT_TRUE(empty);
}

TEST_F(KitHostTest, EachRuntimeHasItsOwnHost) {
    auto host = testing::ContextsKitHost::install();
    UITestStage other;  // its runtime is the current one now
    EXPECT_EQ(kit::host(), nullptr) << "another client's kit";
    // Makes the first stage's runtime current again, although the other stage still exists.
    platform::Runtime::Scope in(ui.runtime());
    EXPECT_EQ(kit::host(), host);
}

}  // namespace
}  // namespace kalvo
