/*
 * Puts up the windows for registering with an imported account: the stepwise registration, the
 * login with an existing account, the terms of use and a picker of test offers. The offer in
 * userImportDescription decides which rows the registration shows and which values it checks.
 * Finishing a step fills a fresh user data form, sendStep commits it, and the answer comes back to
 * the view's listeners as an event. The windows never call one another; they raise events, and a
 * login form built in the pop-up reaches the server when it is passed to sendForm. While an answer
 * is pending, a flag or a held form turns further clicks away.
 */
#include "module/logindialog/view/SSOView.h"

#include <charconv>
#include <cmath>

#include "core/mapping/Mapping.h"
#include "domain/catalogue/Appearance.gen.h"
#include "domain/forms/FormEvent.h"
#include "domain/forms/Forms.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "module/logindialog/Auth.texts.h"
#include "module/logindialog/controller/SessionStartSupport.h"
#include "platform/display/MouseEvent.h"
#include "platform/loop/EventLoop.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "uikit/view/controls/Button.h"

namespace kalvo {

namespace {

using platform::MouseEvent;

std::shared_ptr<platform::VBox> column(double percentWidth = 100) {
    auto box = std::make_shared<platform::VBox>();
    box->setPercentWidth(percentWidth);
    return box;
}

std::shared_ptr<platform::Label> label(texts::TextRef<0> text) {
    auto l = std::make_shared<platform::Label>();
    l->setText(text);
    return l;
}

std::shared_ptr<KalvoTextInputMX> input(const char* name) {
    auto field = std::make_shared<KalvoTextInputMX>();
    field->setName(Text(name));
    field->setPercentWidth(100);
    return field;
}

// Starts hidden and out of the layout, so it takes no room until showError gives it a text.
std::shared_ptr<platform::Label> errorLabel() {
    auto l = std::make_shared<platform::Label>();
    l->setName(Text("stepError"));
    l->setStyle(Text("color"), Value(0xCC0000));
    l->setVisible(false);
    l->setIncludeInLayout(false);
    return l;
}

// Null and empty text both mean no error: the label is emptied as well as hidden, because
// stepError reads the label back and must not find an old message.
void showError(platform::Label& l, const Text& text) {
    const bool shown = !text.isNull() && !text.empty();
    l.setText(shown ? text : Text());
    l.setVisible(shown);
    l.setIncludeInLayout(shown);
}

// Takes null so that commitProperties can pass its rows without asking whether they have been
// built.
void show(platform::UIComponent* part, bool shown) {
    if (!part) return;
    part->setVisible(shown);
    part->setIncludeInLayout(shown);
}

// A kit button named for the view's parts.
std::shared_ptr<uikit::Button> button(const char* name) {
    auto b = std::make_shared<uikit::Button>();
    b->setName(Text(name));
    return b;
}

// Strips spaces and tabs at the two ends only; blanks inside stay, and null stays apart from
// empty. Text of nothing but blanks comes out empty, which the steps treat as missing.
Text trimmed(const Text& t) {
    if (t.isNull()) return Text();
    std::string_view v = t.view();
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
    return Text(v);
}

// Marks a field with a message of the view's own checks, as the form's validators would.
void markField(KalvoTextInputMX& field, const Text& message) {
    field.applyValidationResults(Text("text"), {{true, Text(), Text("ssoCheck"), message}});
}

// Passes an empty result list under the same property name as markField.
void clearField(KalvoTextInputMX& field) {
    field.applyValidationResults(Text("text"), {});
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian calendar).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March here, so that a leap day is the last day of its year; January
    // and February belong to the year before. 1970-01-01 thus goes on with y = 1969.
    y -= m <= 2;
    // Division in C++ rounds towards zero, so negative years are shifted by 399 first to round
    // down: -1 gives era -1, not 0. For 1969 the era is 4.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    // The year within the era, always 0 to 399; 1969 - 1600 = 369.
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Day of the year counted from 1 March. The -3 wraps in unsigned arithmetic and still yields m
    // - 3. For 1 January, m + 9 = 10, and (153 * 10 + 2) / 5 + 1 - 1 = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    // Day within the era: 369 * 365 + 92 - 3 + 306 = 135080.
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era has 146097 days, and 719468 is the day number of 1970-01-01 on this count: 4 * 146097
    // + 135080 - 719468 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Centuries count only when divisible by 400: 2000 is a leap year, 1900 is not.
bool leap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

}  // namespace

// --- the registration view

SSOView::SSOView() {
    setAutomationName(Text("SSOView"));
    setShowCloseButton(false);
    setIsMoveable(false);
    setWidth(WIDTH);
    setHeight(HEIGHT);
    setTitle(texts::auth::ssoWindowTitle);
    // Only the second step is a named state; commitProperties shows the avatar step in any state
    // but this one.
    addState(platform::State{Text(STATE_NICKNAME_BIRTHDAY), Text(), {}});
}

SSOView::~SSOView() = default;

void SSOView::createChildren() {
    KalvoWindow::createChildren();
    // The steps follow the state the registration chooses.
    stateChange_ = addEventListener(Text("currentStateChange"), weakly(this, &SSOView::invalidateProperties));
    auto body = column();
    body->setName(Text("ssoBody"));

    auto avatarStep = column();
    avatarStep->setName(Text("avatarStep"));
    auto sexRow = column();
    sexRow->addChild(label(texts::auth::sso_chooseGender));
    auto sexButtons = std::make_shared<platform::HBox>();
    // One pass per sex, the female button first. The flag picks the name, label and member, and is
    // also bound into the click as the argument of chooseSex.
    for (const bool female : {true, false}) {
        auto b = button(female ? "sexFemale" : "sexMale");
        b->setLabel(female ? texts::auth::sso_female : texts::auth::sso_male);
        b->setToggle(true);
        clicks_.push_back(b->addEventListener(Text(MouseEvent::CLICK), weakly(this, &SSOView::chooseSex, female)));
        sexButtons->addChild(b);
        (female ? female_ : male_) = b;
    }
    sexRow->addChild(sexButtons);
    avatarStep->addChild(sexRow);
    sexRow_ = sexRow;
    auto avatarRow = column();
    avatarRow->addChild(label(texts::auth::sso_chooseAvatar));
    // This empty box takes the avatar buttons later. buildAvatarButtons finds it as child 1, right
    // after the label, so nothing may be put in front of it.
    avatarRow->addChild(std::make_shared<platform::HBox>());
    avatarStep->addChild(avatarRow);
    avatarRow_ = avatarRow;
    auto emailRow = column();
    emailRow->addChild(label(texts::auth::sso_changeEmail));
    // The field names carry meaning: marks for values the server refuses are matched to a field by
    // its name, so renaming one loses its marks.
    email_ = input("field_email");
    emailRow->addChild(email_);
    avatarStep->addChild(emailRow);
    emailRow_ = emailRow;
    auto avatarsContinue = button("avatarsContinue");
    avatarsContinue->setLabel(texts::auth::sso_continue);
    clicks_.push_back(
        avatarsContinue->addEventListener(Text(MouseEvent::CLICK), weakly(this, &SSOView::finishAvatars)));
    avatarStep->addChild(avatarsContinue);
    body->addChild(avatarStep);
    avatarStep_ = avatarStep;

    auto birthdayStep = column();
    birthdayStep->setName(Text("birthdayStep"));
    auto nickRow = column();
    nickRow->addChild(label(texts::auth::sso_chooseNickname));
    nickName_ = input("field_nickName");
    nickRow->addChild(nickName_);
    birthdayStep->addChild(nickRow);
    nickRow_ = nickRow;
    auto birthdayRow = column();
    birthdayRow->addChild(label(texts::auth::sso_chooseBirthday));
    dateOfBirth_ = input("field_dateOfBirth");
    birthdayRow->addChild(dateOfBirth_);
    birthdayStep->addChild(birthdayRow);
    birthdayRow_ = birthdayRow;
    auto birthdayContinue = button("birthdayContinue");
    birthdayContinue->setLabel(texts::auth::sso_continue);
    clicks_.push_back(
        birthdayContinue->addEventListener(Text(MouseEvent::CLICK), weakly(this, &SSOView::finishBirthday)));
    birthdayStep->addChild(birthdayContinue);
    body->addChild(birthdayStep);
    birthdayStep_ = birthdayStep;

    // The error label and the link below it belong to the body, not to a step, so they stay in
    // view in both states.
    error_ = errorLabel();
    body->addChild(error_);
    auto existing = button("existingAccount");
    existing->setStyleName(Text("linkButton"));
    existing->setLabel(texts::auth::sso_externalizeText);
    clicks_.push_back(existing->addEventListener(Text(MouseEvent::CLICK), weakly(this, &SSOView::openLogin)));
    body->addChild(existing);
    addChild(body);

    // The templates to start with; without them the step goes on without a choice, and the
    // first session offers its own.
    auto pool = std::make_shared<ObjectRefImpl>(Text(TEMPLATES_URI));
    sessionstart::readStored(pool, weakly(this, &SSOView::showTemplates), [](const Value&) {});
}

// False without an offer. commitProperties and finishAvatars both ask here, so the sex is demanded
// only when its row is shown.
bool SSOView::asksForSex() const {
    return userImportDescription && userImportDescription->chooseSex();
}

// Derives the whole display from the offer, the state and the chosen values, and so may run any
// number of times. Handlers change the values and invalidate instead of touching the controls.
void SSOView::commitProperties() {
    KalvoWindow::commitProperties();
    const auto& offer = userImportDescription;
    const bool birthdayState = currentState() == STATE_NICKNAME_BIRTHDAY;
    show(avatarStep_.get(), !birthdayState);
    show(birthdayStep_.get(), birthdayState);
    show(sexRow_.get(), asksForSex());
    show(emailRow_.get(), offer && offer->changeEmail());
    // A nickname is asked for when the offer wants one; the birthday step always has a field,
    // shown only when the offer wants it.
    show(nickRow_.get(), offer && offer->chooseNickName());
    show(birthdayRow_.get(), offer && offer->chooseBirthday());
    // The suggestion goes only into an empty field, so a later pass does not overwrite what the
    // user typed.
    if (nickName_ && offer && nickName_->text().empty() && !offer->suggestedNickName().isNull())
        nickName_->setText(offer->suggestedNickName());
    // No sex at all counts as unknown, which leaves both buttons unselected. Setting both on every
    // pass makes the toggles follow the value rather than their own clicks.
    const Text sexValue = sex ? sex->val() : Text(Sex::UNKNOWN_VALUE);
    if (female_) female_->setSelected(sexValue == "FEMALE");
    if (male_) male_->setSelected(sexValue == "MALE");
    buildAvatarButtons();
}

void SSOView::showTemplates(const Value& pool) {
    // Anything other than the templates object is ignored, and the lists stay as they were.
    auto templates = pool.as<AvatarSelectedTemplates>();
    if (!templates) return;
    // A missing list counts as an empty one, so one sex may have templates while the other has
    // none.
    auto names = [](const std::shared_ptr<ArrayCollection>& list) {
        std::vector<Text> out;
        if (list)
            for (const Value& name : list->items()) out.push_back(platform::toDisplayText(name));
        return out;
    };
    femaleTemplates_ = names(templates->femaleTemplateNames());
    maleTemplates_ = names(templates->maleTemplateNames());
    // The templates may arrive after the window is on screen; this brings buildAvatarButtons round
    // again with the new names.
    invalidateProperties();
}

void SSOView::buildAvatarButtons() {
    // The templates of the sex shown; both sexes' while it is not known.
    const Text sexValue = sex ? sex->val() : Text(Sex::UNKNOWN_VALUE);
    // With female templates a, b and male template c, an unknown sex shows a, b, c, FEMALE shows
    // a, b and MALE shows c.
    std::vector<Text> shown;
    if (sexValue != "MALE") shown.insert(shown.end(), femaleTemplates_.begin(), femaleTemplates_.end());
    if (sexValue != "FEMALE") shown.insert(shown.end(), maleTemplates_.begin(), maleTemplates_.end());
    // The buttons are rebuilt only when the list differs. Otherwise every pass, including the one
    // that follows a click on an avatar, would set the choice back to the first template.
    if (shown != shownTemplates_) {
        shownTemplates_ = std::move(shown);
        chosenAvatar_ = 0;
        auto row = avatarRow_ ? std::dynamic_pointer_cast<platform::UIComponent>(avatarRow_->getChildAt(1)) : nullptr;
        if (row)
            for (auto& b : avatarButtons_) row->removeChild(b);
        avatarButtons_.clear();
        // The old clicks are bound to positions in the former list, so they go together with their
        // buttons.
        avatarClicks_.clear();
        for (std::size_t i = 0; i < shownTemplates_.size() && row; ++i) {
            auto b = button(("avatarChoice" + std::to_string(i)).c_str());
            b->setLabel(shownTemplates_[i]);
            b->setToggle(true);
            avatarClicks_.push_back(
                b->addEventListener(Text(MouseEvent::CLICK), weakly(this, &SSOView::chooseAvatar, i)));
            row->addChild(b);
            avatarButtons_.push_back(b);
        }
    }
    show(avatarRow_.get(), !shownTemplates_.empty());
    // Selecting by index on every pass makes the toggles act as a group with one choice: clicking
    // another button deselects the former one.
    for (std::size_t i = 0; i < avatarButtons_.size(); ++i) avatarButtons_[i]->setSelected(i == chosenAvatar_);
}

// Replaces a preset sex too. The pass that follows swaps the avatar list, and the chosen avatar
// falls back to the first if the list changes.
void SSOView::chooseSex(bool female) {
    sex = female ? Sex::FEMALE : Sex::MALE;
    showStepError(Text());
    invalidateProperties();
}

// An index beyond the list shown is ignored; the pass still runs and restores the selection of the
// buttons.
void SSOView::chooseAvatar(std::size_t index) {
    if (index < shownTemplates_.size()) chosenAvatar_ = index;
    invalidateProperties();
}

// The label is the only place where the message is kept, so this is null or empty before the
// controls exist and after a step is sent.
Text SSOView::stepError() const {
    return error_ ? error_->text() : Text();
}

void SSOView::showStepError(const Text& text) {
    if (error_) showError(*error_, text);
}

// Each attempt gets a new form, so no value of a refused attempt lingers. The caller adds the
// values of its own step afterwards.
std::shared_ptr<UserdataUpdateForm> SSOView::stepForm() const {
    auto form = std::make_shared<UserdataUpdateForm>();
    form->initForm(userImportDescription, Text(), std::nan(""), false, tosEmailEnabled, 0, Text());
    // The latest opaque data the server gave, which may be newer than the offer's.
    if (encryptedUserData) form->setEncryptedUserData(encryptedUserData);
    return form;
}

void SSOView::finishAvatars() {
    // A click during a pending answer would replace the form that is still being waited for, and
    // the other step has its own button.
    if (stepSending_ || currentState() == STATE_NICKNAME_BIRTHDAY) return;
    const auto& offer = userImportDescription;
    auto form = stepForm();
    // The checks here stop at the first one that fails, unlike those of finishBirthday. Values are
    // checked only if the offer asks for them, since their rows are hidden otherwise.
    if (asksForSex()) {
        if (!sex || sex->val() == Sex::UNKNOWN_VALUE) {
            showStepError(texts::auth::sso_ErrNoGender());
            return;
        }
        form->setSex(sex);
    }
    if (offer && offer->changeEmail()) {
        const Text email = trimmed(email_->text());
        // A rough check only: "a@" passes, "a" and a blank field do not.
        if (email.empty() || email.view().find('@') == std::string_view::npos) {
            refuse(*email_, texts::auth::sso_ErrNoEmail());
            return;
        }
        clearField(*email_);
        form->setEmail(email);
    }
    // Without templates the index is 0. The bounds check below then fails, and the template name
    // in Mapping is left as it was.
    form->setAvatarIndex(static_cast<int32_t>(chosenAvatar_));
    // The first session starts with the chosen template.
    if (chosenAvatar_ < shownTemplates_.size())
        Mapping::getInstance().setSsoAvatarTemplateName(shownTemplates_[chosenAvatar_]);
    sendStep(form, SSOEvent::FINISHED_AVATARS);
}

void SSOView::refuse(KalvoTextInputMX& field, const Text& message) {
    markField(field, message);
    showStepError(message);
}

// Splits the text at its first two dots and checks each part as a whole number, then the parts as
// a date. "24.12.1990" gives 24, 12 and 1990; NaN is the one answer for every kind of bad input.
double SSOView::parseBirthday(std::string_view text, double nowMs) {
    int parts[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        // The last part takes all that remains, so in "1.2.1990.5" it is "1990.5" and fails the
        // check that the whole part was read.
        const auto dot = i < 2 ? text.find('.') : text.size();
        if (dot == std::string_view::npos) return std::nan("");
        const std::string_view part = text.substr(0, dot);
        // Four characters at most, which also keeps the number far below the limit of int.
        if (part.empty() || part.size() > 4) return std::nan("");
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), parts[i]);
        // from_chars stops at the first character that is no digit, so "12a" would pass as 12
        // without the comparison of end. Leading blanks and a plus sign are refused as well.
        if (ec != std::errc() || end != part.data() + part.size()) return std::nan("");
        text.remove_prefix(i < 2 ? dot + 1 : dot);
    }
    const int day = parts[0], month = parts[1], year = parts[2];
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be checked before the next line uses it as an index. A short year such as 90
    // fails the lower limit and is not read as 1990.
    if (year < 1900 || month < 1 || month > 12 || day < 1) return std::nan("");
    // 29.02.2000 passes, 29.02.1900 does not.
    if (day > kDays[month - 1] + (month == 2 && leap(year) ? 1 : 0)) return std::nan("");
    const double ms =
        static_cast<double>(daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day))) * 86400000.0;
    // The value is midnight UTC, so the current UTC day is still accepted and the following day is
    // not.
    return ms > nowMs ? std::nan("") : ms;
}

