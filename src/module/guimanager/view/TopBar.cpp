/*
 * Shows a room name, five amounts and a video marker as labels in a row. Setters store a value and
 * invalidate; commitProperties then copies all the state into the labels. Amount changes are also
 * dispatched as property changes. The property table, the labels and the amounts in
 * commitProperties share one index order and must change together.
 */
#include "module/guimanager/view/TopBar.h"

#include <string>

#include "platform/events/Event.h"
#include "platform/ui/controls/Button.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"

namespace kalvo {

namespace {

// Builds a table entry from a getter and setter pair. Both are template arguments, so the lambdas
// capture nothing. The casts are unchecked: the object passed in must be a TopBar.
template <int32_t (TopBar::*Get)() const, void (TopBar::*Set)(int32_t)>
PropertyInfo amount(std::string_view name) {
    return {name, "int", true, [](const Object& o) { return Value((static_cast<const TopBar&>(o).*Get)()); },
            [](Object& o, const Value& v) { (static_cast<TopBar&>(o).*Set)(platform::toInt32(v)); }};
}

// createChildren names each label after the entry at the same index, so reordering this table
// alone would misname the labels.
const PropertyInfo kProperties[] = {
    amount<&TopBar::currentBalance, &TopBar::setCurrentBalance>("currentBalance"),
    amount<&TopBar::currentEnergy, &TopBar::setCurrentEnergy>("currentEnergy"),
    amount<&TopBar::currentHelps, &TopBar::setCurrentHelps>("currentHelps"),
    amount<&TopBar::currentDimes, &TopBar::setCurrentDimes>("currentDimes"),
    amount<&TopBar::currentGroupCoins, &TopBar::setCurrentGroupCoins>("currentGroupCoins"),
};

}  // namespace

// Class info written by hand: its property table is code.
const ClassInfo& TopBar::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "com.kalvo.module.guimanager::TopBar",
                                 .base = &platform::HBox::classInfoStatic(),
                                 .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<TopBar>()); },
                                 .properties = kProperties});
    return info;
}

TopBar::TopBar() {
    setStyleName(Text(STYLE));
    setPercentWidth(100);
    setHeight(HEIGHT);
}

// An equal value returns early, without an event. The new value is stored before the dispatch, so
// a listener that reads the property already sees it.
void TopBar::change(int32_t& field, int32_t v, const char* property) {
    if (field == v) return;
    const int32_t old = field;
    field = v;
    invalidateProperties();
    dispatchPropertyChange(Text(property), Value(old), Value(v));
}

void TopBar::setRoomName(const Text& name) {
    if (roomName_ == name) return;
    roomName_ = name;
    invalidateProperties();
}

void TopBar::setSponsoredVideoReady(bool ready) {
    if (sponsoredVideoReady_ == ready) return;
    sponsoredVideoReady_ = ready;
    invalidateProperties();
}

void TopBar::createChildren() {
    HBox::createChildren();
    if (!roomLabel_) {
        roomLabel_ = std::make_shared<platform::Label>();
        roomLabel_->setName(Text("roomName"));
        addChild(roomLabel_);
    }
    // Each amount is named after its property, so a skin (or a tour) finds the coins among the numbers.
    for (auto& label : labels_) {
        // Labels that exist are kept, so a repeated call adds no duplicates.
        if (label) continue;
        label = std::make_shared<platform::Label>();
        // The loop variable is a reference into labels_, so the pointer difference is the index:
        // the label at index 3 is named "currentDimes".
        label->setName(Text(std::string(kProperties[&label - labels_].name)));
        addChild(label);
        // Added right after its label, so that the button follows the energy amount in the child
        // order; the helps button does the same.
        if (&label == &labels_[1]) aquireEnergy_ = addAquire(AQUIRE_ENERGY);
        if (&label == &labels_[2]) aquireHelp_ = addAquire(AQUIRE_HELP);
    }
    if (!sponsoredVideo_) {
        // A marker, not a player: the page plays the video once the user goes there.
        sponsoredVideo_ = std::make_shared<platform::Label>();
        sponsoredVideo_->setName(Text("sponsoredVideoReady"));
        sponsoredVideo_->setText(Text("\u25B6"));
        addChild(sponsoredVideo_);
    }
}

void TopBar::raise(const Text& event) {
    dispatchEvent(std::make_shared<Event>(event));
}

// The result carries the click subscription along with the button, and the caller stores both in a
// member.
TopBar::Aquire TopBar::addAquire(const char* name) {
    auto button = std::make_shared<platform::Button>();
    button->setName(Text(name));
    button->setLabel(Text("+"));
    // The button's name is the event it raises.
    Aquire aquire{button, button->addEventListener(Text("click"), platform::weakly(this, &TopBar::raise, Text(name)))};
    addChild(button);
    return aquire;
}

void TopBar::commitProperties() {
    HBox::commitProperties();
    // Same order as labels_: index 1 is energy, index 2 helps.
    const int32_t amounts[5] = {currentBalance_, currentEnergy_, currentHelps_, currentDimes_, currentGroupCoins_};
    for (int i = 0; i < 5; ++i)
        if (labels_[i]) labels_[i]->setText(Text(std::to_string(amounts[i])));
    if (roomLabel_) {
        roomLabel_->setText(roomName_);
        // An empty name also leaves the layout, since an invisible label could otherwise still
        // take up room in the row.
        roomLabel_->setVisible(!roomName_.empty());
        roomLabel_->setIncludeInLayout(!roomName_.empty());
    }
    if (sponsoredVideo_) {
        sponsoredVideo_->setVisible(sponsoredVideoReady_);
        sponsoredVideo_->setIncludeInLayout(sponsoredVideoReady_);
    }
}

}  // namespace kalvo
