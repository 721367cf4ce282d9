#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/UIComponent.h"
#include "platform/util/Subscription.h"

namespace kalvo::platform {
class ComboBox;
class Date;
}  // namespace kalvo::platform

namespace kalvo::groups {

// A date entered as day, month and year, each picked from its own list: days 1 to 31, months 1
// to 12, years from this year back 90 (newest first). A complete pick makes a new date, rolled
// over like a calendar (31 February is early March) and raises "change"; until then value is
// null and the lists show their prompts.
class DateSelector : public platform::UIComponent {
public:
    static constexpr const char* CHANGE = "change";
    static constexpr int YEARS_BACK = 90;
    static constexpr const char* DAY_PROMPT = "--";
    static constexpr const char* MONTH_PROMPT = "--";
    static constexpr const char* YEAR_PROMPT = "----";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::vector<int>& days() const { return days_; }
    const std::vector<int>& months() const { return months_; }
    const std::vector<int>& years() const { return years_; }
    // The text a list shows: its prompt while nothing is picked there.
    Text dayText() const;
    Text monthText() const;
    Text yearText() const;

    // Picks an entry of a list by its value (a value the list does not hold clears that pick).
    void selectDay(std::optional<int> day);
    void selectMonth(std::optional<int> month);
    void selectYear(std::optional<int> year);

    const std::shared_ptr<platform::Date>& value() const { return value_; }
    void setValue(std::shared_ptr<platform::Date> date);

    // Milliseconds since 1970 (UTC) of a calendar date, days and months rolled over.
    static double timeOf(int year, int month, int day);

    // The three choosers the user picks from: day, month, year.
    const std::shared_ptr<platform::ComboBox>& monthChooser() const { return monthBox_; }
    const std::shared_ptr<platform::ComboBox>& yearChooser() const { return yearBox_; }

protected:
    void createChildren() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    void picked();
    // The choosers show the picks.
    void showPicks();

    std::vector<int> days_, months_, years_;
    std::optional<int> day_, month_, year_;
    std::shared_ptr<platform::Date> value_;
    std::shared_ptr<platform::ComboBox> dayBox_, monthBox_, yearBox_;
    std::vector<Subscription> listening_;
};

}  // namespace kalvo::groups