void SSOView::finishBirthday() {
    if (stepSending_ || currentState() != STATE_NICKNAME_BIRTHDAY) return;
    const auto& offer = userImportDescription;
    auto form = stepForm();
    // Collects the outcome instead of returning early, so that both fields are marked in one go;
    // the step error then shows the later message, that of the birthday.
    bool complete = true;
    if (offer && offer->chooseNickName()) {
        const Text nick = trimmed(nickName_->text());
        if (nick.empty()) {
            refuse(*nickName_, texts::auth::sso_ErrNoNickname());
            complete = false;
        } else {
            clearField(*nickName_);
            form->setNickName(nick);
        }
    }
    if (offer && offer->chooseBirthday()) {
        const double born =
            parseBirthday(trimmed(dateOfBirth_->text()).view(), platform::EventLoop::current().wallTimeMs());
        if (std::isnan(born)) {
            refuse(*dateOfBirth_, texts::auth::sso_ErrNoBirthday());
            complete = false;
        } else {
            clearField(*dateOfBirth_);
            form->setDateOfBirth(born);
        }
    }
    // With neither value asked for, the form still goes out, since its answer is what raises the
    // finished event.
    if (complete) sendStep(form, SSOEvent::FINISHED_BIRTHDAY);
}

// The common end of both steps. The name in finished is kept as a bare pointer until the answer,
// so it must be a string that lives on, like the constants of SSOEvent.
void SSOView::sendStep(const std::shared_ptr<UserdataUpdateForm>& form, const char* finished) {
    showStepError(Text());
    stepSending_ = true;
    // Keeps the form alive once the caller's pointer is gone; each of the three outcomes below
    // releases it.
    stepForm_ = form;
    // The server's marks of a refused value go to the field named after it.
    form->setFormUIComponent(std::static_pointer_cast<platform::UIComponent>(shared_from_this()));
    forms_.clear();
    // The listeners go on before commitForm, so an answer raised during that call is not missed.
    forms_.push_back(form->addEventListener(Text(FormEvent::COMMITED), [this, finished](Event& e) {
        const Value result = static_cast<FormEvent&>(e).result;
        forms_.clear();
        stepSending_ = false;
        stepForm_.reset();
        // Raised last, with the sending flag already cleared, so that a listener may start the
        // next step straight away.
        dispatchEvent(std::make_shared<SSOEvent>(Text(finished), result));
    }));
    // The view stays on its step with the typed values in place, and the cleared flag lets the
    // user try again.
    forms_.push_back(form->addEventListener(Text(FormEvent::COMMITFAULT), [this](Event&) {
        forms_.clear();
        stepSending_ = false;
        stepForm_.reset();
        showStepError(texts::auth::sso_ErrStepFault());
    }));
    if (!form->commitForm()) {
        // Refused by its own validators: nothing went out.
        forms_.clear();
        stepSending_ = false;
        stepForm_.reset();
        showStepError(texts::auth::sso_ErrStepFault());
    }
}

