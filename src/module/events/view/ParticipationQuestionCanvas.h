#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/ui/containers/Canvas.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class CheckBox;
namespace platform {
class Button;
class Label;
}  // namespace platform

// The question whether the user takes part, with the choices yes, undecided and no and a send
// button. Only a choice the user made is sent: it raises "answer" (bubbling) with the answer
// before, then keeps the new one and disables the send button until the next event.
class ParticipationQuestionCanvas : public platform::Canvas {
public:
    static constexpr std::array<const char*, 3> CHOICES{"YES", "MAYBE", "NO"};

    ParticipationQuestionCanvas();
    ~ParticipationQuestionCanvas() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    double eventId() const { return eventId_; }
    void setEventId(double id);
    const Text& participationState() const { return participationState_; }
    // None or "UNKNOWN" clears the choice.
    void setParticipationState(const Text& state);
    bool portrait() const { return portrait_; }
    void setPortrait(bool v);

    // The value of the choice selected ("YES", "MAYBE", "NO"), null with none.
    Text selectedValue() const;
    bool changed() const { return changed_; }
    // The user picks the choice at that index (0 yes, 1 undecided, 2 no).
    void choose(std::size_t index);
    // What the send button does.
    void send();

    const std::shared_ptr<platform::Label>& question() const { return question_; }
    const std::vector<std::shared_ptr<CheckBox>>& radioButtons() const { return radioButtons_; }

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    void select(int index);
    void applyTexts();

    double eventId_ = 0;
    Text participationState_;
    bool portrait_ = false;
    bool changed_ = false;
    int selected_ = -1;
    std::shared_ptr<platform::Label> question_;
    std::vector<std::shared_ptr<CheckBox>> radioButtons_;
    std::shared_ptr<platform::Button> answerButton_;
    std::vector<Subscription> listening_;
    bool built_ = false;
};

}  // namespace kalvo
