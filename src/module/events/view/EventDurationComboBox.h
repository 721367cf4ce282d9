#pragma once

#include <vector>

#include "platform/ui/controls/RichTextControls.h"

namespace kalvo {

// The length of an event in whole minutes: "45 Minutes" below an hour, "2:30 Hours" from one on.
// Without a choice it shows its prompt.
class EventDurationComboBox : public platform::ComboBox {
public:
    static const std::vector<int>& durations();
    EventDurationComboBox();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    // The entry of that many minutes, or none.
    void setSelectedItem(int minutes);
    // The chosen minutes, or -1.
    int selectedMinutes() const;
    const Text& prompt() const { return prompt_; }
    void setPrompt(const Text& prompt);
    // The texts again, as the locale gives them now.
    void applyTexts();
    static Text durationText(int minutes);

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    void showPrompt();
    Text prompt_;
};

}  // namespace kalvo