// Only asks for the login; putting up the pop-up is left to whoever listens.
void SSOView::openLogin() {
    dispatchEvent(std::make_shared<SSOLoginEvent>(Text(SSOLoginEvent::LOGIN_OPEN)));
}

// A null form is ignored without an event. Otherwise the outcome is FINISHED_LOGIN with the
// server's result, or LOGIN_FAILED both for a fault and for a form that commitForm turns down at
// once.
void SSOView::sendForm(const std::shared_ptr<LoginForm>& loginForm) {
    if (!loginForm) return;
    forms_.clear();
    forms_.push_back(loginForm->addEventListener(Text(FormEvent::COMMITED), [this](Event& e) {
        forms_.clear();
        dispatchEvent(std::make_shared<SSOEvent>(Text(SSOEvent::FINISHED_LOGIN), static_cast<FormEvent&>(e).result));
    }));
    forms_.push_back(loginForm->addEventListener(Text(FormEvent::COMMITFAULT), [this](Event&) {
        forms_.clear();
        dispatchEvent(std::make_shared<SSOLoginEvent>(Text(SSOLoginEvent::LOGIN_FAILED)));
    }));
    if (!loginForm->commitForm()) {
        forms_.clear();
        dispatchEvent(std::make_shared<SSOLoginEvent>(Text(SSOLoginEvent::LOGIN_FAILED)));
    }
}

