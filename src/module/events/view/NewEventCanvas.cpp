/*
 * Lets the user enter a new event or change an existing one, with title, room, start, duration,
 * picture and description. setSelectedEvent makes the matching form, and showForm fills the inputs
 * from it; from then on each change of an input is written straight into that form, which is the
 * state that counts. The end is not entered but derived from the start and the chosen duration.
 * save checks the times and dispatches the form with the pictures in an event, then waits for the
 * form to report success or failure. Canvases come from create, which connects the inputs, and end
 * with dispose.
 */
#include "module/events/view/NewEventCanvas.h"

#include <array>
#include <cmath>

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/external/DeviceMedia.h"
#include "core/features/FeatureHost.h"
#include "domain/forms/FormEvent.h"
#include "domain/forms/FormValidationUtil.h"
#include "domain/forms/Forms.gen.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "module/events/Events.texts.h"
#include "module/events/model/FormatedDetailedEventInfo.h"
#include "module/events/view/EventDateField.h"
#include "module/events/view/EventDurationComboBox.h"
#include "module/events/view/EventHourComboBox.h"
#include "module/events/view/EventMinuteComboBox.h"
#include "module/events/view/EventRoomComboBox.h"
#include "module/events/view/EventTimes.h"
#include "module/events/view/IEventsViewHost.h"
#include "platform/display/Bitmap.h"
#include "platform/display/MouseEvent.h"
#include "platform/log/Log.h"
#include "platform/loop/EventLoop.h"
#include "platform/media/ImageDecoder.h"
#include "platform/media/Loader.h"
#include "platform/render/JpegCodec.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextInput.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ArrayCollection.h"
#include "uikit/controller/LocalFileRetriever.h"
#include "uikit/view/images/ImageCropper.h"

