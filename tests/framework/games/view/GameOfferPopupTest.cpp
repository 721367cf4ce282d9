// The invitation window's texts: the locale's texts where the bundles have them, the English
// ones with the names filled in where they do not.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/games/view/GameOfferPopup.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "support/ui/UITestStage.h"

namespace kalvo {
namespace {

using Texts = std::vector<std::pair<const char*, const char*>>;

// One invitation and the three texts expected for it. `world` holds the locale's keys and texts,
// and an empty list means that no bundle is registered at all.
struct OfferCase {
    const char* name;
    Texts world;
    Text requesterName;
    const char* title;
    const char* invitation;
    const char* seconds;
};

class GameOfferPopupTexts : public ::testing::TestWithParam<OfferCase> {
protected:
    // The window and the locale bundles live in a client runtime.
    testing::UITestStage ui{400, 300};

    // Without a bundle the popup has to fall back to its English texts, which is what the cases
    // with an empty list check.
    void SetUp() override {
        if (GetParam().world.empty()) return;
        auto bundle = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("world"));
        for (const auto& [key, text] : GetParam().world) bundle->set(Text(key), Value(Text(text)));
        platform::ResourceManager::getInstance().addResourceBundle(bundle);
    }
    // The resource manager is shared by all the cases, so a bundle left behind would give the next
    // one the wrong texts.
    void TearDown() override {
        platform::ResourceManager::getInstance().removeResourceBundle(Text("en_US"), Text("world"));
    }
};

TEST_P(GameOfferPopupTexts, ShowsWhoInvitesToWhichGame) {
    const OfferCase& c = GetParam();
    // The id 4711 shows up in the text only when the requester's name is empty, as in "4711
    // invites you to fourWins."
    auto popup = std::make_shared<GameOfferPopup>(4711, Text("fourWins"), c.requesterName);
    // The seconds text is filled from this value, so 7 appears in both the English and the
    // translated line.
    popup->setTimerTimeLeft(7);
    EXPECT_EQ(popup->title().str(), c.title);
    EXPECT_EQ(popup->invitationText().str(), c.invitation);
    EXPECT_EQ(popup->secondsText().str(), c.seconds);
}

// The last argument turns each case's name into part of the test's name. GoogleTest accepts only
// letters, digits and underscores there, and the names must be unique.
INSTANTIATE_TEST_SUITE_P(
    Offers, GameOfferPopupTexts,
    ::testing::Values(
        OfferCase{"English", {}, Text("Bob"), "Game invitation", "Bob invites you to fourWins.", "7 seconds left"},
        OfferCase{
            "NoNameGivesTheId", {}, Text(""), "Game invitation", "4711 invites you to fourWins.", "7 seconds left"},
        OfferCase{"Locale",
                  {{"game_invitationTitle", "Spieleinladung"},
                   {"game_invitation", "{0} lädt dich zu {1} ein"},
                   {"game_invitationSeconds", "noch {0} Sekunden"},
                   {"game_fourWins", "Vier gewinnt"}},
                  Text("Bob"),
                  "Spieleinladung",
                  "Bob lädt dich zu Vier gewinnt ein",
                  "noch 7 Sekunden"},
        // A bundle without the game's name names it by its type.
        OfferCase{"LocaleWithoutGameName",
                  {{"game_invitation", "{0} lädt dich zu {1} ein"}},
                  Text("Bob"),
                  "Game invitation",
                  "Bob lädt dich zu fourWins ein",
                  "7 seconds left"}),
    [](const ::testing::TestParamInfo<OfferCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kalvo