// Without its listeners, a late answer to a pending form no longer raises an event from this view.
void SSOView::discard() {
    forms_.clear();
    stepForm_.reset();
    discarded = true;
}

// --- the login with an existing account

SSOLoginPopup::SSOLoginPopup() : email_(input("field_email")), password_(input("field_password")) {
    // The two fields are made with the object, not in createChildren, so field_email() and
    // field_password() give real fields even before the window is built.
    setAutomationName(Text("SSOLoginPopup"));
    setIsMoveable(false);
    setWidth(WIDTH);
    setTitle(texts::auth::ssoLoginHeadline);
    password_->setDisplayAsPassword(true);
}

SSOLoginPopup::~SSOLoginPopup() = default;

void SSOLoginPopup::createChildren() {
    KalvoWindow::createChildren();
    // This window keeps its close button, which does the same as the back button.
    clicks_.push_back(addEventListener(Text(KalvoWindow::CLOSE), weakly(this, &SSOLoginPopup::back)));
    auto body = column();
    body->addChild(label(texts::auth::ssoLoginEmail));
    body->addChild(email_);
    body->addChild(label(texts::auth::ssoLoginPassword));
    body->addChild(password_);
    auto buttons = std::make_shared<platform::HBox>();
    // Binds each button to a member function passed as a pointer. The lambda refers to locals of
    // this method but is not kept beyond it; only the inner click subscription stays.
    auto add = [&](const char* name, texts::TextRef<0> text, void (SSOLoginPopup::*action)()) {
        auto b = button(name);
        b->setLabel(text);
        clicks_.push_back(b->addEventListener(Text(MouseEvent::CLICK), weakly(this, action)));
        buttons->addChild(b);
    };
    add("loginButton", texts::auth::ssoLoginButton, &SSOLoginPopup::login);
    add("backButton", texts::auth::ssoLoginBack, &SSOLoginPopup::back);
    body->addChild(buttons);
    addChild(body);
}

