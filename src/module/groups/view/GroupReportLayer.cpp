/*
 * Collects a user's report about a group and hands it on as an event once the form and the mail
 * address have passed. Pressing send runs validate, then takes a snapshot of the fields and raises
 * a request to check the address; emailAnswered dispatches that snapshot or marks the mail field.
 * The marked_ array, indexed by Field, links the tests to the drawing: validate and the answer set
 * marks, edits clear them, and updateDisplayList colours the frames from them. The footer colour
 * is kept apart and changes only on a send or a refused address.
 */
#include "module/groups/view/GroupReportLayer.h"

#include <cmath>
#include <string>

#include "module/groups/Groups.texts.h"
#include "module/groups/events/GroupRequestEvents.h"
#include "module/groups/view/DateSelector.h"
#include "platform/display/Clipboard.h"
#include "platform/display/MouseEvent.h"
#include "platform/loop/EventLoop.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Date.h"
#include "platform/value/Responder.h"
#include "platform/value/WeakResponder.h"
#include "runtime/events/KalvoVMEvent.h"
#include "uikit/view/controls/RadioButton.h"

namespace kalvo::groups {

namespace {

// Only null and zero-length text count as blank; a single space is content.
bool blank(const Text& t) {
    return t.isNull() || t.empty();
}

std::shared_ptr<platform::TextInput> input(const char* name) {
    auto in = std::make_shared<platform::TextInput>();
    in->setName(Text(name));
    return in;
}

std::shared_ptr<platform::Button> button(const char* name, Text label) {
    auto b = std::make_shared<platform::Button>();
    b->setName(Text(name));
    b->setLabel(std::move(label));
    return b;
}

}  // namespace

GroupReportLayer::GroupReportLayer()
    : title_(std::make_shared<platform::Label>()),
      subtitle_(std::make_shared<platform::Label>()),
      copyButton_(button("copyGroupIdButton", texts::groups::GroupReport_CopyGroupIdButton())),
      reasonGroup_(std::make_shared<RadioButtonGroup>(Text("reason"))),
      nameInput_(input("nameInput")),
      surNameInput_(input("surNameInput")),
      mailInput_(input("mailInput")),
      captchaInput_(input("captchaInput")),
      dateSelector_(std::make_shared<DateSelector>()),
      captchaValue_(std::make_shared<platform::Label>()),
      reportText_(std::make_shared<platform::TextArea>()),
      sendButton_(button("sendButton", texts::groups::GroupReport_SendButton())),
      cancelButton_(button("cancelButton", texts::groups::Group_CancelButton())) {
    title_->setText(texts::groups::GroupReport_Title());
    title_->setSelectable(false);
    subtitle_->setSelectable(false);
    // Each word serves as both label and value, and the selected value goes into the report
    // unchanged.
    for (const char* reason : {"NAME", "IMAGE", "OTHER"}) {
        auto choice = std::make_shared<RadioButton>();
        choice->setValue(Value(Text(reason)));
        choice->setLabel(Text(reason));
        reasons_.push_back(choice);
    }
    dateSelector_->setName(Text("dateSelector"));
    reportText_->setName(Text("reportText"));
    // The check value comes from the loop's seeded random: a hurdle for a hasty click, no protection.
    captchaValue_->setName(Text("captchaValue"));
    captchaValue_->setText(Text(std::to_string(platform::EventLoop::current().random().intRange(1000, 9999))));
}

GroupReportLayer::~GroupReportLayer() = default;

// Null becomes an empty name, so neither the getter nor the subtitle gets a null from here.
void GroupReportLayer::setGroupName(const Text& name) {
    groupName_ = name.isNull() ? Text("") : name;
    // Plain text: the group's name is shown as it is.
    subtitle_->setText(groupName_);
}

void GroupReportLayer::createChildren() {
    UIComponent::createChildren();
    // The parts are added and the listeners attached only once; a second pass would otherwise
    // subscribe every handler again.
    if (title_->parent()) return;
    for (const auto& part : std::initializer_list<std::shared_ptr<platform::UIComponent>>{
             title_, subtitle_, copyButton_, nameInput_, surNameInput_, mailInput_, dateSelector_, captchaInput_,
             captchaValue_, reportText_, sendButton_, cancelButton_})
        addChild(part);
    for (const auto& choice : reasons_) {
        addChild(choice);
        choice->setGroup(reasonGroup_);
    }
    // The handlers hold the layer weakly, so subscriptions that the layer itself owns do not keep
    // it alive.
    const auto weak = platform::weakOf(this);
    // An edit clears the field's mark without testing the new content; the next validate decides
    // again. The footer keeps its colour meanwhile.
    const auto unmarkOn = [&](const std::shared_ptr<platform::EventDispatcher>& source, Field f) {
        listening_.push_back(
            source->addEventListener(Text(platform::Event::CHANGE), weakly(weak, [f](GroupReportLayer* self) {
                                         // An incomplete birth date keeps its frame red.
                                         if (f == BirthDate && !self->dateSelector_->value()) return;
                                         self->mark(f, false);
                                     })));
    };
    unmarkOn(nameInput_, FirstName);
    unmarkOn(surNameInput_, LastName);
    unmarkOn(mailInput_, Mail);
    unmarkOn(dateSelector_, BirthDate);
    unmarkOn(captchaInput_, Captcha);
    unmarkOn(reportText_, Report);
    unmarkOn(reasonGroup_, Reason);
    const auto onClick = [&](const std::shared_ptr<platform::Button>& b, void (GroupReportLayer::*act)()) {
        listening_.push_back(b->addEventListener(Text(platform::MouseEvent::CLICK), weakly(weak, act)));
    };
    onClick(sendButton_, &GroupReportLayer::send);
    onClick(cancelButton_, &GroupReportLayer::cancel);
    onClick(copyButton_, &GroupReportLayer::copyGroupId);
}

// An unchanged mark causes no redraw, which matters because validate sets all seven marks on every
// send.
void GroupReportLayer::mark(Field f, bool on) {
    if (marked_[f] == on) return;
    marked_[f] = on;
    invalidateDisplayList();
}

bool GroupReportLayer::isValidEmail(const Text& text) {
    // Somewhere in the text: [a-z0-9._-]+ "@" [a-z0-9.-]+ "." [a-z]{2,4}.
    const std::string_view s = text.isNull() ? std::string_view() : text.view();
    const auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const auto local = [&](char c) { return lower(c) || digit(c) || c == '.' || c == '_' || c == '-'; };
    const auto domain = [&](char c) { return lower(c) || digit(c) || c == '.' || c == '-'; };
    // Starts at 1 because at least one local character has to precede the "@".
    for (std::size_t at = 1; at < s.size(); ++at) {
        if (s[at] != '@' || !local(s[at - 1])) continue;
        std::size_t end = at + 1;
        while (end < s.size() && domain(s[end])) ++end;
        // The dot and two letters after it lie inside the domain's run.
        for (std::size_t dot = at + 2; dot + 2 < end; ++dot)
            if (s[dot] == '.' && lower(s[dot + 1]) && lower(s[dot + 2])) return true;
    }
    return false;
}

Text GroupReportLayer::dateOnlyText(double time) {
    // Starts with Thursday because day 0, 1 January 1970, was one.
    static const char* const weekdays[] = {"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Rounds down, not towards zero, so a time before 1970 falls on the right day: -1 ms is day
    // -1, "Wed Dec 31 1969".
    const auto days = static_cast<int64_t>(std::floor(time / 86400000.0));
    // Civil date of a day count since 1970 (proleptic Gregorian).
    const int64_t z = days + 719468;
    // An era is 400 years, or 146097 days. The adjustment for negative counts makes the division
    // round down, which keeps the day within the era from 0 to 146096.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365. For 1 January 2025, days is 20089, era 5 and
    // doe 9072, which gives yoe 24 and, on the next line, doy 306.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Counts months from March as 0. Day 306 gives mp 10, which the lines below turn into day 1 of
    // month 1.
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the March-based year before, so they need one more: 24 + 2000
    // + 1 = 2025.
    const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    // The remainder of a negative count is negative in C++; adding 7 brings the index back to 0 to
    // 6. Day -1 gives 6, "Wed".
    const int64_t weekday = ((days % 7) + 7) % 7;
    return Text(std::string(weekdays[weekday]) + " " + months[month - 1] + " " + std::to_string(day) + " " +
                std::to_string(year));
}

// Runs every test before looking at the result, so one send shows all failing fields, and marks of
// fields that now pass are cleared.
bool GroupReportLayer::validate() {
    mark(FirstName, blank(nameInput_->text()));
    mark(LastName, blank(surNameInput_->text()));
    mark(Mail, !isValidEmail(mailInput_->text()));
    mark(BirthDate, dateSelector_->value() == nullptr);
    const Text typed = captchaInput_->text();
    // The typed value has to equal the shown text exactly; a space around the digits fails.
    mark(Captcha, blank(typed) || typed != captchaValue_->text());
    mark(Report, blank(reportText_->text()));
    mark(Reason, reasonGroup_->selection() == nullptr);
    for (bool m : marked_)
        if (m) return false;
    return true;
}

// The birthday goes out as date text, or as null without a date; on the way through send, validate
// has already required one.
Value GroupReportLayer::payload() const {
    auto p = makeObject();
    p->set(Text("message"), Value(reportText_->text()));
    p->set(Text("reason"), reasonGroup_->selectedValue());
    p->set(Text("firstName"), Value(nameInput_->text()));
    p->set(Text("lastName"), Value(surNameInput_->text()));
    p->set(Text("email"), Value(mailInput_->text()));
    const auto& date = dateSelector_->value();
    p->set(Text("birthday"), date ? Value(dateOnlyText(date->time())) : Value::null());
    return Value(p);
}

void GroupReportLayer::send() {
    if (!validate()) {
        footerColor_ = RED;
        invalidateDisplayList();
        return;
    }
    footerColor_ = FOOTER_BLUE_GREY;
    invalidateDisplayList();
    // Taken before the address is checked and passed along with the request, so edits made while
    // the answer is pending do not alter this report.
    const Value report = payload();
    // Unanswered: the user may press send again.
    raiseRequest(*this, ValidateEmail{mailInput_->text()},
                 responder(this, &GroupReportLayer::emailAnswered, nullptr, report));
}

// Only a boolean true releases the report. Any other result, such as null or a string, is treated
// as a refused address.
void GroupReportLayer::emailAnswered(const Value& report, const Value& answer) {
    const Value verdict = platform::resultOf(answer);
    if (verdict.isBool() && verdict.asBool()) {
        dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(SEND_REPORT), report, true, true));
        return;
    }
    // Editing the address clears this mark, but the footer stays red until a send passes validate.
    mark(Mail, true);
    footerColor_ = RED;
    invalidateDisplayList();
}

