/*
 * Asks whether the user takes part in an event and raises the answer. The owner supplies the event
 * id and the known answer; a click on a box goes through choose to select, and the send button
 * goes to send. The index selected_ holds the choice, with -1 for none, and the check boxes only
 * mirror it. One index addresses CHOICES, kChoices and radioButtons_ alike, so the three must keep
 * the same order.
 */
#include "module/events/view/ParticipationQuestionCanvas.h"

#include "domain/Shared.gen.h"
#include "module/events/events/ParticipationAnswerEvent.h"
#include "module/events/view/EventsText.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/containers/Container.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/WeakSelf.h"
#include "uikit/view/controls/CheckBox.h"

namespace kalvo {

namespace {
// Each choice is named as its caption's key.
struct Choice {
    // The name identifies the control and is not shown; the caption is called each time the texts
    // are applied, so it yields the current wording.
    const char* name;
    eventsui::Caption caption;
};
// The order must match CHOICES: index 1 is "MAYBE" there and participateMaybe here. Swapping
// entries in one table alone would send a different answer from the one the user reads.
const std::array<Choice, 3> kChoices{{{"participateYes", texts::events::participateYes},
                                      {"participateMaybe", texts::events::participateMaybe},
                                      {"participateNo", texts::events::participateNo}}};
}  // namespace

ParticipationQuestionCanvas::ParticipationQuestionCanvas()
    : question_(std::make_shared<platform::Label>()), answerButton_(std::make_shared<platform::Button>()) {
    setHorizontalScrollPolicy(ScrollPolicy::Off);
    setVerticalScrollPolicy(ScrollPolicy::Off);
    question_->setName(Text("question"));
    question_->setTruncateToFit(true);
    question_->setSelectable(false);
    // The boxes exist from construction on, so a state can be set before createChildren has run.
    // applyTexts below labels them and so must come after this loop.
    for (std::size_t i = 0; i < CHOICES.size(); ++i) {
        auto choice = std::make_shared<CheckBox>();
        choice->setName(Text(kChoices[i].name));
        radioButtons_.push_back(choice);
    }
    answerButton_->setName(Text("answerButton"));
    applyTexts();
}

void ParticipationQuestionCanvas::createChildren() {
    platform::Canvas::createChildren();
    if (!built_) {
        built_ = true;
        addChild(question_);
        for (const auto& choice : radioButtons_) addChild(choice);
        addChild(answerButton_);
    }
    if (!listening_.empty()) return;
    const auto weak = platform::weakOf(this);
    listening_.push_back(eventsui::whenTextsChange(weakly(weak, &ParticipationQuestionCanvas::applyTexts)));
    // Each listener carries the index of its box, which is how choose knows what was clicked.
    for (std::size_t i = 0; i < radioButtons_.size(); ++i)
        // The box keeps one choice: a click picks it, whatever its own toggling did.
        listening_.push_back(radioButtons_[i]->addEventListener(Text(platform::MouseEvent::CLICK),
                                                                weakly(weak, &ParticipationQuestionCanvas::choose, i)));
    listening_.push_back(answerButton_->addEventListener(Text(platform::MouseEvent::CLICK),
                                                         weakly(weak, &ParticipationQuestionCanvas::send)));
}

ParticipationQuestionCanvas::~ParticipationQuestionCanvas() = default;

void ParticipationQuestionCanvas::applyTexts() {
    question_->setText(texts::events::participateQuestion);
    for (std::size_t i = 0; i < radioButtons_.size(); ++i) radioButtons_[i]->setLabel(kChoices[i].caption());
    answerButton_->setLabel(texts::events::sendParticipateAnswerButton);
}

void ParticipationQuestionCanvas::setEventId(double id) {
    eventId_ = id;
    // A new event can be answered again.
    answerButton_->setEnabled(true);
}

// Only an exact match with an entry of CHOICES selects a box: "MAYBE" gives index 1, any other
// text or null leaves -1. It calls select and not choose, because a state set by the owner must
// not count as a change by the user.
void ParticipationQuestionCanvas::setParticipationState(const Text& state) {
    participationState_ = state;
    int index = -1;
    for (std::size_t i = 0; i < CHOICES.size(); ++i)
        if (!state.isNull() && state == CHOICES[i]) index = static_cast<int>(i);
    select(index);
}

void ParticipationQuestionCanvas::setPortrait(bool v) {
    if (v == portrait_) return;
    portrait_ = v;
    invalidateDisplayList();
}

// The test for a negative index comes before the cast, since -1 as std::size_t would index far
// outside the array.
Text ParticipationQuestionCanvas::selectedValue() const {
    return selected_ < 0 ? Text() : Text(CHOICES[static_cast<std::size_t>(selected_)]);
}

// An index out of range is dropped before changed_ is set, so it cannot unlock sending.
void ParticipationQuestionCanvas::choose(std::size_t index) {
    if (index >= CHOICES.size()) return;
    changed_ = true;
    select(static_cast<int>(index));
}

// Writes the state of every box, not just the new one, so the previous choice goes out and a box
// that toggled itself off is put right. With -1 no box matches and all are cleared.
void ParticipationQuestionCanvas::select(int index) {
    selected_ = index;
    for (std::size_t i = 0; i < radioButtons_.size(); ++i) radioButtons_[i]->setSelected(static_cast<int>(i) == index);
}

void ParticipationQuestionCanvas::send() {
    // The button's state is tested as well because send is public and can be called without a
    // click.
    if (!changed_ || selected_ < 0 || !answerButton_->enabled()) return;
    const Text chosen = selectedValue();
    const Text before = participationState_;
    dispatchEvent(std::make_shared<ParticipationAnswerEvent>(Text(ParticipationAnswerEvent::ANSWER), eventId_,
                                                             std::make_shared<EventGuestStatus>(chosen), before, true,
                                                             true));
    // Updated only after the event is raised. Going from "NO" to "YES", the event carries "YES"
    // with "NO" as the answer before, and "YES" becomes the answer before for the next one.
    participationState_ = chosen;
    answerButton_->setEnabled(false);
}

void ParticipationQuestionCanvas::updateDisplayList(double w, double h) {
    platform::Canvas::updateDisplayList(w, h);
    const double line = 22, inset = 5;
    question_->setActualSize(std::max(0.0, w - 2 * inset), line);
    question_->move(inset, inset);
    // Yes and undecided in the first group; no and the send button in the second, beside the
    // first in landscape, below it in portrait.
    const double top = inset + line;
    // With w = 210 in landscape, half is 100: yes and undecided stand at x = 5, no at x = 105 and
    // the button at x = 155, level with yes at y = 27. In portrait half is 200, and no and the
    // button move down to y = 71, at x = 5 and x = 105.
    const double half = portrait_ ? w - 2 * inset : (w - 2 * inset) / 2;
    auto place = [&](platform::UIComponent& c, double x, double y, double width) {
        c.setActualSize(width, c.getExplicitOrMeasuredHeight());
        c.move(x, y);
    };
    place(*radioButtons_[0], inset, top, half);
    place(*radioButtons_[1], inset, top + line, half);
    const double second = portrait_ ? top + 2 * line : top;
    const double left = portrait_ ? inset : inset + half;
    place(*radioButtons_[2], left, second, half / 2);
    place(*answerButton_, left + half / 2, second, answerButton_->getExplicitOrMeasuredWidth());
    (void)h;
}

}  // namespace kalvo