void SSOLoginPopup::login() {
    // One login at a time: the registration clears the flag when the login is refused.
    if (isSomeFormCommitting) return;
    auto form = std::make_shared<LoginForm>();
    form->setEmail(trimmed(email_->text()));
    // Unlike the e-mail, the password is passed on untrimmed, since blanks may belong to it.
    form->setPassword(password_->text());
    // Set before the event goes out: a listener may refuse the login during the dispatch and clear
    // the flag, and setting it afterwards would block the next try.
    isSomeFormCommitting = true;
    dispatchEvent(std::make_shared<SSOLoginEvent>(Text(SSOLoginEvent::DO_LOGIN), form));
}

// Does not close the window itself; the listener for LOGIN_CLOSE decides what happens.
void SSOLoginPopup::back() {
    dispatchEvent(std::make_shared<SSOLoginEvent>(Text(SSOLoginEvent::LOGIN_CLOSE)));
}

// --- the terms of use

SSOTosPopup::SSOTosPopup() {
    setAutomationName(Text("SSOTosPopup"));
    setShowCloseButton(false);
    setIsMoveable(false);
    setWidth(WIDTH);
    setTitle(texts::auth::ssoTosHeadline);
}

SSOTosPopup::~SSOTosPopup() = default;

void SSOTosPopup::createChildren() {
    KalvoWindow::createChildren();
    auto body = column();
    auto copy = std::make_shared<platform::TextControl>();
    copy->setPercentWidth(100);
    copy->setText(texts::auth::ssoTosText);
    body->addChild(copy);
    emailToggle_ = button("tosEmailEnabled");
    emailToggle_->setToggle(true);
    emailToggle_->setLabel(texts::auth::ssoTosEmail);
    body->addChild(emailToggle_);
    error_ = errorLabel();
    body->addChild(error_);
    acceptButton_ = button("acceptButton");
    acceptButton_->setLabel(texts::auth::ssoTosAccept);
    clicks_.push_back(acceptButton_->addEventListener(Text(MouseEvent::CLICK), weakly(this, &SSOTosPopup::accept)));
    body->addChild(acceptButton_);
    addChild(body);
}

