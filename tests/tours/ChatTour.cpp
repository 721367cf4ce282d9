#include <gtest/gtest.h>

#include <string>

#include "support/smallworld/SmallWorld.h"
#include "support/tour/Tour.h"
#include "support/world/services/ProfileService.h"

namespace kalvo::tour {

using testing::SmallWorld;

// Smalla presses the chat field, types a line and sends it with Enter: the line goes to the room's
// chat once, her list shows it under her name, a bubble shows it over her figure, and the field is
// empty for the next line; the send button sends a second line the same way.
TEST(ChatTour, ATypedLineGoesToTheRoomAndShowsInTheListAndABubble) {
    Tour tour;
    TourClient& smalla = tour.signOn();
    smalla.waitForText(SmallWorld::kWelcomeLine);
    smalla.press("field_textInput");
    smalla.type("hello square");
    smalla.key(Key::Enter);
    const auto sent = smalla.waitForPublished("com.kalvo.service.chat.ChatMessage");
    EXPECT_NE(sent.front().message.find("hello square"), std::string::npos) << sent.front().message;
    smalla.waitForText(std::string(SmallWorld::kUserName) + ": hello square");
    smalla.waitFor("bubbles_" + std::to_string(SmallWorld::kUserId));
    EXPECT_EQ(smalla.textOf("field_textInput"), "");

    smalla.press("field_textInput");
    smalla.type("and again");
    smalla.press("sendButton");
    smalla.waitForPublished("com.kalvo.service.chat.ChatMessage", 2);
    smalla.waitForText(std::string(SmallWorld::kUserName) + ": and again");
    EXPECT_EQ(smalla.waitForPublished("com.kalvo.service.chat.ChatMessage").size(), 2u);
}

// An emote button plays the emote: it goes to the room as an emote and the list shows it.
TEST(ChatTour, AnEmoteButtonSendsTheEmoteAndListsIt) {
    Tour tour;
    TourClient& smalla = tour.signOn();
    smalla.waitForText(SmallWorld::kWelcomeLine);
    smalla.press("wave");
    const auto emotes = smalla.waitForPublished("com.kalvo.service.chat.Emote");
    EXPECT_NE(emotes.front().message.find("wave"), std::string::npos) << emotes.front().message;
    smalla.waitForText(std::string(SmallWorld::kUserName) + ": wave");
}

// Between two users in one room: Smalla's line shows in Dora's list under Smalla's name, and
// Dora's answer comes back the same way. (Where the other's figure stands on the screen, and so
// whether its bubble is inside it, depends on when each walked in: the bubble is the one-user
// tour's.)
TEST(ChatTour, TwoUsersInOneRoomSeeEachOthersLines) {
    Tour tour;
    tour.small().plantSecondUser();
    TourClient& smalla = tour.signOn();
    TourClient& dora = tour.signOn("dora", SmallWorld::kSecondSignOnToken);
    dora.waitFor("avatar_" + std::to_string(SmallWorld::kUserId));
    smalla.waitFor("avatar_" + std::to_string(SmallWorld::kSecondUserId));

    smalla.press("field_textInput");
    smalla.type("hi Dora");
    smalla.key(Key::Enter);
    dora.waitForText(std::string(SmallWorld::kUserName) + ": hi Dora");

    dora.press("field_textInput");
    dora.type("hi Smalla");
    dora.key(Key::Enter);
    smalla.waitForText(std::string(SmallWorld::kSecondUserName) + ": hi Smalla");
    EXPECT_EQ(smalla.waitForPublished("com.kalvo.service.chat.ChatMessage", 2).size(), 2u);
}

// The world's list of bad words holds "darn": a line with it goes to the room and into the list
// with the word beeped out, and the next line goes as typed.
TEST(ChatTour, ABadWordIsBeepedOutAndTheNextLineGoesAsTyped) {
    Tour tour;
    for (int32_t domain = 0; domain < 4; ++domain) tour.small().profileService().badWords().setWords(domain, {"darn"});
    TourClient& smalla = tour.signOn();
    smalla.waitForText(SmallWorld::kWelcomeLine);
    smalla.press("field_textInput");
    smalla.type("oh darn it");
    smalla.key(Key::Enter);
    const auto sent = smalla.waitForPublished("com.kalvo.service.chat.ChatMessage");
    EXPECT_NE(sent.front().message.find("oh BEEP it"), std::string::npos) << sent.front().message;
    EXPECT_EQ(sent.front().message.find("darn"), std::string::npos) << sent.front().message;
    smalla.waitForText(std::string(SmallWorld::kUserName) + ": oh BEEP it");
    EXPECT_FALSE(smalla.showsText("darn"));

    smalla.press("field_textInput");
    smalla.type("and this");
    smalla.key(Key::Enter);
    smalla.waitForPublished("com.kalvo.service.chat.ChatMessage", 2);
    smalla.waitForText(std::string(SmallWorld::kUserName) + ": and this");
}

}  // namespace kalvo::tour