namespace kalvo {

namespace {

// A row holds a control 24 high and a gap of 4, which is why the layout uses kRowHeight - 4.
constexpr double kRowHeight = 28;
constexpr double kLabelWidth = 110;
constexpr double kTop = 5;
// The start row's parts reach this far right of the labels.
constexpr double kStartRowWidth = 250;
constexpr double kMinDescriptionHeight = 30;
// Below the description: the bar of Cancel and save.
constexpr double kButtonBarHeight = 36;

// The form's labels, each named after its text's key.
struct FormLabel {
    const char* name;
    texts::TextRef<0> text;
};
// The order matters: readTexts pairs entry i with labels_[i], and updateDisplayList picks labels
// by index. Entries 0 to 5 are captions in the left column, 6 and 7 stand inside the start row.
const std::array<FormLabel, 8> kFormLabels{{
    {"formEventTitle", texts::events::formEventTitle},
    {"formEventRoom", texts::events::formEventRoom},
    {"formEventDate", texts::events::formEventDate},
    {"formEventDuration", texts::events::formEventDuration},
    {"formEventImage", texts::events::formEventImage},
    {"formEventDescription", texts::events::formEventDescription},
    {"formEventAt", texts::events::formEventAt},
    {"formEventStart", texts::events::formEventStart},
}};

// Calls f with the form as the creation or the update form it is.
template <class F>
void withForm(const std::shared_ptr<FormBase>& form, F f) {
    // With no form, or one of another type, f is not called. Callers that read a value therefore
    // set their fallback before the call.
    if (auto creation = std::dynamic_pointer_cast<EventCreationForm>(form))
        f(*creation);
    else if (auto update = std::dynamic_pointer_cast<EventUpdateForm>(form))
        f(*update);
}

// Shows one error with this message at the input. A later call replaces the results for "text",
// and unmark passes an empty list to take the error away.
void mark(platform::UIComponent& c, const Text& message) {
    c.applyValidationResults(Text("text"), {platform::ValidationResult{true, Text(), Text(), message}});
}

void unmark(platform::UIComponent& c) {
    c.applyValidationResults(Text("text"), {});
}

}  // namespace

NewEventCanvas::NewEventCanvas()
    : title_(std::make_shared<platform::TextInput>()),
      room_(std::make_shared<EventRoomComboBox>()),
      date_(std::make_shared<EventDateField>()),
      hour_(std::make_shared<EventHourComboBox>()),
      minute_(std::make_shared<EventMinuteComboBox>()),
      duration_(std::make_shared<EventDurationComboBox>()),
      pictureButton_(std::make_shared<platform::Button>()),
      preview_(std::make_shared<platform::Image>()),
      delete_(std::make_shared<platform::Button>()),
      description_(std::make_shared<platform::TextArea>()),
      cancel_(std::make_shared<platform::Button>()),
      save_(std::make_shared<platform::Button>()),
      notice_(std::make_shared<platform::Canvas>()) {
    // The form fits its rows to its size itself: no part scrolls out of view.
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    title_->setName(Text("field_name"));
    title_->setStyleName(Text("formTextInput"));
    room_->setName(Text("field_isrn"));
    hour_->setName(Text("hourBox"));
    minute_->setName(Text("minuteBox"));
    minute_->setMinuteSteps(15);
    duration_->setName(Text("durationBox"));
    pictureButton_->setName(Text("pictureButton"));
    preview_->setName(Text("preview"));
    delete_->setName(Text("deleteButton"));
    delete_->setStyleName(Text("trashCanButton"));
    delete_->setVisible(false);
    description_->setName(Text("field_description"));
    description_->setStyleName(Text("formTextInput"));
    cancel_->setName(Text("cancelButton"));
    cancel_->setStyleName(Text("greyButton"));
    save_->setName(Text("saveButton"));
    // The form's checks find their inputs by these names, before and after the children exist.
    setMember(Text("field_name"), title_);
    setMember(Text("field_isrn"), room_);
    setMember(Text("field_description"), description_);
    notice_->setName(Text("accountNotice"));
    notice_->setVisible(false);
    auto noticeText = std::make_shared<platform::Label>();
    noticeText->setName(Text("accountNo7Days"));
    noticeText->setStyle(Text("color"), Value(0xFFFFFF));
    noticeText->setStyle(Text("textAlign"), Value(Text("center")));
    noticeText->setPercentWidth(100);
    noticeText->setPercentHeight(100);
    notice_->addChild(noticeText);
    for (const auto& formLabel : kFormLabels) {
        auto label = std::make_shared<platform::Label>();
        label->setName(Text(formLabel.name));
        labels_.push_back(std::move(label));
    }
    // Must be set before readTexts runs, which writes through noticeText_ and goes through
    // labels_.
    noticeText_ = std::move(noticeText);
    readTexts();
}

// Runs at construction and again whenever the text resources change, so it may set captions only
// and must not touch what the user has entered.
void NewEventCanvas::readTexts() {
    for (std::size_t i = 0; i < labels_.size(); ++i) labels_[i]->setText(kFormLabels[i].text());
    duration_->setPrompt(texts::events::selectDurationPrompt());
    pictureButton_->setLabel(texts::events::formEventUploadImage);
    cancel_->setLabel(texts::events::cancelButton);
    // The cast of a null form gives null, so without a form the button has the caption for a new
    // event.
    save_->setLabel(std::dynamic_pointer_cast<EventUpdateForm>(form_) ? texts::events::updateEventButton()
                                                                      : texts::events::SubmitNewEvent());
    noticeText_->setText(texts::events::accountNo7Days);
}

std::shared_ptr<NewEventCanvas> NewEventCanvas::create() {
    // The listeners need a weak pointer to the canvas, which exists only once a shared pointer
    // owns it. That is why they are connected here and not in the constructor; a canvas made
    // directly would show its inputs but not react to them.
    auto canvas = std::make_shared<NewEventCanvas>();
    canvas->listenToParts();
    return canvas;
}

NewEventCanvas::~NewEventCanvas() = default;

void NewEventCanvas::listenToParts() {
    // The canvas owns these subscriptions, so the handlers refer to it weakly; a strong pointer
    // would make it keep itself alive.
    const auto weak = platform::weakOf(this);
    auto onClick = [&](const std::shared_ptr<platform::Button>& button, void (NewEventCanvas::*method)()) {
        listening_.push_back(button->addEventListener(Text(platform::MouseEvent::CLICK), weakly(weak, method)));
    };
    onClick(save_, &NewEventCanvas::save);
    onClick(cancel_, &NewEventCanvas::cancel);
    onClick(pictureButton_, &NewEventCanvas::choosePicture);
    onClick(delete_, &NewEventCanvas::deletePicture);
    // The texts follow the user's language when it changes.
    listening_.push_back(texts::resources().addEventListener(Text(platform::ResourceManager::CHANGE),
                                                             weakly(weak, &NewEventCanvas::readTexts), weak));
    const Text change(platform::Event::CHANGE);
    listening_.push_back(title_->addEventListener(change, weakly(weak, &NewEventCanvas::titleChanged)));
    listening_.push_back(description_->addEventListener(change, weakly(weak, &NewEventCanvas::descriptionChanged)));
    listening_.push_back(room_->addEventListener(change, weakly(weak, &NewEventCanvas::roomChanged)));
    listening_.push_back(date_->addEventListener(change, weakly(weak, &NewEventCanvas::dateChanged)));
    listening_.push_back(hour_->addEventListener(change, weakly(weak, &NewEventCanvas::hourChanged)));
    listening_.push_back(minute_->addEventListener(change, weakly(weak, &NewEventCanvas::minuteChanged)));
    listening_.push_back(duration_->addEventListener(change, weakly(weak, &NewEventCanvas::durationChanged)));
}

void NewEventCanvas::titleChanged() {
    // Written to the form at every change, so save has nothing to collect from the inputs.
    withForm(form_, [&](auto& f) { f.setName(title_->text()); });
}

void NewEventCanvas::descriptionChanged() {
    withForm(form_, [&](auto& f) { f.setDescription(description_->text()); });
}

void NewEventCanvas::roomChanged() {
    // The form comes first, because syncRoom reads the room back from it.
    withForm(form_, [&](auto& f) { f.setIsrn(room_->selectedIsrn()); });
    syncRoom();
}

void NewEventCanvas::dateChanged() {
    chooseDate(date_->text());
}

void NewEventCanvas::hourChanged() {
    chooseHour(hour_->selectedHour());
}

void NewEventCanvas::minuteChanged() {
    chooseMinute(minute_->selectedMinute());
}

void NewEventCanvas::durationChanged() {
    chooseDuration(duration_->selectedMinutes());
}

double NewEventCanvas::now() const {
    return platform::EventLoop::current().wallTimeMs();
}

double NewEventCanvas::defaultStart(double nowMs) {
    // Strictly later, even on a quarter hour: 10:07:30 gives 10:15:30, and 10:15:00 gives
    // 10:30:00.
    return EventTimes::nextQuarterHour(nowMs);
}

bool NewEventCanvas::parseDate(const Text& text, const Text&, double& dayStartMs) {
    EventTimes::Parts day;
    // On false dayStartMs keeps its old value. On success it is local midnight of that day, since
    // the parsed parts leave the time at zero.
    if (text.isNull() || !EventTimes::parseDate(text.str(), day)) return false;
    dayStartMs = EventTimes::compose(day);
    return true;
}

bool NewEventCanvas::accountOldEnough() const {
    // Without a host, a user or a profile the answer is true as well, so the notice appears only
    // for an account known to be too young.
    auto user = host_ ? host_->ownUser() : nullptr;
    auto profile = user ? user->profile() : nullptr;
    // A profile that does not tell its account's age is not held back.
    if (!profile || !std::isfinite(profile->accountInfoSince())) return true;
    return now() - profile->accountInfoSince() >= ACCOUNT_AGE_MS;
}

// --- the event and its form

void NewEventCanvas::setForm(std::shared_ptr<FormBase> form) {
    // Drops the wait for the old form's answer, so that a late one cannot change the save button
    // of the next form.
    formListening_.clear();
    // The old form lets go of this view, which holds it.
    if (form_) {
        // Must happen while form_ still points to the old form. The validators and the form's link
        // to this view are both taken off before the pointer changes.
        FormValidationUtil::removeFormValidators(*form_);
        form_->setFormUIComponent(nullptr);
    }
    form_ = std::move(form);
    // A commit still running for the old form may have left the button disabled. When a new form
    // is shown, showNotice decides again.
    save_->setEnabled(true);
}

void NewEventCanvas::setSelectedEvent(std::shared_ptr<FormatedDetailedEventInfo> event) {
    // Nothing to do if the event is the same and a form exists exactly when an event does. After
    // dispose the event is still set but the form is gone, so selecting the same event again
    // builds a new form.
    if (event == selectedEvent_ && (event != nullptr) == (form_ != nullptr)) return;
    selectedEvent_ = std::move(event);
    // A picture chosen for the previous event must not be sent with this one.
    pictures_.reset();
    setForm(nullptr);
    if (!selectedEvent_) return;
    // Id 0 stands for an event that does not exist yet.
    if (selectedEvent_->id() == 0) {
        auto creation = std::make_shared<EventCreationForm>();
        creation->initForm(std::make_shared<EventInfo>(), nullptr, nullptr, nullptr);
        const double start = defaultStart(now());
        creation->setStartTime(start);
        // A start of 10:15 gives an end of 10:30, so the new form has a valid end before any
        // duration is chosen.
        creation->setEndTime(start + 15 * MINUTE_MS);
        // Preselects the first room if the list is already here; if it comes later, setRooms does
        // the same.
        if (rooms_ && rooms_->length() > 0)
            if (auto first = rooms_->getItemAt(0).as<BaseRoomDescription>()) creation->setIsrn(first->isrn());
        setForm(creation);
    } else {
        auto update = std::make_shared<EventUpdateForm>();
        update->initForm(selectedEvent_->getAsEventInfo(), nullptr, nullptr, nullptr);
        setForm(update);
    }
    showForm();
}

void NewEventCanvas::showForm() {
    // Only a newly chosen picture is previewed, so the preview starts empty for an existing event
    // too.
    preview_->setSource(Value());
    delete_->setVisible(false);
    withForm(form_, [&](auto& f) {
        title_->setText(f.name().isNull() ? Text("") : f.name());
        description_->setText(f.description().isNull() ? Text("") : f.description());
    });
    // The form gets a shared pointer to this view and holds it until setForm detaches it.
    FormValidationUtil::createFormValidators(*form_, platform::weakOf<platform::UIComponent>(this).lock());
    // Marks left from the event shown before would otherwise stay on the refilled inputs.
    clearMarks();
    const double start = startTime();
    date_->showDate(start);
    hour_->setSelectedItem(start);
    minute_->setSelectedItem(start);
    withForm(form_, [&](auto& f) { room_->setSelectedItem(f.isrn()); });
    syncRoom();
    // A new event takes the first entry of the list. For an existing one the length is worked out:
    // 10:00 to 11:30 is 5400000 ms, so 90 minutes. If start or end is missing the difference is
    // not finite and -1 is passed, because rounding NaN gives no defined result.
    if (std::dynamic_pointer_cast<EventCreationForm>(form_))
        duration_->setSelectedIndex(0);
    else
        duration_->setSelectedItem(
            std::isfinite(endTime() - start) ? static_cast<int>(std::lround((endTime() - start) / MINUTE_MS)) : -1);
    duration_->setPrompt(texts::events::selectDurationPrompt());
    showNotice();
}

void NewEventCanvas::showNotice() {
    // Without a form there is nothing to hold back, so the notice stays hidden.
    const bool young = form_ && !accountOldEnough();
    notice_->setVisible(young);
    // Saving needs an account that is old enough and a form that is not on its way to the server.
    // This is also how the button comes back after a commit.
    save_->setEnabled(!young && (!form_ || form_->isNotCommitting()));
}

void NewEventCanvas::setRooms(std::shared_ptr<ArrayCollection> rooms) {
    rooms_ = std::move(rooms);
    room_->setRooms(rooms_);
    // Without a form the list is only stored, and setSelectedEvent uses it later. An empty list
    // leaves the form's room alone.
    if (!form_ || !rooms_ || rooms_->length() == 0) return;
    Text isrn;
    withForm(form_, [&](auto& f) { isrn = f.isrn(); });
    // Only a form without a room gets the first one. A room already set stays, even if the new
    // list does not contain it.
    if (isrn.isNull() || isrn.empty()) {
        if (auto first = rooms_->getItemAt(0).as<BaseRoomDescription>()) {
            withForm(form_, [&](auto& f) { f.setIsrn(first->isrn()); });
            isrn = first->isrn();
        }
    }
    room_->setSelectedItem(isrn);
    syncRoom();
}

// The room's check reads the form's room, also one that the list does not offer.
void NewEventCanvas::syncRoom() {
    Text isrn;
    withForm(form_, [&](auto& f) { isrn = f.isrn(); });
    room_->setValue(Text("text"), Value(isrn));
}

double NewEventCanvas::startTime() const {
    // NaN means that there is no form to ask; save uses the same test, not finite, to find a
    // missing end.
    double v = NAN;
    withForm(form_, [&](auto& f) { v = f.startTime(); });
    return v;
}

double NewEventCanvas::endTime() const {
    double v = NAN;
    withForm(form_, [&](auto& f) { v = f.endTime(); });
    return v;
}

void NewEventCanvas::setStart(double ms) {
    withForm(form_, [&](auto& f) { f.setStartTime(ms); });
}

void NewEventCanvas::setEnd(double ms) {
    withForm(form_, [&](auto& f) { f.setEndTime(ms); });
}

// --- start and end

void NewEventCanvas::chooseDate(const Text& typed) {
    double day = 0;
    // Text that is not a complete, real date leaves the start as it is.
    if (!form_ || !parseDate(typed, Text(), day)) return;
    EventTimes::Parts at = EventTimes::local(day);
    // The boxes report a negative number when nothing is selected, which counts as 0 here.
    // "5.5.2027" with hour 14 and minute 30 gives 14:30:00 on that day, with seconds and
    // milliseconds set to zero.
    at.hour = std::max(0, hour_->selectedHour());
    at.minute = std::max(0, minute_->selectedMinute());
    at.second = 0;
    at.millisecond = 0;
    setStart(EventTimes::compose(at));
    afterStartChange();
}

void NewEventCanvas::chooseHour(int hour) {
    if (!form_ || hour < 0) return;
    EventTimes::Parts at = EventTimes::local(startTime());
    // The other parts come from the current start. From 5.5.2027 14:30, hour 24 leads to 6.5.2027
    // 00:30, because compose carries the extra day over.
    at.hour = hour;
    setStart(EventTimes::compose(at));
    // Hour 24 moved the start to the next day: the date field follows.
    date_->showDate(startTime());
    afterStartChange();
}

void NewEventCanvas::chooseMinute(int minute) {
    if (!form_ || minute < 0) return;
    EventTimes::Parts at = EventTimes::local(startTime());
    // Day, hour, seconds and milliseconds of the start are kept, so unlike the hour this needs no
    // update of the date field.
    at.minute = minute;
    setStart(EventTimes::compose(at));
    afterStartChange();
}

void NewEventCanvas::afterStartChange() {
    // Moving the start keeps the length: with 90 minutes selected, a move from 14:00 to 16:00 puts
    // the end at 17:30. With no duration selected the end is left as it was.
    if (const int minutes = duration_->selectedMinutes(); minutes > 0) setEnd(startTime() + minutes * MINUTE_MS);
    futureCheck();
}

void NewEventCanvas::chooseDuration(int minutes) {
    if (!form_ || minutes <= 0) return;
    // Takes away the mark that save sets when the end is missing.
    unmark(*duration_);
    setEnd(startTime() + minutes * MINUTE_MS);
}

bool NewEventCanvas::futureCheck() {
    // A start exactly at the current time still passes. The check runs at each change of the start
    // and again in save, because time goes on while the form is open.
    const bool past = startTime() < now();
    // Date, hour and minute make up the start together, so they are marked or cleared together.
    for (platform::UIComponent* c :
         {static_cast<platform::UIComponent*>(date_.get()), static_cast<platform::UIComponent*>(hour_.get()),
          static_cast<platform::UIComponent*>(minute_.get())}) {
        if (past)
            mark(*c, texts::events::mustBeginInFuture());
        else
            unmark(*c);
    }
    return !past;
}

void NewEventCanvas::clearMarks() {
    for (platform::UIComponent* c :
         {static_cast<platform::UIComponent*>(title_.get()), static_cast<platform::UIComponent*>(description_.get()),
          static_cast<platform::UIComponent*>(date_.get()), static_cast<platform::UIComponent*>(hour_.get()),
          static_cast<platform::UIComponent*>(minute_.get()), static_cast<platform::UIComponent*>(duration_.get())})
        unmark(*c);
}

// --- saving

void NewEventCanvas::save() {
    // The button's state is tested here too, so a call that does not come from a click cannot pass
    // the notice or a running commit.
    if (!form_ || !save_->enabled()) return;
    if (!futureCheck()) return;
    if (!std::isfinite(endTime())) {
        // The mark goes to the duration, since choosing one is what sets the end.
        mark(*duration_, texts::events::selectDurationPrompt());
        return;
    }
    // Pictures are sent only while the preview shows one; otherwise the event carries a null list.
    if (preview_->source().isUndefined() || preview_->source().isNull()) {
        pictures_.reset();
        delete_->setVisible(false);
    }
    const bool creation = std::dynamic_pointer_cast<EventCreationForm>(form_) != nullptr;
    // Keeps the form alive through the dispatch and allows the later comparison: if a listener has
    // replaced the form by then, the button belongs to the new one and is not touched.
    auto form = form_;
    formListening_.clear();
    const auto weak = platform::weakOf(this);
    // Connected before the dispatch, so that an answer arriving while the event is still being
    // handled is not missed.
    for (const char* type : {FormEvent::COMMITED, FormEvent::COMMITFAULT})
        formListening_.push_back(form->addEventListener(Text(type), weakly(weak, &NewEventCanvas::commitAnswered)));
    dispatchEvent(std::make_shared<EventCommitEvent>(
        Text(creation ? EventCommitEvent::CREATE_NEW_EVENT : EventCommitEvent::UPDATE_EVENT), form, pictures_, true,
        true));
    // While the server has the form, it is not sent twice.
    if (form_ == form && !form->isNotCommitting()) save_->setEnabled(false);
}

void NewEventCanvas::commitAnswered() {
    // Success and failure both end here. The next save connects again, so an old subscription must
    // not remain beside the new one.
    formListening_.clear();
    showNotice();
}

void NewEventCanvas::cancel() {
    // Only announces the wish to leave; the form and its values stay until the listener selects
    // another event or disposes of the canvas.
    dispatchEvent(std::make_shared<platform::Event>(Text(LEAVE_EVENT_CREATION), true));
}

// --- the picture

void NewEventCanvas::choosePicture() {
    const auto weak = platform::weakOf(this);
    if (auto media = DeviceMedia::instance(); media && media->supportsBrowseForImage()) {
        // The answer may come after the canvas is gone, hence the weak pointer. A missing loader
        // or content that is not a bitmap leaves the present picture in place.
        media->browseForImage(platform::weakly(weak, [](NewEventCanvas* self, const std::shared_ptr<Loader>& loader) {
            auto bitmap = loader ? std::dynamic_pointer_cast<platform::Bitmap>(loader->content()) : nullptr;
            if (bitmap && bitmap->bitmapData()) self->pictureChosen(*bitmap->bitmapData());
        }));
        return;
    }
    // On mobile the device's picture browser is the only way, so without it the click does
    // nothing.
    if (features::on(features::mobile)) return;
    LocalFileRetriever::getInstance()->retrieveFileLocally(weakly(weak, &NewEventCanvas::pictureBytesChosen),
                                                           {{Text("images"), Text(IMAGE_FILTER)}});
}

void NewEventCanvas::pictureBytesChosen(const std::shared_ptr<ByteArray>& bytes) {
    if (!bytes) return;
    // A file that is no picture changes neither the pictures nor the preview.
    const auto& logger = *platform::Log::instance().getLogger("com.kalvo.events.NewEventCanvas");
    auto picture = platform::ImageDecoder::decodeOrWarn(bytes->view(), logger, "the chosen event picture");
    if (picture) pictureChosen(*picture);
}

void NewEventCanvas::pictureChosen(const platform::BitmapData& picture) {
    // The sizes are in the same order as the qualities below, and the images are sent in that
    // order: large, medium, small.
    const auto squares = ImageCropper::cropImageToSquares(picture, {LARGE, MEDIUM, SMALL});
    // Without all three squares the earlier pictures and preview stay.
    if (squares.size() != 3) return;
    auto images = std::make_shared<EventCommitEvent::Images>();
    const int qualities[] = {LARGE_QUALITY, MEDIUM_QUALITY, SMALL_QUALITY};
    for (std::size_t i = 0; i < 3; ++i) {
        auto bytes = std::make_shared<ByteArray>();
        bytes->writeBytes(JpegCodec::encode(*squares[i], qualities[i]));
        images->push_back(std::move(bytes));
    }
    // Replaced only when all three are encoded, so pictures_ never holds an incomplete set.
    pictures_ = std::move(images);
    // The preview uses the large square as cropped, not its JPEG copy.
    auto shown = std::make_shared<platform::Bitmap>(squares[0], true);
    preview_->setSource(Value(std::static_pointer_cast<Object>(shown)));
    delete_->setVisible(true);
}

void NewEventCanvas::deletePicture() {
    // Preview, button and pictures change together; if the preview kept its source, save would not
    // see that the picture is gone.
    delete_->setVisible(false);
    preview_->setSource(Value());
    pictures_.reset();
}

void NewEventCanvas::dispose() {
    // Ends the reactions to the inputs and to text changes.
    listening_.clear();
    formListening_.clear();
    // Needed because the form holds this view and the view holds the form; left linked, they would
    // keep each other alive.
    setForm(nullptr);
}

// --- layout

void NewEventCanvas::createChildren() {
    Canvas::createChildren();
    // The parts are made in the constructor and added once; a parent on the title shows that this
    // has happened.
    if (title_->parent()) return;
    for (const auto& label : labels_) addChild(label);
    for (const auto& part : std::vector<std::shared_ptr<platform::UIComponent>>{title_, room_, date_, hour_, minute_,
                                                                                duration_, pictureButton_, preview_,
                                                                                delete_, description_, cancel_, save_})
        addChild(part);
    // Added last so that it lies above the form and covers it while visible.
    addChild(notice_);
    save_->setLabel(std::dynamic_pointer_cast<EventUpdateForm>(form_) ? texts::events::updateEventButton()
                                                                      : texts::events::SubmitNewEvent());
}

// The rows are laid out here at fixed heights, whatever their parts' own sizes: the form needs its
// rows, the smallest description and the button bar, so that save never falls outside the window.
void NewEventCanvas::measure() {
    // The least width is 110 + 250 + 10 = 370. The height counts four rows of 28 (title, room,
    // start, duration), then the picture, the smallest description and the button bar: 187 plus
    // PREVIEW_SIZE.
    const double width = kLabelWidth + kStartRowWidth + 10;
    const double height = kTop + 4 * kRowHeight + PREVIEW_SIZE + 4 + kMinDescriptionHeight + kButtonBarHeight;
    setMeasuredWidth(width);
    setMeasuredMinWidth(width);
    setMeasuredHeight(height);
    setMeasuredMinHeight(height);
}

void NewEventCanvas::updateDisplayList(double w, double h) {
    Canvas::updateDisplayList(w, h);
    // The captions' column is as wide as its longest caption needs, at least its usual width.
    double labelWidth = kLabelWidth;
    // Only the six captions of the left column count. One 120 wide makes the column 135: its label
    // runs from 5 to 130, and the inputs begin at 135.
    for (std::size_t i = 0; i < 6 && i < labels_.size(); ++i)
        labelWidth = std::max(labelWidth, labels_[i]->getExplicitOrMeasuredWidth() + 15);
    const double x = labelWidth;
    // In a very narrow window the width stops at 0 and does not go negative.
    const double field = std::max(0.0, w - x - 10);
    double y = kTop;
    // Places a caption and its input, then moves y down for the next row, so the calls must follow
    // the order on screen. A plain row moves y by 28, a higher input by its height plus 4.
    auto row = [&](std::size_t label, platform::UIComponent& control, double width, double height = kRowHeight - 4) {
        labels_[label]->setActualSize(labelWidth - 10, kRowHeight - 4);
        labels_[label]->move(5, y);
        control.setActualSize(width, height);
        control.move(x, y);
        y += std::max(height, kRowHeight - 4) + 4;
    };
    row(0, *title_, field);
    row(1, *room_, field);
    // The start row: "on" date "at" hour minute.
    labels_[2]->setActualSize(labelWidth - 10, kRowHeight - 4);
    labels_[2]->move(5, y);
    // Offsets from x: label 0 to 24, date 26 to 116, label 120 to 144, hour 146 to 196, minute 200
    // to 250. The last edge is kStartRowWidth, which must follow if a part gets wider.
    labels_[6]->setActualSize(24, kRowHeight - 4);
    labels_[6]->move(x, y);
    date_->setActualSize(90, kRowHeight - 4);
    date_->move(x + 26, y);
    labels_[7]->setActualSize(24, kRowHeight - 4);
    labels_[7]->move(x + 120, y);
    hour_->setActualSize(50, kRowHeight - 4);
    hour_->move(x + 146, y);
    minute_->setActualSize(50, kRowHeight - 4);
    minute_->move(x + 200, y);
    y += kRowHeight;
    row(3, *duration_, 120);
    // Buttons as wide as their captions need, at least their usual widths: a longer caption is
    // never cut off.
    const auto wide = [](platform::UIComponent& b, double least) {
        return std::max(least, b.getExplicitOrMeasuredWidth());
    };
    const double pictureWidth = wide(*pictureButton_, 120);
    pictureButton_->setActualSize(pictureWidth, 24);
    pictureButton_->move(x, y);
    labels_[4]->setActualSize(labelWidth - 10, kRowHeight - 4);
    labels_[4]->move(5, y);
    preview_->setActualSize(PREVIEW_SIZE, PREVIEW_SIZE);
    const double previewX = x + pictureWidth + 10;
    preview_->move(previewX, y);
    delete_->setActualSize(20, 20);
    // Sits over the lower right corner of the preview.
    delete_->move(previewX + PREVIEW_SIZE - 20, y + PREVIEW_SIZE - 20);
    y += PREVIEW_SIZE + 4;
    // The description takes what is left above the button bar: with y at 200 and h 400 it gets
    // 164. It never gets less than 30.
    row(5, *description_, field, std::max(kMinDescriptionHeight, h - y - kButtonBarHeight));
    const double saveWidth = wide(*save_, 110), cancelWidth = wide(*cancel_, 80);
    cancel_->setActualSize(cancelWidth, 24);
    save_->setActualSize(saveWidth, 24);
    // Placed from the right edge: with w 370 and widths of 110 and 80, save begins at 255 and
    // cancel at 170, with 5 between them. Both are 24 high and end 5 above the bottom.
    save_->move(w - 5 - saveWidth, h - 29);
    cancel_->move(w - 10 - saveWidth - cancelWidth, h - 29);
    notice_->setActualSize(w, h);
    notice_->move(0, 0);
    // The sheet is drawn again at every layout; without clearing, the half-transparent layers
    // would add up and old sizes would remain.
    notice_->graphics().clear();
    notice_->graphics().beginFill(0x000000, 0.75);
    notice_->graphics().drawRect(0, 0, w, h);
    notice_->graphics().endFill();
}

}  // namespace kalvo