// False as long as createChildren has not made the toggle.
bool SSOTosPopup::tosEmailEnabled() const {
    return emailToggle_ && emailToggle_->selected();
}

void SSOTosPopup::accept() {
    // A held form means an acceptance is under way, so no second one is sent.
    if (form_) return;
    showError(*error_, Text());
    acceptButton_->setEnabled(false);
    form_ = std::make_shared<UserdataUpdateForm>();
    form_->initForm(userImportDescription, Text(), std::nan(""), false, false, 0, Text());
    form_->setHasAcceptedTOS(true);
    form_->setTosEmailEnabled(tosEmailEnabled());
    // The shared end of all three outcomes: drops the listeners, releases the form so that accept
    // works again, and enables the button.
    auto settled = [this] {
        formListeners_.clear();
        form_.reset();
        acceptButton_->setEnabled(true);
    };
    formListeners_.push_back(form_->addEventListener(Text(FormEvent::COMMITED), [this, settled](Event& e) {
        const Value result = static_cast<FormEvent&>(e).result;
        const bool consent = tosEmailEnabled();
        settled();
        dispatchEvent(std::make_shared<SSOTosEvent>(Text(SSOTosEvent::ACCEPTED_TOS), result, consent));
    }));
    // The pop-up stays open with the message, and the terms can be accepted again.
    formListeners_.push_back(form_->addEventListener(Text(FormEvent::COMMITFAULT), [this, settled](Event&) {
        settled();
        showError(*error_, texts::auth::sso_ErrStepFault());
    }));
    // No answer follows a form that was turned down here, so without this the button would stay
    // disabled.
    if (!form_->commitForm()) {
        settled();
        showError(*error_, texts::auth::sso_ErrStepFault());
    }
}

