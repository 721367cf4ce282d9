/*
 * Shows the link to the user's home in a field that cannot be edited and copies it on a click.
 * setUserData builds the link through homeLink from the mapping's room page base and the profile
 * id, and copy takes whatever the field holds at that moment. The base is read only when a profile
 * is set, so a later change to it shows after the next setUserData.
 */
#include "module/share/ShowRoomCanvas.h"

#include <string>

#include "core/mapping/Mapping.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/profile/ProfileInfo.api.h"
#include "module/share/Share.texts.h"
#include "platform/display/Clipboard.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextInput.h"
#include "platform/ui/resources/ResourceManager.h"

namespace kalvo {

namespace {

constexpr double WIDTH = 392;
constexpr double HEIGHT = 105;
constexpr double GAP = 6;

}  // namespace

ShowRoomCanvas::ShowRoomCanvas() {
    setWidth(WIDTH);
    setHeight(HEIGHT);
    setStyleName(Text("brightToDarkGradient1"));
    headline_ = std::make_shared<platform::Label>();
    headline_->setStyleName(Text("yellowFont16Bold"));
    headline_->setText(texts::share::sendLinkToFriends);
    text_ = std::make_shared<platform::Label>();
    text_->setText(texts::share::sendLinkToFriendsText);
    textInput_ = std::make_shared<platform::TextInput>();
    textInput_->setName(Text("textInput"));
    textInput_->setEditable(false);
    textInput_->setStyleName(Text("whiteBackgroundWithRoundedBorder"));
    copyButton_ = std::make_shared<platform::Button>();
    copyButton_->setName(Text("copyButton"));
    copyButton_->setLabel(texts::share::invitation_copyLinkButton);
    // Its own button's listener, ended with it.
    listening_.push_back(
        copyButton_->addEventListener(Text(platform::MouseEvent::CLICK), [this](platform::Event&) { copy(); }));
}

ShowRoomCanvas::~ShowRoomCanvas() = default;

void ShowRoomCanvas::createChildren() {
    platform::Canvas::createChildren();
    // Once the field has a parent the parts are in place, and a repeated call adds nothing.
    if (textInput_->parent()) return;
    for (const auto& child :
         std::initializer_list<platform::DisplayObjectPtr>{headline_, text_, textInput_, copyButton_})
        addChild(child);
}

// Trailing slashes are cut first so that exactly one stands before "id": the base "rooms//" with
// profile 42 gives "rooms/id/42/0".
Text ShowRoomCanvas::homeLink(std::string_view roomPageBase, uint32_t profileId) {
    while (!roomPageBase.empty() && roomPageBase.back() == '/') roomPageBase.remove_suffix(1);
    // Tested after the cutting, since a base made only of slashes is empty by now. A profile id of
    // 0 gives no link either.
    if (roomPageBase.empty() || profileId == 0) return Text("");
    return Text(std::string(roomPageBase) + "/id/" + std::to_string(profileId) + "/0");
}

void ShowRoomCanvas::setUserData(std::shared_ptr<IMyProfileInfo> profile) {
    userData_ = std::move(profile);
    // From here the profile must be read through userData_, as the parameter has been moved from.
    // A null base is passed on as an empty one, and a null profile empties the field.
    const Text& base = Mapping::getInstance().userRoomPageBase;
    textInput_->setText(userData_ ? homeLink(base.isNull() ? std::string_view() : base.view(), userData_->profileId())
                                  : Text(""));
}

void ShowRoomCanvas::copy() {
    // Without a current clipboard the click has no effect.
    if (Clipboard* clipboard = Clipboard::current()) clipboard->setText(textInput_->text());
}

void ShowRoomCanvas::updateDisplayList(double w, double h) {
    platform::Canvas::updateDisplayList(w, h);
    // At 392 x 105 the inner width is 380. The field takes 304 of it, from 6 to 310, and the
    // button runs from 316 to 386. Both hang from the bottom edge at y = 75, below the text, which
    // ends at 62.
    const double inner = w - GAP * 2;
    headline_->setActualSize(inner, 20);
    headline_->move(GAP, GAP);
    text_->setActualSize(inner, 36);
    text_->move(GAP, GAP + 20);
    const double buttonW = 70;
    textInput_->setActualSize(inner - buttonW - GAP, 24);
    textInput_->move(GAP, h - 24 - GAP);
    copyButton_->setActualSize(buttonW, 24);
    copyButton_->move(w - GAP - buttonW, h - 24 - GAP);
}

}  // namespace kalvo
