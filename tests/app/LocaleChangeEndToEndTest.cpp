#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "module/guimanager/controller/GuiManager.h"
#include "module/guimanager/view/GuiContainer.h"
#include "module/snapshot/SnapshotMediator.h"
#include "module/snapshot/SnapshotWindow.h"
#include "module/snapshot/SnapshotWindow.texts.h"
#include "module/sportBets/SportBetsMediator.h"
#include "module/sportBets/SportBetsWindow.h"
#include "module/sportBets/SportBetsWindow.texts.h"
#include "module/youtube/YoutubeMediator.h"
#include "module/youtube/YoutubePanel.h"
#include "module/youtube/YoutubePanel.texts.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"
#include "support/client/WorldClient.h"
#include "support/smallworld/PhotoBooth.h"
#include "support/world/TestWorld.h"
#include "uikit/view/controls/TruncatingUITextField.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo::app {
namespace {

using testing::SmallWorld;

// The pseudo locale: each en_US text of the small world with a mark in front, so a text shown
// in it is told apart from the one it replaced.
constexpr const char* kPseudo = "xx_PS";
std::string pseudo(const std::string& text) {
    return "[xx] " + text;
}

template <class M>
std::shared_ptr<M> member(std::string_view context, std::string_view name) {
    auto found = Contexts::available(context);
    return found ? std::dynamic_pointer_cast<M>(found->facade()->retrieveMediator(Text(name))) : nullptr;
}

// A window the run opens: how the user opens it (true once done), the window once it is there,
// and the declared text its title shows.
struct OpenWindow {
    const char* name;
    std::function<bool()> open;
    std::function<std::shared_ptr<KalvoWindow>()> window;
    texts::TextRef<0> title;
};

const std::vector<OpenWindow>& windowsOfTheRun() {
    static const std::vector<OpenWindow> rows{
        {"football predictor",
         [] {
             auto gui = member<GuiManager>("com.kalvo::GuiManager", "GuiManager");
             if (!gui || !gui->guiContainer()->sportBets) return false;
             gui->guiContainer()->sportBets->dispatchEvent(
                 std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
             return true;
         },
         []() -> std::shared_ptr<KalvoWindow> {
             auto m = member<SportBetsMediator>(SmallWorld::kSportBetsContext, SportBetsMediator::NAME);
             return m && m->onScreen() ? m->window() : nullptr;
         },
         texts::sportBets::title},
        // Loaded with the start room at sign-on.
        {"room video", [] { return true; },
         []() -> std::shared_ptr<KalvoWindow> {
             auto m = member<YoutubeMediator>(SmallWorld::kYoutubeContext, YoutubeMediator::NAME);
             return m ? m->view() : nullptr;
         },
         texts::youtube::windowTitle},
        {"photo booth",
         [] {
             // Loaded on first use, then asked for the own profile, as a profile window does.
             if (!member<snapshot::SnapshotMediator>(contexts::Snapshot, snapshot::SnapshotMediator::NAME)) {
                 Contexts::load(contexts::Snapshot);
                 return false;
             }
             Contexts::get(contexts::Snapshot)->as<ISnapshot>().openSnapshotFor(SmallWorld::kUserId);
             return true;
         },
         []() -> std::shared_ptr<KalvoWindow> {
             auto m = member<snapshot::SnapshotMediator>(contexts::Snapshot, snapshot::SnapshotMediator::NAME);
             return m && m->window() && m->window()->parent() ? m->window() : nullptr;
         },
         texts::snapshot::windowTitle},
    };
    return rows;
}

// The titles as the user sees them: the window's title and the text its title bar holds.
std::vector<std::string> shownTitles(const std::shared_ptr<KalvoWindow>& window) {
    window->validateNow();
    return {window->title().str(), window->titleText() ? window->titleText()->fullText().str() : "(no title bar)"};
}

class LocaleChangeEndToEndTest : public ::testing::Test {
protected:
    LocaleChangeEndToEndTest() { testing::PhotoBooth::plant(world, small); }

    testing::TestWorld world;  // outlives every client
    SmallWorld small{world};
};

// Every window the run opens follows a change of the locale chain: its title is read again
// through its declared text, from the first locale of the new chain.
TEST_F(LocaleChangeEndToEndTest, ALocaleChangeReReadsTheTitleOfEveryOpenWindowThroughItsDeclaredText) {
    WorldClient smalla(small, "smalla");
    ASSERT_TRUE(smalla.settle([&] { return smalla.roomStatus() == "roomEntered"; })) << smalla.roomStatus();
    std::vector<std::string> english(windowsOfTheRun().size());
    for (std::size_t i = 0; i < windowsOfTheRun().size(); ++i) {
        const auto& row = windowsOfTheRun()[i];
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(smalla.settle([&] { return smalla.in([&] { return row.open(); }); }));
        // The window, and its module's bundle, which may arrive after the window opened.
        ASSERT_TRUE(smalla.settle([&] { return smalla.in([&] { return row.window() && !row.title().empty(); }); }));
        smalla.in([&] {
            english[i] = row.title().str();
            EXPECT_EQ(shownTitles(row.window()), (std::vector<std::string>{english[i], english[i]}));
        });
    }

    // The pseudo locale's bundles, derived from the en_US ones, put first in the chain.
    smalla.in([] {
        ResourceManager& resources = texts::resources();
        for (const auto& bundle : SmallWorld::localeBundles()) {
            auto derived = std::make_shared<platform::ResourceBundle>(Text(kPseudo), Text(bundle.name));
            for (const auto& [key, value] : bundle.entries) derived->set(Text(key), Value(Text(pseudo(value))));
            resources.addResourceBundle(derived);
        }
        resources.setLocaleChain({Text(kPseudo), Text(ResourceManager::DEFAULT_LOCALE)});
    });
    smalla.settle([] { return false; }, 200);

    for (std::size_t i = 0; i < windowsOfTheRun().size(); ++i) {
        const auto& row = windowsOfTheRun()[i];
        SCOPED_TRACE(row.name);
        smalla.in([&] {
            auto window = row.window();
            ASSERT_TRUE(window) << "the window stays open";
            const std::string expected = pseudo(english[i]);
            EXPECT_EQ(row.title().str(), expected);
            EXPECT_EQ(shownTitles(window), (std::vector<std::string>{expected, expected}));
        });
    }
}

}  // namespace
}  // namespace kalvo::app