// --- the test tool

UserImportDescriptionTestTool::UserImportDescriptionTestTool() {
    setAutomationName(Text("UserImportDescriptionTestTool"));
    setShowCloseButton(false);
    setTitle(texts::auth::ssoMockHeadline);
}

UserImportDescriptionTestTool::~UserImportDescriptionTestTool() = default;

void UserImportDescriptionTestTool::createChildren() {
    KalvoWindow::createChildren();
    auto body = column();
    // The loop variable must remain a reference: the click binds it with std::cref, and only the
    // entries of the static PRESETS outlive the loop.
    for (const Preset& preset : PRESETS) {
        auto b = button(preset.name);
        b->setLabel(preset.label());
        clicks_.push_back(b->addEventListener(Text(MouseEvent::CLICK),
                                              weakly(this, &UserImportDescriptionTestTool::select, std::cref(preset))));
        body->addChild(b);
    }
    addChild(body);
}

// Makes a new offer from the preset without asking the server. mockNicknameBirthday, for example,
// sets only the last two flags, so a registration given this offer shows the nickname and birthday
// rows.
void UserImportDescriptionTestTool::select(const Preset& preset) {
    auto offer = std::make_shared<UserImportDescription>();
    offer->setMustAcceptTos(preset.mustAcceptTos);
    offer->setChooseSex(preset.chooseSex);
    offer->setChangeEmail(preset.changeEmail);
    offer->setChooseNickName(preset.chooseNickName);
    offer->setChooseBirthday(preset.chooseBirthday);
    // Set for every preset; the registration puts it into an empty nickname field.
    offer->setSuggestedNickName(Text("Tester"));
    dispatchEvent(std::make_shared<SSOMockEvent>(Text(SSOMockEvent::MOCK_SELECTED), offer));
}

}  // namespace kalvo