// Only announces the wish to close; the layer does not remove itself.
void GroupReportLayer::cancel() {
    dispatchEvent(std::make_shared<platform::Event>(Text(CLOSE)));
}

void GroupReportLayer::copyGroupId() {
    // Without a current clipboard the click does nothing.
    if (auto* clipboard = platform::Clipboard::current()) clipboard->setText(groupId_);
}

void GroupReportLayer::measure() {
    UIComponent::measure();
    setMeasuredWidth(WIDTH);
    setMeasuredHeight(HEIGHT);
}

void GroupReportLayer::updateDisplayList(double w, double h) {
    UIComponent::updateDisplayList(w, h);
    // The form on a light panel; the window's cover dims what lies around it.
    auto& g = graphics();
    g.clear();
    g.beginFill(0xE8ECF0);
    g.drawRect(0, 0, w, h);
    g.endFill();
    title_->setActualSize(300, 22);
    title_->move(20, 10);
    subtitle_->setActualSize(300, 22);
    subtitle_->move(20, 32);
    copyButton_->setActualSize(120, 22);
    copyButton_->move(std::max(0.0, w - 130), 10);
    // Each field in its frame, top to bottom; a failing field's frame is red.
    std::array<std::pair<double, double>, FieldCount> frames{};
    double y = 62;
    const double fieldWidth = std::max(100.0, w - 40);
    frames[Reason] = {y, 24};
    double x = 24;
    for (const auto& choice : reasons_) {
        choice->setActualSize(100, 20);
        choice->move(x, y + 2);
        x += 110;
    }
    y += 30;
    // The order here is the order on screen. The rows start at y = 92 and step by 32, so the check
    // value's row is at 220 and the report begins at 252.
    const std::pair<Field, platform::UIComponent*> rows[] = {{FirstName, nameInput_.get()},
                                                             {LastName, surNameInput_.get()},
                                                             {Mail, mailInput_.get()},
                                                             {BirthDate, dateSelector_.get()},
                                                             {Captcha, captchaInput_.get()}};
    for (const auto& [field, control] : rows) {
        frames[field] = {y, 26};
        // The check input is kept short so that the value to copy fits beside it: it ends at 144
        // and the value starts at 154.
        control->setActualSize(field == Captcha ? 120 : fieldWidth - 8, 22);
        control->move(24, y + 2);
        y += 32;
    }
    captchaValue_->setActualSize(80, 22);
    // Has to follow the loop, which sets the row's position.
    captchaValue_->move(154, frames[Captcha].first + 2);
    // Takes the space left above the footer, between 40 and 200. At the measured height of 560
    // there are 258 left, so it gets 200; below a height of 342 it stays at 40.
    const double reportHeight = std::max(40.0, std::min(200.0, h - FOOTER_HEIGHT - y - 10));
    frames[Report] = {y, reportHeight + 4};
    reportText_->setActualSize(fieldWidth - 8, reportHeight);
    reportText_->move(24, y + 2);
    for (int f = 0; f < FieldCount; ++f) {
        g.lineStyle(1, marked_[f] ? RED : BLACK);
        g.drawRect(20, frames[f].first, fieldWidth, frames[f].second);
        // Resets the line after each frame so that the footer is filled without an outline.
        g.lineStyle();
    }
    g.beginFill(footerColor_);
    g.drawRect(0, h - FOOTER_HEIGHT, w, FOOTER_HEIGHT);
    g.endFill();
    sendButton_->setActualSize(90, 24);
    sendButton_->move(w - 100, h - FOOTER_HEIGHT + 8);
    cancelButton_->setActualSize(90, 24);
    cancelButton_->move(w - 200, h - FOOTER_HEIGHT + 8);
}

}  // namespace kalvo::groups
