/*
 * Collects members and outside people in two lists and sends them, or a request for all friends,
 * as one invitation event. A key in the search box restarts a timer, search() dispatches the
 * request, and the answer passes through searchResult() into the drop-down, with a profile found
 * by its typed id at the head. Both lists share one list control, which showInvitees() switches
 * together with the tabs. The controls reach their handlers through subscriptions made in
 * createChildren() and dropped in dispose(). While an invitation is under way inProgress_ blocks
 * another one, until setIsInInvitingProgress(), cancel() or resetInput() releases it.
 */
#include "module/events/view/EventInvitationCanvas.h"

#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/features/FeatureHost.h"
#include "core/profile/ProfileHost.h"
#include "core/utils/StringUtils.h"
#include "domain/Shared.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "module/events/events/InviteUsersEvent.h"
#include "module/events/events/RemoveUserFromInviteeListEvent.h"
#include "module/events/model/FormatedDetailedEventInfo.h"
#include "module/events/view/EventUserItemRenderer.h"
#include "module/events/view/EventsText.h"
#include "platform/display/FocusEvent.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/MouseEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/EmailValidator.h"
#include "platform/ui/StringValidator.h"
#include "platform/ui/containers/Container.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/List.h"
#include "platform/ui/controls/TextInput.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Responder.h"
#include "platform/value/WeakResponder.h"
#include "runtime/context/Contexts.h"
#include "uikit/model/ExternPersonData.h"
#include "uikit/model/TabConfig.h"
#include "uikit/view/controls/CheckBox.h"
#include "uikit/view/controls/IconToggleButtonBar.h"
#include "uikit/view/controls/KalvoTextInputMX.h"
#include "uikit/view/controls/SearchComboBox.h"
#include "uikit/view/images/Preloader.h"

