/*
 * Checks the form that creates and edits an event: proposed times, durations, error marks,
 * pictures, texts and the notice for young accounts. Expected values are local times, so the
 * fixture pins the process to the Berlin zone before it sets the client clock, and restores the
 * former zone at the end. A typical test builds a form, changes it through its choose methods and
 * reads the outcome from the form's start and end, from the controls or from the events that
 * save() raises. Some tests exercise the time boxes, the date parser or the image cropper on their
 * own.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "domain/forms/Forms.gen.h"
#include "module/events/EventsFixture.h"
#include "module/events/events/EventCommitEvent.h"
#include "module/events/view/EventDateField.h"
#include "module/events/view/EventDurationComboBox.h"
#include "module/events/view/EventHourComboBox.h"
#include "module/events/view/EventMinuteComboBox.h"
#include "module/events/view/EventTimes.h"
#include "module/events/view/NewEventCanvas.h"
#include "platform/display/BitmapData.h"
#include "platform/media/ImageDecoder.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "uikit/view/images/ImageCropper.h"

namespace kalvo::eventstest {
namespace {

// A local time in the pinned zone.
double at(int year, int month, int day, int hour, int minute, int second = 0) {
    // EventTimes counts months from 0, so May goes in as 4 and hm() adds the 1 back. The result
    // depends on the zone of the process, so this must run after TZ has been set.
    EventTimes::Parts p;
    p.year = year;
    p.month = month - 1;
    p.day = day;
    p.hour = hour;
    p.minute = minute;
    p.second = second;
    return EventTimes::compose(p);
}

// Gives text such as "5.5 14:15:30", with day and month unpadded. Year and zone offset are left
// out, so two instants an hour apart in the repeated hour can read the same.
std::string hm(double ms) {
    const auto p = EventTimes::local(ms);
    return std::to_string(p.day) + "." + std::to_string(p.month + 1) + " " + EventTimes::two(p.hour) + ":" +
           EventTimes::two(p.minute) + ":" + EventTimes::two(p.second);
}

// The first luminance quantisation value of a JPEG file: 5 at quality 85, 6 at 80, 8 at 75.
int firstQuantum(const std::vector<uint8_t>& jpeg) {
    // The bytes 0xFF 0xDB open a quantisation table. Two length bytes and one byte for precision
    // and table number follow, which puts the first value at offset 5; the loop bound keeps that
    // read inside the data. The -1 for a file without a table can't be mistaken for a value.
    for (std::size_t i = 0; i + 5 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDB) return jpeg[i + 5];
    return -1;
}

// The form of the events window, on the fixture's user, in a zone with summer time.
class NewEventCanvasTest : public EventsTest {
protected:
    NewEventCanvasTest() {
        // The value is copied at once, because the pointer from getenv may no longer hold after
        // setenv. The separate flag tells an unset TZ from an empty one, which have to be restored
        // differently.
        const char* zone = std::getenv("TZ");
        if (zone) savedZone_ = zone;
        hadZone_ = zone != nullptr;
        setenv("TZ", "Europe/Berlin", 1);
        // Makes the C library take up the new zone. It has to come before at(), which composes a
        // local time for the clock.
        tzset();
        client.clock().setWallTime(at(2027, 5, 5, 14, 0, 30));
    }
    // The base fixture is destroyed after this body, so the forms are disposed while its host and
    // client still exist. TZ belongs to the whole process and is put back for the tests that
    // follow.
    ~NewEventCanvasTest() override {
        for (const auto& c : canvases_) c->dispose();
        if (hadZone_)
            setenv("TZ", savedZone_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // The blank event info makes this a form for a new event, so save() raises CREATE_NEW_EVENT
    // and the listener adds it to saved. A test that edits an existing event uses make() and
    // listens for UPDATE_EVENT itself.
    std::shared_ptr<NewEventCanvas> newEvent() {
        auto canvas = make();
        canvas->setSelectedEvent(std::make_shared<FormatedDetailedEventInfo>());
        commits_.push_back(canvas->addEventListener(
            Text(EventCommitEvent::CREATE_NEW_EVENT),
            [this](platform::Event& e) { saved.push_back(std::dynamic_pointer_cast<EventCommitEvent>(e.clone())); }));
        return canvas;
    }
    // A form that lets go of its inputs when the test ends.
    std::shared_ptr<NewEventCanvas> make() {
        // The vector shares ownership, so the form is still there for the destructor to dispose
        // after the test has dropped its own pointer.
        auto canvas = canvases_.emplace_back(NewEventCanvas::create());
        canvas->setHost(host);
        return canvas;
    }
    // Reads the form's data and not the controls, so it gives the exact instant, with seconds and
    // with the right pass of a repeated hour. The form has to be an EventCreationForm, as the
    // result of the cast is used unchecked.
    double start(const NewEventCanvas& c) const {
        return std::dynamic_pointer_cast<EventCreationForm>(c.form())->startTime();
    }
    double end(const NewEventCanvas& c) const {
        return std::dynamic_pointer_cast<EventCreationForm>(c.form())->endTime();
    }

    std::vector<std::shared_ptr<EventCommitEvent>> saved;

private:
    std::vector<Subscription> commits_;
    std::vector<std::shared_ptr<NewEventCanvas>> canvases_;
    std::string savedZone_;
    bool hadZone_ = false;
};

TEST_F(NewEventCanvasTest, ANewEventStartsAtTheNextQuarterHourAndLastsFifteenMinutes) {
    struct Case {
        double now;
        const char* start;
    };
    // The minute moves to the next quarter, strictly later, and the seconds stay: 14:15:00 gives
    // 14:30:00 and not itself, 14:44:59 gives 14:45:59. From 23:50 the start crosses midnight into
    // 6 May.
    const Case cases[] = {
        {at(2027, 5, 5, 14, 0, 30), "5.5 14:15:30"},  {at(2027, 5, 5, 14, 15, 0), "5.5 14:30:00"},
        {at(2027, 5, 5, 14, 44, 59), "5.5 14:45:59"}, {at(2027, 5, 5, 14, 45, 10), "5.5 15:00:10"},
        {at(2027, 5, 5, 23, 50, 0), "6.5 00:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        // The clock is set before the form is made, since the proposed start is worked out from
        // the current time.
        client.clock().setWallTime(c.now);
        auto canvas = newEvent();
        EXPECT_EQ(hm(start(*canvas)), c.start);
        EXPECT_DOUBLE_EQ(end(*canvas) - start(*canvas), 15 * 60000.0);
        EXPECT_EQ(canvas->durationBox()->selectedMinutes(), 15);
    }
}

// The night summer time ends (31 October 2027): 3:00 summer time is 2:00 winter time, so the
// local hour 2 comes twice. The start is always the next quarter hour after the time itself.
TEST_F(NewEventCanvasTest, ANewEventInTheRepeatedHourStartsInTheFuture) {
    const double utcChange = 1824944400000.0;  // 2027-10-31 01:00 UTC
    // Berlin is two hours ahead of UTC until the change and one hour from then on, so 00:59:59 UTC
    // reads 02:59:59 and 01:00:00 UTC reads 02:00:00. These asserts make sure the zone rules are
    // in force before the cases rely on them.
    ASSERT_EQ(hm(utcChange - 1000), "31.10 02:59:59");
    ASSERT_EQ(hm(utcChange), "31.10 02:00:00");
    constexpr double minute = 60000;
    struct Case {
        double now;
        double start;
        const char* shown;
    };
    // The start is given as an instant because the text is ambiguous: 02:45:00 comes 15 minutes
    // before the change and again 45 minutes after it. In the second case 02:50 summer time plus
    // ten minutes is the change itself; moving the local clock on to 03:00 would land an hour too
    // late.
    const Case cases[] = {
        {utcChange - 20 * minute, utcChange - 15 * minute, "31.10 02:45:00"},  // summer time
        {utcChange - 10 * minute, utcChange, "31.10 02:00:00"},                // to winter time
        {utcChange + 10 * minute, utcChange + 15 * minute, "31.10 02:15:00"},  // the hour again
        {utcChange + 40 * minute + 5000, utcChange + 45 * minute + 5000, "31.10 02:45:05"},
        {utcChange + 50 * minute, utcChange + 60 * minute, "31.10 03:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        client.clock().setWallTime(c.now);
        auto canvas = newEvent();
        EXPECT_DOUBLE_EQ(start(*canvas), c.start);
        EXPECT_EQ(hm(start(*canvas)), c.shown);
        EXPECT_DOUBLE_EQ(end(*canvas) - start(*canvas), 15 * 60000.0);
    }
}

TEST_F(NewEventCanvasTest, TheFormReadsItsTextsAgainWhenTheLocaleChanges) {
    auto canvas = newEvent();
    const auto notice = [&] {
        return std::dynamic_pointer_cast<platform::Label>(canvas->accountNotice()->getChildAt(0))->text().str();
    };
    EXPECT_EQ(canvas->durationBox()->prompt(), "Please select");
    auto& resources = platform::ResourceManager::getInstance();
    // The resource manager is shared by the process. The chain is kept here and put back at the
    // end, or later tests would read German texts.
    const auto chain = resources.localeChain();
    auto german = std::make_shared<platform::ResourceBundle>(Text("de_DE"), Text("events"));
    const std::pair<const char*, const char*> texts[] = {{"selectDurationPrompt", "Bitte wählen"},
                                                         {"formEventUploadImage", "Bild hochladen"},
                                                         {"cancelButton", "Abbrechen"},
                                                         {"SubmitNewEvent", "Event erstellen"},
                                                         {"accountNo7Days", "Noch nicht 7 Tage alt"}};
    for (const auto& [key, text] : texts) german->set(Text(key), Value(Text(text)));
    resources.addResourceBundle(german);
    // German comes first and English second, so keys missing from the small German bundle can
    // still be found in English.
    resources.setLocaleChain({Text("de_DE"), Text("en_US")});
    EXPECT_EQ(canvas->durationBox()->prompt(), "Bitte wählen");
    EXPECT_EQ(canvas->pictureButton()->label(), "Bild hochladen");
    EXPECT_EQ(canvas->cancelButton()->label(), "Abbrechen");
    EXPECT_EQ(canvas->saveButton()->label(), "Event erstellen");
    EXPECT_EQ(notice(), "Noch nicht 7 Tage alt");
    resources.setLocaleChain(chain);
    // The way back counts as a change too: the same form has to return to its English text without
    // being rebuilt.
    EXPECT_EQ(canvas->durationBox()->prompt(), "Please select");
}

TEST_F(NewEventCanvasTest, EachFormLabelShowsTheTextOfItsOwnKey) {
    auto canvas = newEvent();
    canvas->initialize();
    auto& resources = platform::ResourceManager::getInstance();
    const auto chain = resources.localeChain();
    auto german = std::make_shared<platform::ResourceBundle>(Text("de_DE"), Text("events"));
    // Every label is named after its key: a label showing another key's text shows the wrong field.
    const std::pair<const char*, const char*> labels[] = {
        {"formEventTitle", "Titel"},    {"formEventRoom", "Raum"},   {"formEventDate", "Datum"},
        {"formEventDuration", "Dauer"}, {"formEventImage", "Bild"},  {"formEventDescription", "Beschreibung"},
        {"formEventAt", "um"},          {"formEventStart", "Beginn"}};
    for (const auto& [key, text] : labels) german->set(Text(key), Value(Text(text)));
    resources.addResourceBundle(german);
    resources.setLocaleChain({Text("de_DE"), Text("en_US")});
    // Looks through the direct children of the canvas. A missing name and a child that is not a
    // label both give null, which the loop below reports with the key.
    const auto named = [&](std::string_view name) -> std::shared_ptr<platform::Label> {
        for (int i = 0; i < canvas->numChildren(); ++i)
            if (canvas->getChildAt(i)->name() == name)
                return std::dynamic_pointer_cast<platform::Label>(canvas->getChildAt(i));
        return nullptr;
    };
    for (const auto& [key, text] : labels) {
        auto label = named(key);
        ASSERT_TRUE(label) << key;
        EXPECT_EQ(label->text().str(), text) << key;
    }
    resources.setLocaleChain(chain);
}

TEST_F(NewEventCanvasTest, HourTwentyFourIsMidnightOfTheNextDay) {
    auto canvas = newEvent();
    canvas->chooseDate(Text("5.5.2027"));
    canvas->chooseMinute(30);
    // Hour 24 comes last, when date and minute are in place, so the roll can be read off: 24:30 on
    // 5 May is 00:30 on 6 May, and the date field has to follow.
    canvas->chooseHour(24);
    EXPECT_EQ(hm(start(*canvas)), "6.5 00:30:00");
    EXPECT_EQ(canvas->dateField()->text(), "6.5.2027");
    // The duration follows the start.
    EXPECT_EQ(hm(end(*canvas)), "6.5 00:45:00");
}

TEST_F(NewEventCanvasTest, TheTimeBoxesShowTheStartRoundedToTheirSteps) {
    // Times are rounded up to the next quarter, and one already on a step stays: 9:01 shows 09 and
    // 15, 14:45 is unchanged. The hour box has to carry, so 14:52 shows 15 and 00, and 23:50 shows
    // hour 24 instead of 00.
    const std::pair<double, std::pair<const char*, const char*>> cases[] = {
        {at(2027, 5, 5, 14, 52), {"15", "00"}},
        {at(2027, 5, 5, 14, 45), {"14", "45"}},
        {at(2027, 5, 5, 23, 50), {"24", "00"}},
        {at(2027, 5, 5, 9, 1), {"09", "15"}},
    };
    EventHourComboBox hours;
    EventMinuteComboBox minutes;
    minutes.setMinuteSteps(15);
    for (const auto& [time, shown] : cases) {
        hours.setSelectedItem(time);
        minutes.setSelectedItem(time);
        EXPECT_EQ(hours.selectedItem().asText(), shown.first);
        EXPECT_EQ(minutes.selectedItem().asText(), shown.second);
    }
    // Hours 0 to 24 make 25 entries, as 24 is offered beside 0; steps of 15 minutes make 4.
    EXPECT_EQ(hours.dataProvider()->length(), 25u);
    EXPECT_EQ(minutes.dataProvider()->length(), 4u);
}

TEST_F(NewEventCanvasTest, DurationsReadAsMinutesBelowAnHourAndAsHoursFromOne) {
    // The form switches at 60. From there the text is whole hours and two-digit minutes: 150 is 2
    // times 60 plus 30, so 2:30.
    const std::pair<int, const char*> cases[] = {
        {15, "15 Minutes"}, {45, "45 Minutes"}, {60, "1:00 Hours"}, {90, "1:30 Hours"}, {150, "2:30 Hours"}};
    for (const auto& [minutes, text] : cases) EXPECT_EQ(EventDurationComboBox::durationText(minutes), text);
    EventDurationComboBox box;
    box.setSelectedItem(90);
    EXPECT_EQ(box.selectedMinutes(), 90);
    // The box has no entry for 100. The earlier choice of 90 must not linger, so the result is -1,
    // which stands for no choice.
    box.setSelectedItem(100);
    EXPECT_EQ(box.selectedMinutes(), -1);
}

TEST_F(NewEventCanvasTest, APastStartMarksTheTimeControlsAndSendsNothing) {
    auto canvas = newEvent();
    // The fixture's clock stands at 5 May, so a start on the day before is past at any hour.
    canvas->chooseDate(Text("4.5.2027"));
    for (platform::UIComponent* c : {static_cast<platform::UIComponent*>(canvas->dateField().get()),
                                     static_cast<platform::UIComponent*>(canvas->hourBox().get()),
                                     static_cast<platform::UIComponent*>(canvas->minuteBox().get())})
        EXPECT_EQ(c->errorString().str(), "The event must take place in the future!");
    // The error marks are more than a hint: with them showing, save() raises no event at all.
    canvas->save();
    EXPECT_TRUE(saved.empty());
    // Moving the start into the future takes the marks away.
    canvas->chooseDate(Text("6.5.2027"));
    EXPECT_TRUE(canvas->dateField()->errorString().empty());
    EXPECT_TRUE(canvas->hourBox()->errorString().empty());
}

TEST_F(NewEventCanvasTest, WithoutAnEndTheDurationAsksToBeChosen) {
    auto canvas = make();
    auto event = detailed(42);
    event->setStartTime(at(2027, 5, 6, 10, 0));
    // NAN stands for an event without an end. No duration can be derived from it, so the box shows
    // no choice instead of falling back to 15 minutes.
    event->setEndTime(NAN);
    canvas->setSelectedEvent(event);
    EXPECT_EQ(canvas->durationBox()->selectedMinutes(), -1);
    std::vector<std::shared_ptr<platform::Event>> updates;
    auto sub = canvas->addEventListener(Text(EventCommitEvent::UPDATE_EVENT),
                                        [&](platform::Event& e) { updates.push_back(e.clone()); });
    // The button stays enabled although the duration is missing; the check happens in save(),
    // which marks the duration box and raises nothing.
    ASSERT_TRUE(canvas->saveButton()->enabled());
    canvas->save();
    EXPECT_EQ(canvas->dateField()->errorString().str(), "");
    EXPECT_EQ(canvas->durationBox()->errorString().str(), "Please select");
    EXPECT_TRUE(updates.empty());
    // Choosing a duration clears the mark at once, and the same save() now goes through. One
    // update in total shows that the refused attempt was not sent later.
    canvas->chooseDuration(60);
    EXPECT_TRUE(canvas->durationBox()->errorString().empty());
    canvas->save();
    EXPECT_EQ(updates.size(), 1u);
}

TEST_F(NewEventCanvasTest, AChosenPictureBecomesThreeJpegsAndADeletedOneNone) {
    auto canvas = newEvent();
    // The picture is not square and is larger than the target sizes, so the results must be both
    // cropped and shrunk.
    platform::BitmapData picture(300, 200, false, 0xFF3366CC);
    canvas->pictureChosen(picture);
    ASSERT_NE(canvas->pictures(), nullptr);
    ASSERT_EQ(canvas->pictures()->size(), 3u);
    // The two arrays run in step with the pictures: 144 pixels at quality 85, 70 at 80 and 30 at
    // 75. The first quantisation value tells the quality, which the decoded size alone would not.
    const int sides[] = {144, 70, 30};
    const int quanta[] = {5, 6, 8};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& bytes = (*canvas->pictures())[i]->bytes();
        auto decoded = platform::ImageDecoder::decode(std::span<const uint8_t>(bytes));
        ASSERT_NE(decoded, nullptr);
        EXPECT_EQ(decoded->width(), sides[i]);
        EXPECT_EQ(decoded->height(), sides[i]);
        EXPECT_EQ(firstQuantum(bytes), quanta[i]);
    }
    EXPECT_TRUE(canvas->deleteButton()->visible());
    canvas->save();
    ASSERT_EQ(saved.size(), 1u);
    // The event has to carry the form's own picture list, which is compared by pointer.
    EXPECT_EQ(saved[0]->images, canvas->pictures());

    canvas->deletePicture();
    EXPECT_FALSE(canvas->deleteButton()->visible());
    canvas->save();
    ASSERT_EQ(saved.size(), 2u);
    // After the deletion the list is null and not empty, while the save itself still goes through
    // as a second event.
    EXPECT_EQ(saved[1]->images, nullptr);
}

TEST_F(NewEventCanvasTest, TheCropperKeepsTheCentreSquareSmoothed) {
    // Left and right thirds red, the centre square white: only white is left.
    platform::BitmapData picture(30, 10, false, 0xFFFF0000);
    picture.fillRect({10, 0, 10, 10}, 0xFFFFFFFF);
    // Sides 5 and 20 cover both shrinking and enlarging the 10 pixel square. The samples are
    // corners, where red would show if the crop were shifted or mixed in its neighbours.
    const auto squares = ImageCropper::cropImageToSquares(picture, {5, 20});
    ASSERT_EQ(squares.size(), 2u);
    EXPECT_EQ(squares[0]->getPixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(squares[1]->getPixel(19, 19), 0xFFFFFFu);
    // Two source pixels per target pixel: their average.
    platform::BitmapData stripes(2, 2, false, 0xFF000000);
    stripes.setPixel(0, 0, 0xFFFFFF);
    stripes.setPixel(0, 1, 0xFFFFFF);
    // The left column is white and the right one black, so the average is 255 / 2 = 127.5, rounded
    // to 128 or 0x80. Picking a single source pixel would give pure white or black.
    EXPECT_EQ(ImageCropper::cropImageToSquares(stripes, {1})[0]->getPixel(0, 0), 0x808080u);
}

TEST_F(NewEventCanvasTest, AnAccountOfSevenDaysSeesTheFormAndAYoungerOneTheNotice) {
    const double now = client.clock().wallTimeMs();
    // Tests both sides of the limit: an account exactly ACCOUNT_AGE_MS old gets the form, one a
    // millisecond younger gets the notice and a disabled save button.
    const std::pair<double, bool> cases[] = {{now - NewEventCanvas::ACCOUNT_AGE_MS, false},
                                             {now - NewEventCanvas::ACCOUNT_AGE_MS + 1, true}};
    for (const auto& [since, notice] : cases) {
        SCOPED_TRACE(notice);
        // The account date is set before the form is made, so each case gets a form that starts
        // out with its own date.
        profile->setAccountInfoSince(since);
        auto canvas = newEvent();
        EXPECT_EQ(canvas->accountNotice()->visible(), notice);
        EXPECT_EQ(canvas->saveButton()->enabled(), !notice);
    }
}

TEST_F(NewEventCanvasTest, TheDateFieldReadsItsOwnFormatOnly) {
    // The format argument is there to be ignored: 2027-05-05 fits it and is still refused. Day and
    // month may have one digit, but the year needs four. Impossible days are refused and not
    // rolled over, so 29.2 passes in the leap year 2028 and fails in 2027.
    const std::pair<const char*, bool> cases[] = {{"5.5.2027", true},   {"31.12.2027", true},  {"29.2.2028", true},
                                                  {"29.2.2027", false}, {"2027-05-05", false}, {"5.5.27", false},
                                                  {"", false},          {"32.1.2027", false}};
    for (const auto& [text, valid] : cases) {
        double day = 0;
        EXPECT_EQ(NewEventCanvas::parseDate(Text(text), Text("YYYY-MM-DD"), day), valid) << text;
    }
    double day = 0;
    ASSERT_TRUE(NewEventCanvas::parseDate(Text("5.5.2027"), Text(), day));
    // The parsed day comes back as local midnight, which leaves the time of day to the hour and
    // minute boxes.
    EXPECT_EQ(hm(day), "5.5 00:00:00");
}

}  // namespace
}  // namespace kalvo::eventstest
