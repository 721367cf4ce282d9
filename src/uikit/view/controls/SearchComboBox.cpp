#include "uikit/view/controls/SearchComboBox.h"

#include "callproxy/interfaces/social/Social.gen.h"
#include "core/features/FeatureHost.h"
#include "domain/Shared.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "platform/ui/skins/SkinDrawing.h"
#include "uikit/model/ExternPersonData.h"

namespace kalvo {

namespace {

// The name an entry of the result list shows in the box.
Text entryName(const Value& item) {
    if (auto profile = item.as<IBaseProfileInfo>()) return profile->name();
    if (auto person = item.as<ExternPersonData>()) return person->externName();
    if (auto invitation = item.as<EventInvitation>()) return invitation->name();
    return Text("");
}

bool isEmptyEntry(const Value& v) {
    return v.isNull() || v.isUndefined() || (v.isText() && v.asText().empty());
}

}  // namespace

// --- the box

SearchComboBox::SearchComboBox() {
    setRowCount(kRowCount);
    setLabelFunction(&entryName);
    if (features::on(features::isAir)) setDropdownFactory([] { return std::make_shared<SearchComboBoxList>(); });
}

bool SearchComboBox::listShowable() const {
    const auto& items = dataProvider();
    return items && items->length() > 0 && !isEmptyEntry(items->getItemAt(0));
}

void SearchComboBox::open() {
    if (!listShowable()) return;
    ComboBoxEditable::open();
}

void SearchComboBox::downArrowButton_buttonDownHandler(platform::Event& e) {
    if (!listShowable()) return;
    ComboBoxEditable::downArrowButton_buttonDownHandler(e);
}

void SearchComboBox::setSelectedIndex(int index) {
    const Text noted = text();
    ComboBoxEditable::setSelectedIndex(index);
    const Value chosen = selectedItem();
    setText(selectedIndex() >= 0 ? entryName(chosen) : noted);
}

void SearchComboBox::updateDisplayList(double w, double h) {
    // Results arriving while the user types must neither replace nor select the typed text.
    const Text noted = text();
    ComboBoxEditable::updateDisplayList(w, h);
    const bool typed = !noted.isNull() && !noted.empty() && noted != prompt();
    if (typed && text() != noted) setText(noted);
    if (text() == prompt()) return;
    const int end = text().utf16Length();
    textInput()->setSelection(end, end);
}

// --- the drop-down of the installed application

SearchComboBoxList::SearchComboBoxList() {
    // The list's own background is the black area; no border around it.
    setStyle(Text("borderStyle"), Value(Text("none")));
    setStyle(Text("borderThickness"), Value(0));
    setStyle(Text("cornerRadius"), Value(0));
    setStyle(Text("backgroundColor"), Value(0));
    setStyle(Text("backgroundAlpha"), Value(1));
}

void SearchComboBoxList::updateDisplayList(double w, double h) {
    platform::List::updateDisplayList(w, h);
    for (int i = 0; i < numChildren(); ++i) {
        auto child = getChildAt(i);
        if (dynamic_cast<platform::IBorder*>(child.get())) child->setVisible(false);
    }
}

// --- the result row

SearchUserItemRenderer::SearchUserItemRenderer() {
    enableOpenProfile = false;
}

void SearchUserItemRenderer::createChildren() {
    // The base row builds its children afresh: nothing of an earlier build stays.
    while (numChildren() > 0) removeChildAt(0);
    BaseProfileRenderer::createChildren();
    setShowVerticalSpacer(true);
    setShowRoomButton(false);
    profileLabel()->setWidth(NAME_WIDTH);
}

void SearchUserItemRenderer::setData(const Value& item) {
    // The base stores the entry and shows a compact profile given as such (or by id); every
    // other entry first shows nobody.
    BaseProfileRenderer::setData(item);
    showNamedEntry(item);
}

void SearchUserItemRenderer::openProfile(platform::Event&) {
    // A search result is picked, never opened.
}

void SearchUserItemRenderer::updateDisplayList(double w, double h) {
    BaseProfileRenderer::updateDisplayList(w, h);
    profileLabel()->setActualSize(NAME_WIDTH, profileLabel()->height());
}

}  // namespace kalvo