namespace kalvo {

namespace {

// Tab positions in the toggle bar. They must match the order in which the constructor adds the tab
// configs, because a clicked index goes straight to showList().
constexpr int kMembers = 0;
constexpr int kOutsidePeople = 1;

std::shared_ptr<platform::Button> makeButton(const char* name, eventsui::Caption caption) {
    auto b = std::make_shared<platform::Button>();
    b->setName(Text(name));
    b->setLabel(caption());
    return b;
}

std::shared_ptr<platform::Label> caption(eventsui::Caption text) {
    auto l = std::make_shared<platform::Label>();
    l->setText(text());
    return l;
}

// A text the invitation travels in unescaped ("name|address") must hold neither the bar nor a
// control character: either would let the server read another address than the one typed.
bool safeForService(std::string_view s) {
    // The bytes are read unsigned: with a signed char the parts of a UTF-8 letter, such as 0xC3
    // 0xBC, would be negative, count as below 0x20 and be refused.
    for (unsigned char c : s)
        if (c == '|' || c < 0x20 || c == 0x7F) return false;
    return true;
}

// A null text becomes an empty one, so callers need only test for empty.
Text textOf(const KalvoTextInputMX& input) {
    const Text t = input.text();
    return t.isNull() ? Text("") : t;
}

}  // namespace

EventInvitationCanvas::EventInvitationCanvas()
    : header_(caption(texts::events::inviteHeader)),
      inviteAllFriends_(std::make_shared<CheckBox>()),
      memberCaption_(caption(texts::events::kalvoUser)),
      kalvoUserName_(std::make_shared<SearchComboBox>()),
      addMemberButton_(makeButton("addMemberButton", texts::events::addFriendToInvitationList)),
      externCaption_(caption(texts::events::externUser)),
      externName_(std::make_shared<KalvoTextInputMX>()),
      externEmail_(std::make_shared<KalvoTextInputMX>()),
      addExternButton_(makeButton("addExternButton", texts::events::addToListButton)),
      toggle_(std::make_shared<IconToggleButtonBar>()),
      invitedList_(std::make_shared<platform::List>()),
      cancelButton_(makeButton("cancelInviteButton", texts::events::cancelButton)),
      inviteButton_(makeButton("inviteButton", texts::events::inviteButton)),
      preloader_(std::make_shared<Preloader>()),
      nameValidator_(std::make_shared<StringValidator>()),
      emailValidator_(std::make_shared<EmailValidator>()) {
    setHorizontalScrollPolicy(ScrollPolicy::Off);
    setVerticalScrollPolicy(ScrollPolicy::Off);
    inviteAllFriends_->setName(Text("inviteAllFriendsCheckbox"));
    kalvoUserName_->setName(Text("kalvoUserName"));
    // A row in the drop-down is there to be chosen, so it does not open the profile.
    kalvoUserName_->setItemRenderer(std::make_shared<ItemRendererFactory>([] {
        auto row = std::make_shared<EventUserItemRenderer>();
        row->enableOpenProfile = false;
        return std::static_pointer_cast<platform::UIComponent>(row);
    }));
    externName_->setName(Text("externName"));
    externEmail_->setName(Text("externEmail"));
    // Each validator reads the "text" property of its input itself, so validate() takes no
    // argument and judges what the input holds at that moment.
    nameValidator_->setSource(externName_);
    nameValidator_->setProperty(Text("text"));
    emailValidator_->setSource(externEmail_);
    emailValidator_->setProperty(Text("text"));
    toggle_->setName(Text("inviteesToggleButtonBar"));
    toggle_->setHorizontalScrollPolicy(ScrollPolicy::Off);
    toggle_->setVerticalScrollPolicy(ScrollPolicy::Off);
    toggle_->setResourceBundleName(Text(texts::events::BUNDLE));
    toggle_->setShowLabelInButton(Text(IconToggleButtonBar::SHOW_ALL));
    // The order of these keys sets the tab indexes: kMembers is the first, kOutsidePeople the
    // second.
    auto tabs = std::make_shared<ArrayCollection>();
    for (const char* key : {"kalvoUser", "externUser"})
        tabs->addItem(Value(std::static_pointer_cast<Object>(std::make_shared<TabConfig>(Text(key)))));
    toggle_->setTabConfigs(tabs);
    invitedList_->setName(Text("invitedList"));
    invitedList_->setItemRenderer([] {
        auto row = std::make_shared<EventUserItemRenderer>();
        row->enableOpenProfile = false;
        row->setShowRemoveButton(true);
        return std::static_pointer_cast<platform::UIComponent>(row);
    });
    preloader_->setVisible(false);
    applyTexts();
    // Runs last because it needs the tabs, the inputs and both validators' controls in place; it
    // gives a new page the same state as one that has been emptied.
    resetInput();
}

EventInvitationCanvas::~EventInvitationCanvas() = default;

void EventInvitationCanvas::applyTexts() {
    header_->setText(texts::events::inviteHeader);
    memberCaption_->setText(texts::events::kalvoUser);
    externCaption_->setText(texts::events::externUser);
    inviteAllFriends_->setLabel(texts::events::inviteAllFriends);
    kalvoUserName_->setPrompt(texts::events::searchUserPromt());
    addMemberButton_->setLabel(texts::events::addFriendToInvitationList);
    addExternButton_->setLabel(texts::events::addToListButton);
    cancelButton_->setLabel(texts::events::cancelButton);
    inviteButton_->setLabel(texts::events::inviteButton);
    nameValidator_->requiredFieldError = texts::events::pleaseInsertExternName();
    emailValidator_->invalidEmailError = texts::events::pleaseInsertEmail();
    emailValidator_->requiredFieldError = texts::events::pleaseInsertEmail();
    // Inputs still showing a placeholder show the new one.
    if (externName_->text().isNull() || externName_->text().empty())
        externName_->setText(texts::events::invite_externName);
    if (externEmail_->text().isNull() || externEmail_->text().empty())
        externEmail_->setText(texts::events::invite_externEmail);
}

void EventInvitationCanvas::createChildren() {
    platform::Canvas::createChildren();
    if (built_) return;
    // A second call must not add the children or the listeners again, or one click would run its
    // handler twice.
    built_ = true;
    // Children added later are drawn over earlier ones, so the preloader comes last to lie above
    // the lists and inputs.
    for (const auto& c : std::vector<std::shared_ptr<platform::UIComponent>>{
             header_, inviteAllFriends_, memberCaption_, kalvoUserName_, addMemberButton_, externCaption_, externName_,
             externEmail_, addExternButton_, toggle_, invitedList_, cancelButton_, inviteButton_, preloader_})
        addChild(c);
    // The handlers hold the canvas weakly: a subscription stored in the canvas itself would
    // otherwise keep it alive through its own callback.
    const auto weak = platform::weakOf(this);
    listening_.push_back(eventsui::whenTextsChange(weakly(weak, &EventInvitationCanvas::applyTexts)));
    auto on = [&](const std::shared_ptr<platform::UIComponent>& source, const char* type,
                  void (EventInvitationCanvas::*m)()) {
        listening_.push_back(source->addEventListener(Text(type), weakly(weak, m)));
    };
    on(kalvoUserName_, platform::KeyboardEvent::KEY_DOWN, &EventInvitationCanvas::keyTyped);
    on(addMemberButton_, platform::MouseEvent::CLICK, &EventInvitationCanvas::addMember);
    on(addExternButton_, platform::MouseEvent::CLICK, &EventInvitationCanvas::addExternPerson);
    on(inviteButton_, platform::MouseEvent::CLICK, &EventInvitationCanvas::invite);
    on(cancelButton_, platform::MouseEvent::CLICK, &EventInvitationCanvas::cancel);
    on(externName_, platform::FocusEvent::FOCUS_IN, &EventInvitationCanvas::externNameFocusIn);
    on(externName_, platform::FocusEvent::FOCUS_OUT, &EventInvitationCanvas::externNameFocusOut);
    on(externEmail_, platform::FocusEvent::FOCUS_IN, &EventInvitationCanvas::externEmailFocusIn);
    on(externEmail_, platform::FocusEvent::FOCUS_OUT, &EventInvitationCanvas::externEmailFocusOut);
    // A click into the search box while it shows its prompt empties it.
    listening_.push_back(kalvoUserName_->addEventListener(
        Text(platform::MouseEvent::CLICK), platform::weakly(weak, [](EventInvitationCanvas* self, platform::Event&) {
            if (self->kalvoUserName_->text() == self->kalvoUserName_->prompt()) self->kalvoUserName_->setText(Text(""));
        })));
    listening_.push_back(
        toggle_->addEventListener(Text(platform::ToggleButtonBar::ITEM_CLICK),
                                  platform::weakly(weak, [](EventInvitationCanvas* self, platform::Event& e) {
                                      // Other event types are ignored; the clicked index decides
                                      // both the list shown and the tab selected.
                                      if (auto* click = dynamic_cast<TabBarItemEvent*>(&e))
                                          self->showList(click->index);
                                  })));
    // The listener sits on the canvas and not on a row, so a removal raised inside the invited
    // list has to bubble up to get here.
    listening_.push_back(addEventListener(Text(RemoveUserFromInviteeListEvent::REMOVE_USER),
                                          weakly(weak, &EventInvitationCanvas::removeUser)));
}

// --- searching

void EventInvitationCanvas::keyTyped() {
    // Every key starts the wait again: one search 500 ms after the last.
    searchTimer_ = EventLoop::current().setTimeout(SEARCH_DELAY_MS,
                                                   weakly(platform::weakOf(this), &EventInvitationCanvas::search));
}

void EventInvitationCanvas::search() {
    // Also drops a wait still running when search() is called directly, so that the same text is
    // not searched a second time when the timer ends.
    searchTimer_ = {};
    const Text typed = kalvoUserName_->text();
    // The prompt is not something the user typed. It counts as an empty nickname, and the search
    // still goes out with that.
    const Text nickname = typed.isNull() || typed == kalvoUserName_->prompt() ? Text("") : typed;
    auto request = std::make_shared<ProfileSearchRequest>();
    request->setNickname(nickname);
    request->setMinAge(0);
    request->setMaxAge(120);
    request->setWithPicOnly(false);
    request->setSex(std::make_shared<Sex>(Text(Sex::UNKNOWN_VALUE)));
    lastRequest_ = request;
    // The profile found for an earlier id is forgotten before the request leaves, so an answer
    // that comes during the dispatch cannot put it on top.
    profileFirst_.reset();
    profileFirstFor_ = Text();
    // A failed search leaves the results shown.
    dispatchEvent(std::make_shared<ProfileSearchEvent>(
        request, SEARCH_COUNT, platform::responder(this, &EventInvitationCanvas::searchResult, nullptr, nickname)));
    // A text of digits is searched both ways: "4711" goes out as a nickname and is also looked up
    // as the profile id 4711. The two answers may come in either order.
    if (StringUtils::isNumString(nickname)) putProfileFirst(nickname);
}

// The nickname was bound when the request was sent, so it tells which text this answer belongs to,
// whatever the box holds by now.
void EventInvitationCanvas::searchResult(const Text& nickname, const Value& answer) {
    auto page = resultOf(answer).as<Page>();
    // An answer without a page leaves the current results alone, while a page without items
    // replaces them with an empty list.
    if (!page) return;
    ValueList items = page->items() ? page->items()->items() : ValueList{};
    // The profile of the typed id stays on top when the name search answers after it was found.
    if (profileFirst_ && nickname == profileFirstFor_) items.insert(items.begin(), Value(profileFirst_));
    setUserSearchResult(std::make_shared<ArrayCollection>(std::move(items)));
}

// Looks up the profile by id and puts it before the results at hand. With A and B shown and P
// found, the box gets P, A, B. If the name search then answers with C and D, searchResult() builds
// P, C, D from the remembered profile.
void EventInvitationCanvas::putProfileFirst(const Text& nickname) {
    const auto profileId = static_cast<int32_t>(std::stoul(nickname.str()));
    std::shared_ptr<IBaseProfileInfo> profile;
    try {
        profile = ProfileHost::getInstance()->getBaseProfileInfo(profileId, true);
    } catch (const ItemPendingError& pending) {
        // The profile is still being fetched. When it arrives this method runs again with the same
        // nickname and then finds it; the weak reference lets the canvas go in the meantime.
        const auto weak = platform::weakOf(this);
        // A profile that does not come adds nothing.
        ItemPendingError(pending).addResponder(
            makeResponder(weakly(weak, &EventInvitationCanvas::putProfileFirst, nickname), [](const Value&) {}));
        return;
    }
    if (!profile) return;
    // Both fields are set together: searchResult() uses the profile only when its own nickname
    // equals the one remembered here.
    profileFirst_ = std::dynamic_pointer_cast<Object>(profile);
    profileFirstFor_ = nickname;
    // A new collection is built instead of changing the current one, so the box is handed a new
    // data provider through setUserSearchResult().
    ValueList items{Value(profileFirst_)};
    if (userSearchResult_)
        for (const auto& v : userSearchResult_->items()) items.push_back(v);
    setUserSearchResult(std::make_shared<ArrayCollection>(std::move(items)));
}

void EventInvitationCanvas::setUserSearchResult(std::shared_ptr<ArrayCollection> result) {
    // Every new set of results goes through here to keep the field and the box's rows the same. A
    // null result empties the box and does not open it.
    userSearchResult_ = std::move(result);
    kalvoUserName_->setDataProvider(userSearchResult_);
    if (!userSearchResult_) return;
    // At once and again a frame later, when the box has taken its new rows.
    openDropDown();
    callLater(weakly(platform::weakOf(this), &EventInvitationCanvas::openDropDown));
}

void EventInvitationCanvas::openDropDown() {
    // The check is needed for the delayed call: resetInput() may have dropped the results within
    // that frame, and an emptied page must not open its box.
    if (userSearchResult_) kalvoUserName_->open();
}

// --- choosing

void EventInvitationCanvas::addMember() {
    // With no row selected, or a selected value that is no profile, there is nothing to add.
    auto chosen = kalvoUserName_->selectedItem().as<IBaseProfileInfo>();
    if (!chosen) return;
    // The same member found by two searches is two records: members count by profile id.
    for (const auto& v : kalvoUsers_->items())
        if (auto m = v.as<IBaseProfileInfo>(); m && m->profileId() == chosen->profileId()) return;
    kalvoUsers_->addItem(Value(std::dynamic_pointer_cast<Object>(chosen)));
    // The member tab comes to the front so that the new entry is seen, even if the outside people
    // were shown before.
    showInvitees(kalvoUsers_, kMembers);
}

void EventInvitationCanvas::addExternPerson() {
    // With the feature switched off the click does nothing and the inputs keep their text.
    if (!features::on(features::featureInviteExternalToEvent)) return;
    const Text name = textOf(*externName_), email = textOf(*externEmail_);
    // Both checks run before either result is tested, so that two wrong inputs are both judged by
    // one click. They run again here because the flags only reflect the last check, not what has
    // been typed since.
    validateName();
    validateEmail();
    if (!nameValid_ || !emailValid_) return;
    if (!safeForService(name.view()) || !safeForService(email.view())) return;
    // Outside people count by address alone: the same address under a second name is not added
    // again.
    for (const auto& v : externUsers_->items())
        if (auto p = v.as<ExternPersonData>(); p && p->email() == email) return;
    // The list control receives the collection first and the person is added to it afterwards; the
    // inputs keep their text.
    showInvitees(externUsers_, kOutsidePeople);
    externUsers_->addItem(Value(std::static_pointer_cast<Object>(std::make_shared<ExternPersonData>(name, email))));
}

void EventInvitationCanvas::validateName() {
    const Text name = textOf(*externName_);
    // The placeholder is ordinary text in the input and would pass as a name, so it is ruled out
    // first. The validator is then not run at all. An empty list of results means valid.
    nameValid_ = name != texts::events::invite_externName() && nameValidator_->validate().empty();
}

void EventInvitationCanvas::validateEmail() {
    emailValid_ = emailValidator_->validate().empty();
}

void EventInvitationCanvas::showList(int index) {
    // Any index other than that of the outside people shows the members.
    showInvitees(index == kOutsidePeople ? externUsers_ : kalvoUsers_, index);
}

void EventInvitationCanvas::showInvitees(const std::shared_ptr<ArrayCollection>& list, int index) {
    // List and tab are changed only here, together, so the selected tab always names the list
    // below it.
    invitedList_->setDataProvider(list);
    toggle_->setSelectedIndex(index);
}

void EventInvitationCanvas::removeUser(platform::Event& e) {
    auto* removal = dynamic_cast<RemoveUserFromInviteeListEvent*>(&e);
    if (!removal) return;
    // The event names the list by user type; every type other than EXTERN_USER means the members.
    auto& list = removal->userType == RemoveUserFromInviteeListEvent::EXTERN_USER ? externUsers_ : kalvoUsers_;
    // The search runs over a copy, and its index fits the collection because the method returns
    // right after the first removal.
    const auto items = list->items();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (strictEquals(items[i], removal->dataObject)) {
            list->removeItemAt(i);
            return;
        }
}

// --- placeholders

void EventInvitationCanvas::externNameFocusIn() {
    // Only the placeholder is emptied; a name typed earlier stays for editing.
    if (externName_->text() == texts::events::invite_externName()) externName_->setText(Text(""));
}

void EventInvitationCanvas::externNameFocusOut() {
    // Text left in the input is judged at once. An empty input gets its placeholder back instead,
    // without an error mark, since leaving it blank is no mistake until the person is to be added.
    if (!textOf(*externName_).empty()) {
        validateName();
        return;
    }
    externName_->setText(texts::events::invite_externName);
    externName_->applyValidationResults(Text("text"), {});
    // The input now holds text again, but none the user typed, so it must not count as a valid
    // name.
    nameValid_ = false;
}

void EventInvitationCanvas::externEmailFocusIn() {
    if (externEmail_->text() == texts::events::invite_externEmail()) externEmail_->setText(Text(""));
}

void EventInvitationCanvas::externEmailFocusOut() {
    // Works as for the name: typed text is checked, while an empty input returns to its
    // placeholder, unmarked and not valid.
    if (!textOf(*externEmail_).empty()) {
        validateEmail();
        return;
    }
    externEmail_->setText(texts::events::invite_externEmail);
    externEmail_->applyValidationResults(Text("text"), {});
    emailValid_ = false;
}

// --- inviting

void EventInvitationCanvas::setIsInInvitingProgress(bool v) {
    // Flag, preloader and button change together. The flag is what invite() tests, so a call that
    // does not come from the button is held back too.
    inProgress_ = v;
    preloader_->setVisible(v);
    inviteButton_->setEnabled(!v);
}

void EventInvitationCanvas::invite() {
    const bool friends = inviteAllFriends_->selected();
    // Nothing to send, or no event to send it for: the mediator would never report.
    if (inProgress_ || !selectedEvent_ || selectedEvent_->id() == 0) return;
    // The friends box alone is enough to send; without it at least one of the two lists must have
    // an entry.
    if (!friends && kalvoUsers_->length() == 0 && externUsers_->length() == 0) return;
    // The event carries typed vectors of its own, so later changes to the lists on the page do not
    // alter which people it names.
    std::vector<std::shared_ptr<IBaseProfileInfo>> members;
    for (const auto& v : kalvoUsers_->items())
        if (auto m = v.as<IBaseProfileInfo>()) members.push_back(std::move(m));
    std::vector<std::shared_ptr<ExternPersonData>> people;
    for (const auto& v : externUsers_->items())
        if (auto p = v.as<ExternPersonData>()) people.push_back(std::move(p));
    // Set before the dispatch: a listener that answers during it may already call
    // setIsInInvitingProgress(false), and setting the flag afterwards would leave the page locked.
    setIsInInvitingProgress(true);
    dispatchEvent(std::make_shared<InviteUsersEvent>(Text(InviteUsersEvent::INVITE_USERS_TO_EVENT),
                                                     selectedEvent_->id(), friends, std::move(members),
                                                     std::move(people), true, true));
}

void EventInvitationCanvas::cancel() {
    // Unlocks the page and announces the leaving. The lists are not emptied here; that is left to
    // resetInput().
    setIsInInvitingProgress(false);
    dispatchEvent(std::make_shared<platform::Event>(Text(LEAVE_EVENT_INVITATION)));
}

void EventInvitationCanvas::resetInput() {
    // A search still waiting would otherwise run after the page was emptied and fill the box
    // again.
    searchTimer_ = {};
    externEmail_->setText(texts::events::invite_externEmail);
    externName_->setText(texts::events::invite_externName);
    // Empty results take away error marks left from the last use; the flags below go back to false
    // because the inputs hold only placeholders.
    externName_->applyValidationResults(Text("text"), {});
    externEmail_->applyValidationResults(Text("text"), {});
    nameValid_ = false;
    emailValid_ = false;
    kalvoUserName_->setSelectedIndex(-1);
    kalvoUserName_->setText(Text(""));
    userSearchResult_.reset();
    kalvoUserName_->setDataProvider(nullptr);
    // The collections are emptied and not replaced, so whoever holds one from the getters still
    // sees the current list. The selected event is left as it is.
    kalvoUsers_->removeAll();
    externUsers_->removeAll();
    showInvitees(kalvoUsers_, kMembers);
    inviteAllFriends_->setSelected(false);
    setIsInInvitingProgress(false);
}

void EventInvitationCanvas::dispose() {
    // No timer or control may call a handler from here on. Since built_ stays true, a later
    // createChildren() would not connect the listeners again.
    searchTimer_ = {};
    listening_.clear();
    kalvoUserName_->dispose();
}

void EventInvitationCanvas::updateDisplayList(double w, double h) {
    platform::Canvas::updateDisplayList(w, h);
    auto place = [](platform::UIComponent& c, double x, double y, double width, double height) {
        // In a very small window the computed widths and heights turn negative; they are held at
        // 0.
        c.setActualSize(std::max(0.0, width), std::max(0.0, height));
        c.move(x, y);
    };
    // Two columns from the top: the choice at the left, the invitees at the right.
    const double left = 10, column = std::max(0.0, w / 2 - 20), right = w / 2 + 10, line = 24;
    place(*header_, left, 5, w - 20, line);
    place(*inviteAllFriends_, left, 35, column, line);
    place(*memberCaption_, left, 70, column, line);
    const double addWidth = addMemberButton_->getExplicitOrMeasuredWidth();
    // The button keeps its own width at the right end and the box takes the rest less a gap of 5:
    // in a column of 380 with a button of 100, the box is 275 wide and the button starts at 290.
    place(*kalvoUserName_, left, 95, column - addWidth - 5, line);
    place(*addMemberButton_, left + column - addWidth, 95, addWidth, line);
    place(*externCaption_, left, 130, column, line);
    place(*externName_, left, 155, column, line);
    place(*externEmail_, left, 185, column, line);
    const double externWidth = addExternButton_->getExplicitOrMeasuredWidth();
    place(*addExternButton_, left + column - externWidth, 215, externWidth, line);
    // The limit is set only when the column width has changed, so a repeated layout at the same
    // size leaves the bar alone.
    if (toggle_->limitWidth() != column) toggle_->setLimitWidth(column);
    place(*toggle_, right, 35, column, line);
    // The list starts at 62 and keeps 45 free below for the buttons: at a height of 600 it is 493
    // high and ends at 555, and the buttons start at 565.
    place(*invitedList_, right, 62, column, std::max(0.0, h - 62 - 45));
    const double iw = inviteButton_->getExplicitOrMeasuredWidth(), cw = cancelButton_->getExplicitOrMeasuredWidth();
    // The buttons are placed from the right edge: at a width of 800, with 80 for invite and 70 for
    // cancel, invite starts at 710 and cancel at 630, which leaves 10 between them.
    place(*inviteButton_, w - 10 - iw, h - 35, iw, line);
    place(*cancelButton_, w - 20 - iw - cw, h - 35, cw, line);
    place(*preloader_, (w - Preloader::SIZE) / 2, (h - Preloader::SIZE) / 2, Preloader::SIZE, Preloader::SIZE);
}

}  // namespace kalvo
