#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/smallworld/SmallWorld.h"
#include "support/tour/Tour.h"
#include "support/world/WorldReply.h"
#include "support/world/WorldValues.h"
#include "support/world/services/EventService.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/SignOnService.h"

namespace kalvo::tour {

using testing::EventService;
using testing::SmallWorld;
using testing::WorldReply;

namespace {

constexpr double kClientsStart = 1577836800000.0;

// Smalla may organise events: level 30, an adult, with her own room; Dora, the second user, is
// of that level too, which shows her the toolbar's events.
void plantOrganiser(Tour& tour) {
    auto& small = tour.small();
    small.profileService().setProgress(SmallWorld::kUserId, 30, 14650);
    small.signOnService().setReply(SmallWorld::kSignOnToken,
                                   WorldReply::ok(testing::withMembers(
                                       SmallWorld::ownProfile(small.profileService().ownProfile(SmallWorld::kUserId)),
                                       {{"isrn", Value(Text(SmallWorld::kUserRoom))}, {"age", Value(30.0)}})));
    small.plantSecondUser();
    small.profileService().setProgress(SmallWorld::kSecondUserId, 30, 14650);
    // The world's day is the clients' (their clocks start at 2020-01-01, 00:00 UTC): the events
    // they create start in the coming quarter hour of it.
    small.eventService().setNow(kClientsStart);
}

// A guest's answer as the world holds it; empty while she is not invited.
std::string answerOf(Tour& tour, int32_t eventId, int32_t profileId) {
    for (const auto& g : tour.small().eventService().guests(eventId))
        if (g.profileId == profileId) return g.status;
    return {};
}

// The world's event of that name, if it holds one.
std::optional<EventService::Event> eventNamed(Tour& tour, const std::string& name) {
    for (const auto& e : tour.small().eventService().events())
        if (e.name == name) return e;
    return std::nullopt;
}

}  // namespace

// Smalla creates an event with a picture through the toolbar's events window (the world refuses
// her first try, saying why) and invites Dora by her id; Dora, on her own client, finds the event
// in the list of all events and says yes; Smalla sees her confirmed and cancels the event, and
// her list goes without it.
TEST(EventsTour, AnEventWithAPictureIsCreatedAfterARefusalAnsweredByTheInviteeAndCanceled) {
    Tour tour;
    plantOrganiser(tour);
    tour.world().script(EventService::destination, "createEvent", 1,
                        WorldReply::failure(EventService::kEventLimitExceeded, "Too many events"));
    TourClient& smalla = tour.signOn();
    // Entering the room closes the windows open: she waits until she stands in it.
    smalla.waitForText(SmallWorld::kWelcomeLine);
    smalla.press("toolbarEvent");
    smalla.waitForText("All Events");
    smalla.press("Create Event");
    smalla.press("field_name");
    smalla.type("Garden party");
    smalla.chooseFile(TourClient::pictureFile(200, 150, 0x40A060));
    smalla.press("Upload picture");
    smalla.waitFor("preview");
    // Its captions show whole.
    smalla.waitForText("Choose image");
    // The world refuses the first creation: she reads why, closes the message and sends the form
    // again.
    smalla.press("Create event");
    smalla.waitForCall(EventService::destination, "createEvent");
    smalla.waitForText("You can only have 5 events at the same time.");
    smalla.press("OK");
    smalla.waitForTextGone("You can only have 5 events at the same time.");
    EXPECT_FALSE(eventNamed(tour, "Garden party"));
    smalla.press("Create event");
    smalla.waitForCall(EventService::destination, "createEvent", 2);
    // The refused call was answered by the world's script; the second reached its event store.
    const auto commits = tour.small().eventService().commits();
    ASSERT_EQ(commits.size(), 1u);
    EXPECT_TRUE(commits.back().hasPictures) << "the picture goes with the creation";
    const auto found = eventNamed(tour, "Garden party");
    ASSERT_TRUE(found);
    const EventService::Event party = *found;
    EXPECT_EQ(party.isrn, SmallWorld::kUserRoom);
    EXPECT_EQ(party.pictureVersion, 1);

    // The new event's invitation page: she finds Dora by her id and invites her.
    smalla.waitFor("eventInvitationCanvas");
    smalla.press("kalvoUserName");
    smalla.type(std::to_string(SmallWorld::kSecondUserId));
    smalla.press(SmallWorld::kSecondUserName);
    smalla.press("addMemberButton");
    smalla.press("inviteButton");
    const auto invited = smalla.waitForCall(EventService::destination, "inviteUserIds");
    EXPECT_NE(invited.back().arguments.find(std::to_string(SmallWorld::kSecondUserId)), std::string::npos)
        << invited.back().arguments;
    EXPECT_EQ(answerOf(tour, party.id, SmallWorld::kSecondUserId), "UNKNOWN");
    // Then her own events, the new one among them.
    smalla.waitFor("eventGrid");
    smalla.waitForText("Garden party");

    // Dora finds it among all events and says yes.
    TourClient& dora = tour.signOn("dora", SmallWorld::kSecondSignOnToken);
    dora.waitForText(SmallWorld::kWelcomeLine);
    dora.press("toolbarEvent");
    dora.press("Garden party");
    dora.press("participateYes");
    dora.press("answerButton");
    dora.waitForText("Your answer was sent!");
    EXPECT_EQ(answerOf(tour, party.id, SmallWorld::kSecondUserId), "YES");

    // Smalla's page of the event lists her as confirmed; she cancels the event.
    smalla.press("Garden party");
    smalla.waitFor("eventDescriptionCanvas");
    smalla.waitForText(SmallWorld::kSecondUserName);
    smalla.press("Cancel Event");
    smalla.waitForText("Do you really want to cancel the event?");
    smalla.press("Cancel event");
    smalla.waitForCall(EventService::destination, "cancelEvent");
    EXPECT_FALSE(eventNamed(tour, "Garden party")) << "the world ran the cancellation";
    smalla.waitFor("eventGrid");
    smalla.waitForTextGone("Garden party");
}

}  // namespace kalvo::tour
