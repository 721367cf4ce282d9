/*
 * Turns three drop-down picks into one date value. createChildren() fills the lists and wires each
 * chooser to its select method; that method checks the pick against its list, and picked() then
 * updates the choosers and sets or clears the value. The change event is raised in setValue(). The
 * calendar arithmetic works in whole days without the system's time zone.
 */
#include "module/groups/view/DateSelector.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/loop/EventLoop.h"
#include "platform/ui/controls/RichTextControls.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Date.h"

namespace kalvo::groups {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date whose month is 1 to 12.
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Years are counted from March, so a leap day falls at the year's end: January and February
    // belong to the year before.
    y -= m <= 2;
    // Integer division truncates toward zero; the shift by 399 makes it round down for negative
    // years, which keeps yoe within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1 January 1970, era is 4, yoe 369, doy 306 and doe 135080: 4 * 146097 + 135080 - 719468
    // = 0.
    return era * 146097 + doe - 719468;
}

// The reverse of daysFromCivil(), keeping just the year. floor() puts times before 1970 on the
// right day, where a plain cast would round toward zero.
int yearOf(double ms) {
    int64_t z = static_cast<int64_t>(std::floor(ms / 86'400'000.0)) + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t m = mp + (mp < 10 ? 3 : -9);
    return static_cast<int>(yoe + era * 400 + (m <= 2));
}

Text pickText(const std::optional<int>& pick, const char* prompt) {
    return pick ? Text(std::to_string(*pick)) : Text(prompt);
}

std::optional<int> held(const std::vector<int>& list, std::optional<int> value) {
    if (!value || std::find(list.begin(), list.end(), *value) == list.end()) return std::nullopt;
    return value;
}

}  // namespace

double DateSelector::timeOf(int year, int month, int day) {
    // Months beyond 12 roll into the next years; days beyond the month's end into the next months.
    const int64_t m0 = month - 1;
    // Month 14 of 2024 gives m0 13, so February 2025; month 0 gives m0 -1, so December of the year
    // before. The - 11 makes the division round down below zero.
    const int64_t y = year + (m0 >= 0 ? m0 / 12 : (m0 - 11) / 12);
    const int64_t m = ((m0 % 12) + 12) % 12 + 1;
    // The day is added after the conversion, so an overflow needs no month lengths: 31 February
    // 2023 is 1 February plus 30 days, 3 March.
    return static_cast<double>(daysFromCivil(y, m, 1) + (day - 1)) * 86'400'000.0;
}

void DateSelector::createChildren() {
    days_.clear();
    months_.clear();
    years_.clear();
    for (int d = 1; d <= 31; ++d) days_.push_back(d);
    for (int m = 1; m <= 12; ++m) months_.push_back(m);
    const int now = yearOf(platform::EventLoop::current().wallTimeMs());
    for (int y = now; y >= now - YEARS_BACK; --y) years_.push_back(y);
    // A repeated call refills the lists but does not build a second set of choosers.
    if (dayBox_) return;
    const auto weak = platform::weakOf(this);
    const auto chooser = [&](const std::vector<int>& values, void (DateSelector::*pick)(std::optional<int>)) {
        auto box = std::make_shared<platform::ComboBox>();
        box->setEditable(false);
        ValueList items;
        for (int v : values) items.push_back(Value(v));
        box->setDataProvider(std::make_shared<platform::ArrayCollection>(std::move(items)));
        box->setSelectedIndex(-1);
        addChild(box);
        // The listener holds this component weakly and the box by raw pointer: a shared pointer to
        // the box, stored in the box's own listener, would form a cycle.
        listening_.push_back(box->addEventListener(
            Text(platform::Event::CHANGE), platform::weakly(weak, [pick, raw = box.get()](DateSelector* self) {
                const Value chosen = raw->selectedItem();
                (self->*pick)(chosen.isNumber() ? std::optional<int>(static_cast<int>(chosen.asNumber()))
                                                : std::nullopt);
            })));
        return box;
    };
    dayBox_ = chooser(days_, &DateSelector::selectDay);
    dayBox_->setName(Text("dayBox"));
    monthBox_ = chooser(months_, &DateSelector::selectMonth);
    yearBox_ = chooser(years_, &DateSelector::selectYear);
}

void DateSelector::measure() {
    UIComponent::measure();
    setMeasuredWidth(200);
    setMeasuredHeight(22);
}

void DateSelector::updateDisplayList(double w, double h) {
    UIComponent::updateDisplayList(w, h);
    if (!dayBox_) return;
    dayBox_->setActualSize(50, h);
    dayBox_->move(0, 0);
    monthBox_->setActualSize(50, h);
    monthBox_->move(56, 0);
    yearBox_->setActualSize(70, h);
    yearBox_->move(112, 0);
}

void DateSelector::showPicks() {
    const auto show = [](const std::shared_ptr<platform::ComboBox>& box, const std::vector<int>& list,
                         const std::optional<int>& pick) {
        if (!box) return;
        const auto at = pick ? std::find(list.begin(), list.end(), *pick) : list.end();
        box->setSelectedIndex(at == list.end() ? -1 : static_cast<int>(at - list.begin()));
    };
    show(dayBox_, days_, day_);
    show(monthBox_, months_, month_);
    show(yearBox_, years_, year_);
}

Text DateSelector::dayText() const {
    return pickText(day_, DAY_PROMPT);
}
Text DateSelector::monthText() const {
    return pickText(month_, MONTH_PROMPT);
}
Text DateSelector::yearText() const {
    return pickText(year_, YEAR_PROMPT);
}

// Values are checked against the lists that createChildren() fills, so before that any pick comes
// out empty.
void DateSelector::selectDay(std::optional<int> day) {
    day_ = held(days_, day);
    picked();
}
void DateSelector::selectMonth(std::optional<int> month) {
    month_ = held(months_, month);
    picked();
}
void DateSelector::selectYear(std::optional<int> year) {
    year_ = held(years_, year);
    picked();
}

void DateSelector::picked() {
    // The choosers are brought in line first, so a listener to the change event finds them showing
    // the new picks.
    showPicks();
    // A pick taken back leaves no date.
    if (!day_ || !month_ || !year_) {
        setValue(nullptr);
        return;
    }
    setValue(std::make_shared<Date>(timeOf(*year_, *month_, *day_)));
}

void DateSelector::setValue(std::shared_ptr<Date> date) {
    // Compares pointers, not dates: null after null stays silent while a pick is incomplete, but a
    // complete pick brings a new Date and raises the event even for the same day.
    if (date == value_) return;
    value_ = std::move(date);
    dispatchEvent(std::make_shared<platform::Event>(Text(CHANGE)));
}

}  // namespace kalvo::groups
