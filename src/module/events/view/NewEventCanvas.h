#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "module/events/events/EventCommitEvent.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo {

class IEventsViewHost;
class EventDateField;
class EventDurationComboBox;
class EventHourComboBox;
class EventMinuteComboBox;
class EventRoomComboBox;
class FormBase;
class FormatedDetailedEventInfo;
namespace platform {
class BitmapData;
class Button;
class Image;
class Label;
class TextArea;
class TextInput;
}  // namespace platform

// The form in which a user creates an event or edits one: title, room, start date and time,
// duration, an optional picture and a description. It fills the event form, checks that the
// start lies in the future, turns a chosen picture into three square JPEG pictures and raises
// form and pictures as one commit event, which bubbles through the window to the mediator.
class NewEventCanvas : public platform::Canvas {
public:
    static constexpr int LARGE = 144;
    static constexpr int MEDIUM = 70;
    static constexpr int SMALL = 30;
    static constexpr int LARGE_QUALITY = 85;
    static constexpr int MEDIUM_QUALITY = 80;
    static constexpr int SMALL_QUALITY = 75;
    static constexpr double PREVIEW_SIZE = 90;
    static constexpr double MINUTE_MS = 60000;
    static constexpr double ACCOUNT_AGE_MS = 7 * 24 * 3600 * 1000.0;
    static constexpr const char* LEAVE_EVENT_CREATION = "leaveEventCreation";
    static constexpr const char* IMAGE_FILTER = "*.jpeg;*.jpg;*.JPG;*.JPEG;*.png;*.PNG;*.gif;*.GIF";

    // Made through create(): its listeners hold it weakly, which needs its owner first.
    static std::shared_ptr<NewEventCanvas> create();
    NewEventCanvas();
    ~NewEventCanvas() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // What the window's owner answers for the view (see IEventsViewHost).
    void setHost(std::shared_ptr<IEventsViewHost> host) { host_ = std::move(host); }

    // A new event for id 0, else that event to edit; none drops the form and the pictures.
    const std::shared_ptr<FormatedDetailedEventInfo>& selectedEvent() const { return selectedEvent_; }
    void setSelectedEvent(std::shared_ptr<FormatedDetailedEventInfo> event);
    const std::shared_ptr<ArrayCollection>& rooms() const { return rooms_; }
    void setRooms(std::shared_ptr<ArrayCollection> rooms);
    const std::shared_ptr<FormBase>& form() const { return form_; }
    void setForm(std::shared_ptr<FormBase> form);
    bool portrait = false;
    // The three JPEG pictures, large to small; null without a picture.
    const std::shared_ptr<EventCommitEvent::Images>& pictures() const { return pictures_; }

    // The date field's parser: the field's own format, whatever format is given.
    static bool parseDate(const Text& text, const Text& format, double& dayStartMs);
    // The start of a new event made now.
    static double defaultStart(double nowMs);
    bool accountOldEnough() const;

    // --- what the user does
    void save();
    void cancel();
    void chooseDate(const Text& typed);
    void chooseHour(int hour);
    void chooseMinute(int minute);
    void chooseDuration(int minutes);
    void choosePicture();
    void pictureChosen(const platform::BitmapData& picture);
    void pictureBytesChosen(const std::shared_ptr<ByteArray>& bytes);
    void deletePicture();
    void dispose();

    // --- parts
    const std::shared_ptr<platform::TextInput>& titleInput() const { return title_; }
    const std::shared_ptr<EventRoomComboBox>& roomBox() const { return room_; }
    const std::shared_ptr<EventDateField>& dateField() const { return date_; }
    const std::shared_ptr<EventHourComboBox>& hourBox() const { return hour_; }
    const std::shared_ptr<EventMinuteComboBox>& minuteBox() const { return minute_; }
    const std::shared_ptr<EventDurationComboBox>& durationBox() const { return duration_; }
    const std::shared_ptr<platform::Image>& preview() const { return preview_; }
    const std::shared_ptr<platform::Button>& deleteButton() const { return delete_; }
    const std::shared_ptr<platform::Button>& pictureButton() const { return pictureButton_; }
    const std::shared_ptr<platform::TextArea>& descriptionInput() const { return description_; }
    const std::shared_ptr<platform::Button>& saveButton() const { return save_; }
    const std::shared_ptr<platform::Button>& cancelButton() const { return cancel_; }
    const std::shared_ptr<platform::Canvas>& accountNotice() const { return notice_; }

protected:
    void createChildren() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    double now() const;
    double startTime() const;
    double endTime() const;
    void setStart(double ms);
    void setEnd(double ms);
    void afterStartChange();
    bool futureCheck();
    void clearMarks();
    void showForm();
    void showNotice();
    // Every text of the bundle that the form shows, read again.
    void readTexts();
    void syncRoom();
    // What a control of the form changed.
    void titleChanged();
    void descriptionChanged();
    void roomChanged();
    void dateChanged();
    void hourChanged();
    void minuteChanged();
    void durationChanged();
    void commitAnswered();
    void listenToParts();

    std::shared_ptr<FormatedDetailedEventInfo> selectedEvent_;
    std::shared_ptr<ArrayCollection> rooms_;
    std::shared_ptr<FormBase> form_;
    std::shared_ptr<EventCommitEvent::Images> pictures_;

    std::shared_ptr<platform::TextInput> title_;
    std::shared_ptr<EventRoomComboBox> room_;
    std::shared_ptr<EventDateField> date_;
    std::shared_ptr<EventHourComboBox> hour_;
    std::shared_ptr<EventMinuteComboBox> minute_;
    std::shared_ptr<EventDurationComboBox> duration_;
    std::shared_ptr<platform::Button> pictureButton_;
    std::shared_ptr<platform::Image> preview_;
    std::shared_ptr<platform::Button> delete_;
    std::shared_ptr<platform::TextArea> description_;
    std::shared_ptr<platform::Button> cancel_;
    std::shared_ptr<platform::Button> save_;
    std::shared_ptr<platform::Canvas> notice_;
    std::shared_ptr<platform::Label> noticeText_;
    std::vector<std::shared_ptr<platform::Label>> labels_;
    std::vector<Subscription> listening_;
    std::vector<Subscription> formListening_;
    std::shared_ptr<IEventsViewHost> host_;
};

}  // namespace kalvo
