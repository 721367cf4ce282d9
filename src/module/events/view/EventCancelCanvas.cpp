/*
 * Asks the user to confirm the cancelling of an event and reports the choice through events,
 * without making the remote call itself. The back button dispatches LEAVE_EVENT_CANCEL, the cancel
 * button DELETE_EVENT with the id of the selected event. After a confirmation the cancel button
 * stays disabled until cancelFailed() or reset() is called, so whoever handles the request has to
 * see that one of them follows.
 */
#include "module/events/view/EventCancelCanvas.h"

#include "module/events/model/FormatedDetailedEventInfo.h"
#include "module/events/view/EventsText.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/containers/Container.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/WeakSelf.h"
#include "runtime/events/KalvoVMEvent.h"

namespace kalvo {

EventCancelCanvas::EventCancelCanvas()
    : question_(std::make_shared<platform::TextControl>()),
      backButton_(std::make_shared<platform::Button>()),
      cancelButton_(std::make_shared<platform::Button>()) {
    setStyleName(Text("blackBackgroundWithAlphaDialog"));
    setPercentWidth(100);
    setPercentHeight(100);
    setHorizontalScrollPolicy(ScrollPolicy::Off);
    setVerticalScrollPolicy(ScrollPolicy::Off);
    question_->setName(Text("question"));
    question_->setStyle(Text("textAlign"), Value(Text("center")));
    backButton_->setName(Text("backButton"));
    backButton_->setStyleName(Text("buttonGrey"));
    cancelButton_->setName(Text("cancelButton"));
    applyTexts();
}

void EventCancelCanvas::createChildren() {
    platform::Canvas::createChildren();
    if (!built_) {
        built_ = true;
        addChild(question_);
        addChild(backButton_);
        addChild(cancelButton_);
    }
    // Building and listening are guarded separately, so a repeated call neither adds children nor
    // registers listeners twice.
    if (!listening_.empty()) return;
    // The listeners hold the canvas weakly, because it owns the buttons and a strong pointer back
    // would keep both alive.
    const auto weak = platform::weakOf(this);
    listening_.push_back(eventsui::whenTextsChange(weakly(weak, &EventCancelCanvas::applyTexts)));
    listening_.push_back(backButton_->addEventListener(
        Text(platform::MouseEvent::CLICK), platform::weakly(weak, [](EventCancelCanvas* self, platform::Event&) {
            // A fresh event per dispatch: weakly() would hand every dispatch one and the same event.
            self->dispatchEvent(std::make_shared<platform::Event>(Text(LEAVE_EVENT_CANCEL)));
        })));
    listening_.push_back(
        cancelButton_->addEventListener(Text(platform::MouseEvent::CLICK), weakly(weak, &EventCancelCanvas::confirm)));
}

EventCancelCanvas::~EventCancelCanvas() = default;

// Runs once from the constructor and again on a text change, so a new label text belongs here.
void EventCancelCanvas::applyTexts() {
    question_->setText(texts::events::reallyCancelQuestion);
    backButton_->setLabel(texts::events::cancelDeleteEvent);
    cancelButton_->setLabel(texts::events::deleteEvent);
}

void EventCancelCanvas::setSelectedEvent(std::shared_ptr<FormatedDetailedEventInfo> event) {
    selectedEvent_ = std::move(event);
}

void EventCancelCanvas::confirm() {
    // Without a selected event there is no id to send. The enabled check also stops a direct call
    // while a request is running.
    if (!selectedEvent_ || !cancelButton_->enabled()) return;
    // One request at a time: the button waits for its outcome.
    cancelButton_->setEnabled(false);
    // Dispatched after the button is disabled: a listener that fails at once and calls
    // cancelFailed() then leaves it enabled, which the reverse order would undo.
    dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(DELETE_EVENT), Value(selectedEvent_->id()), true, true));
}

void EventCancelCanvas::cancelFailed() {
    cancelButton_->setEnabled(true);
}

// Makes the canvas ready for another question; the selected event is kept.
void EventCancelCanvas::reset() {
    cancelButton_->setEnabled(true);
}

void EventCancelCanvas::updateDisplayList(double w, double h) {
    platform::Canvas::updateDisplayList(w, h);
    // Leaves 10 pixels on either side up to a width of 400: w = 300 gives 280, w = 500 gives 400
    // placed at x = 50.
    const double width = std::min(w - 20, 400.0);
    // Set before the height is read, as the height of wrapped text depends on its width.
    question_->setWidth(width);
    const double qh = question_->getExplicitOrMeasuredHeight();
    const double bw = backButton_->getExplicitOrMeasuredWidth(), bh = backButton_->getExplicitOrMeasuredHeight();
    const double cw = cancelButton_->getExplicitOrMeasuredWidth(), ch = cancelButton_->getExplicitOrMeasuredHeight();
    // Centres the question and the buttons as one block; if the block is taller than the canvas,
    // it starts at 0 so that the question stays visible.
    const double top = std::max(0.0, (h - (qh + BUTTON_GAP + std::max(bh, ch))) / 2);
    question_->setActualSize(width, qh);
    question_->move((w - width) / 2, top);
    // The buttons are centred as a pair with a gap of 10. Widths of 80 and 120 in a canvas of 500
    // make a row of 210, with the buttons at x = 145 and x = 235.
    const double row = bw + 10 + cw;
    const double left = (w - row) / 2;
    backButton_->setActualSize(bw, bh);
    backButton_->move(left, top + qh + BUTTON_GAP);
    cancelButton_->setActualSize(cw, ch);
    cancelButton_->move(left + bw + 10, top + qh + BUTTON_GAP);
}

}  // namespace kalvo
