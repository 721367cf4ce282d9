/*
 * Runs the member search: a form in a basic and an advanced layout, a paged result list and its
 * pager. doSearch() turns the controls into a request and gives it to the provider, which also
 * feeds list and pager; the provider's events come back through pendingChanged() and
 * nothingFoundChanged(). The first search starts by itself with values taken from the own profile.
 * It needs both a provider and the stage, which may come in either order, so
 * setUserSearchResultData() and handleAddedToStage() both try it.
 */
#include "module/friends/view/UserSearchCanvas.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "callproxy/interfaces/core/Core.gen.h"
#include "core/utils/UserTaskTrigger.h"
#include "core/utils/UserTasks.h"
#include "domain/Shared.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/profile/ProfileInfo.api.h"
#include "module/friends/Friends.texts.h"
#include "module/friends/model/PageableSearchDataProvider.h"
#include "module/friends/view/FriendsItem.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/RichTextControls.h"
#include "platform/ui/controls/TextInput.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "uikit/view/controls/CheckBox.h"
#include "uikit/view/controls/PageableDataList.h"
#include "uikit/view/controls/PageableDataPager.h"

namespace kalvo {

namespace {

std::shared_ptr<platform::Label> label(const Text& text) {
    auto l = std::make_shared<platform::Label>();
    l->setText(text);
    return l;
}

std::shared_ptr<platform::Button> button(const char* name, const Text& text) {
    auto b = std::make_shared<platform::Button>();
    b->setName(Text(name));
    b->setLabel(text);
    return b;
}

// Null and "" both count as not filled in, so doSearch() leaves such a field out of the request.
bool hasText(const Text& t) {
    return !t.isNull() && !t.view().empty();
}

// ROW is the step from one form line to the next; controls are drawn ROW - 4 = 22 high, which
// leaves 4 pixels between lines.
constexpr double ROW = 26;
constexpr double GAP = 4;

}  // namespace

UserSearchCanvas::UserSearchCanvas(std::shared_ptr<IUserData> ownUser) : ownUser_(std::move(ownUser)) {
    setPercentWidth(100);
    setPercentHeight(100);
    addState(platform::State{Text(PAGE_PENDING), Text(), {}});
    nicknameLabel_ = label(texts::friends::searchNickname());
    genderLabel_ = label(texts::friends::searchGender());
    ageLabel_ = label(texts::friends::searchAgeFrom());
    ageToLabel_ = label(texts::friends::searchAgeTo());
    cityLabel_ = label(texts::friends::searchCity());
    nickname_ = std::make_shared<platform::TextInput>();
    nickname_->setName(Text("nicknameSearchInput"));
    searchButton_ = button("searchButton", texts::friends::searchButtonLabel());
    advancedButton_ = button("advancedSearchButton", texts::friends::advancedSearch());
    gender_ = std::make_shared<platform::ComboBox>();
    gender_->setName(Text("genderCombo"));
    gender_->setEditable(false);
    // The order is a contract: doSearch() reads index 0 as no choice, 1 as male and 2 as female,
    // and doFirstSearch() selects by the same numbers. A new order has to be carried into both.
    gender_->setDataProvider(std::make_shared<ArrayCollection>(ValueList{Value(texts::friends::search_sexNoSelection()),
                                                                         Value(texts::friends::search_sexMale()),
                                                                         Value(texts::friends::search_sexFemale())}));
    gender_->setSelectedIndex(0);
    minAge_ = std::make_shared<platform::ComboBox>();
    minAge_->setName(Text("minAgeInput"));
    minAge_->setEditable(false);
    maxAge_ = std::make_shared<platform::ComboBox>();
    maxAge_->setName(Text("maxAgeInput"));
    maxAge_->setEditable(false);
    city_ = std::make_shared<platform::TextInput>();
    city_->setName(Text("citySearchTextInput"));
    withPicture_ = std::make_shared<CheckBox>();
    withPicture_->setName(Text("withPictureOnlyCheckbox"));
    withPicture_->setLabel(texts::friends::showOnlyUserWithPicture);
    searchButton2_ = button("searchButton2", texts::friends::searchButtonLabel());
    basicButton_ = button("basicSearchButton", texts::friends::basicSearch());
    nothingFound_ = label(texts::friends::search_nothingFound());
    nothingFound_->setName(Text("nothingFoundText"));
    nothingFound_->setVisible(false);
    preloader_ = std::make_shared<platform::Label>();
    preloader_->setVisible(false);
    friendsList_ = std::make_shared<PageableDataList>();
    friendsList_->setName(Text("friendsList"));
    friendsList_->setItemRenderer([] { return std::make_shared<FriendsItem>(); });
    // The entries act on their own clicks; the list only reports them.
    friendsList_->selectable = false;
    friendsList_->displayListHighlightIndicator = false;
    friendsList_->displayListCaretIndicator = false;
    pager_ = std::make_shared<PageableDataPager>();
    pager_->setPagerPages(3);
    pager_->setHasFirstAndLastPageLink(false);
    pager_->setHasNumbersToPage(true);
    // Starts with the basic form. This touches nearly every control, so it has to come after they
    // are made.
    setIsInsideAdvancedSearch(false);
    buildAges();

    // Listeners on its own controls, ended with it.
    controls_.push_back(
        nickname_->addEventListener(Text(platform::TextInput::ENTER), [this](platform::Event&) { doSearch(); }));
    controls_.push_back(
        city_->addEventListener(Text(platform::TextInput::ENTER), [this](platform::Event&) { doSearch(); }));
    controls_.push_back(
        searchButton_->addEventListener(Text(platform::MouseEvent::CLICK), [this](platform::Event&) { doSearch(); }));
    controls_.push_back(
        searchButton2_->addEventListener(Text(platform::MouseEvent::CLICK), [this](platform::Event&) { doSearch(); }));
    controls_.push_back(advancedButton_->addEventListener(
        Text(platform::MouseEvent::CLICK), [this](platform::Event&) { setIsInsideAdvancedSearch(true); }));
    controls_.push_back(basicButton_->addEventListener(Text(platform::MouseEvent::CLICK),
                                                       [this](platform::Event&) { setIsInsideAdvancedSearch(false); }));
    // Going back to a field takes away the "nothing found" note of the last search.
    for (const auto& field :
         std::initializer_list<std::shared_ptr<platform::UIComponent>>{nickname_, gender_, minAge_, maxAge_, city_})
        controls_.push_back(field->addEventListener(Text(platform::MouseEvent::CLICK),
                                                    [this](platform::Event&) { clearNothingFound(); }));
    controls_.push_back(friendsList_->addEventListener(Text(ListItemClickEvent::ITEM_CLICK),
                                                       [this](platform::Event&) { rowClicked(); }));
    // The window calls handleAddedToStage() as well; the check in doFirstSearch() keeps the second
    // call from searching again once the provider reports a search.
    controls_.push_back(addEventListener(Text("addedToStage"), [this](platform::Event&) { handleAddedToStage(); }));
}

UserSearchCanvas::~UserSearchCanvas() = default;

void UserSearchCanvas::createChildren() {
    platform::Canvas::createChildren();
    // Attached once: the nickname field stands for all parts, which are added together.
    if (nickname_->parent()) return;
    for (const auto& child : std::initializer_list<platform::DisplayObjectPtr>{
             nicknameLabel_, nickname_, searchButton_, advancedButton_, genderLabel_, gender_, ageLabel_, minAge_,
             ageToLabel_, maxAge_, cityLabel_, city_, withPicture_, searchButton2_, basicButton_, nothingFound_,
             preloader_, friendsList_, pager_})
        addChild(child);
}

// Fills both age choosers from the own user's age and rights as they are at this moment. Without a
// user or profile the age stays 0, which counts as not adult, so the list begins at YOUNGEST_AGE.
void UserSearchCanvas::buildAges() {
    int32_t age = 0;
    bool kick = false;
    if (auto user = ownUser_) {
        if (auto profile = user->profile()) age = static_cast<int32_t>(profile->age());
        kick = user->hasPrivilege(Text("KICK"));
    }
    // Adults without the right to kick meet adults only in the filter.
    const int32_t lowest = age >= ADULT_AGE && !kick ? ADULT_AGE : YOUNGEST_AGE;
    // minAndMaxAge_ and the choosers' entries are filled side by side, so position i in a chooser
    // is the age minAndMaxAge_[i]. selectAge() and selectedAge() rely on that.
    minAndMaxAge_.clear();
    ValueList ages;
    for (int32_t a = lowest; a <= MAX_AGE; ++a) {
        minAndMaxAge_.push_back(a);
        ages.push_back(Value(a));
    }
    minAge_->setDataProvider(std::make_shared<ArrayCollection>(ages));
    maxAge_->setDataProvider(std::make_shared<ArrayCollection>(ages));
}

// The nickname row belongs to both layouts and stays visible. Values in the advanced fields are
// kept while hidden, but doSearch() doesn't read them in the basic layout. The list below starts
// higher or lower afterwards, hence the new layout.
void UserSearchCanvas::setIsInsideAdvancedSearch(bool v) {
    isInsideAdvancedSearch_ = v;
    searchButton_->setVisible(!v);
    advancedButton_->setVisible(!v);
    for (const auto& child : std::initializer_list<std::shared_ptr<platform::UIComponent>>{
             genderLabel_, gender_, ageLabel_, minAge_, ageToLabel_, maxAge_, cityLabel_, city_, withPicture_,
             searchButton2_, basicButton_})
        child->setVisible(v);
    invalidateDisplayList();
}

void UserSearchCanvas::setUserSearchResultData(std::shared_ptr<PageableSearchDataProvider> provider) {
    // The former provider's listeners are dropped before the switch, so a late answer of it can't
    // change the state shown for the new one.
    providerListeners_.clear();
    provider_ = std::move(provider);
    pager_->setPageableData(provider_);
    friendsList_->setPageableData(provider_);
    if (!provider_) {
        setCurrentState(Text(""));
        return;
    }
    // The provider is shared and may outlive this view, so its listeners hold the view weakly,
    // unlike those on the view's own controls.
    const auto weak = platform::weakOf(this);
    providerListeners_.push_back(provider_->addEventListener(
        Text(AbstractPageableData::PAGE_PENDING_CHANGED), platform::weakly(weak, &UserSearchCanvas::pendingChanged)));
    providerListeners_.push_back(
        provider_->addEventListener(Text(PageableSearchDataProvider::DISPLAY_NOTHING_FOUND_CHANGED),
                                    platform::weakly(weak, &UserSearchCanvas::nothingFoundChanged)));
    // The events only tell of later changes, so the provider's present state is read once here.
    nothingFoundChanged();
    // If a page is already on its way, no first search is started on top of it; the view just
    // shows the pending state.
    if (provider_->pagePending()) {
        setCurrentState(Text(PAGE_PENDING));
    } else {
        setCurrentState(Text(""));
        doFirstSearch();
    }
}

void UserSearchCanvas::handleAddedToStage() {
    doFirstSearch();
}

// Presets the form and searches once per provider: after hasSearched() turns true, showing the
// view again keeps the user's own entries and results.
void UserSearchCanvas::doFirstSearch() {
    // Only a view on the screen searches: the window's pages are made before it is first shown.
    if (!provider_ || provider_->hasSearched() || !stage()) return;
    // The presets below are read by doSearch() in the advanced layout only, so it has to be
    // switched on first.
    setIsInsideAdvancedSearch(true);
    int32_t age = 0;
    Text sex;
    if (auto user = ownUser_)
        if (auto profile = user->profile()) {
            age = static_cast<int32_t>(profile->age());
            if (profile->sex()) sex = profile->sex()->val();
        }
    // Preselects the other sex: a "MALE" user gets index 2, which doSearch() sends as "FEMALE",
    // and the reverse. An unknown or missing sex gives 0, no choice.
    gender_->setSelectedIndex(sex == "MALE" ? 2 : sex == "FEMALE" ? 1 : 0);
    const int32_t first = minAndMaxAge_.empty() ? YOUNGEST_AGE : minAndMaxAge_.front();
    const int32_t last = minAndMaxAge_.empty() ? MAX_AGE : minAndMaxAge_.back();
    // The range is five years either way, kept on the user's side of ADULT_AGE. An adult of 40
    // gets 35 to 45, where the lower end is raised to ADULT_AGE and the upper end cut to the last
    // age offered if need be. For a minor of 15 the upper end is min(17, 20) = 17 and the lower
    // one 10, or the first age offered if that is higher.
    const int32_t minAge = age < ADULT_AGE ? std::max(age - 5, first) : std::max(age - 5, ADULT_AGE);
    const int32_t maxAge = age < ADULT_AGE ? std::min(17, age + 5) : std::min(age + 5, last);
    selectAge(*minAge_, minAge);
    selectAge(*maxAge_, maxAge);
    withPicture_->setSelected(true);
    doSearch(true);
}

// An age that isn't offered clears the choice with -1, which selectedAge() then reads as 0.
void UserSearchCanvas::selectAge(platform::ComboBox& chooser, int32_t age) {
    const auto at = std::find(minAndMaxAge_.begin(), minAndMaxAge_.end(), age);
    chooser.setSelectedIndex(at == minAndMaxAge_.end() ? -1 : static_cast<int>(at - minAndMaxAge_.begin()));
}

// The way back from selectAge(). No choice, or an index beyond the ages, gives 0, the same minimum
// the basic search sends.
int32_t UserSearchCanvas::selectedAge(const platform::ComboBox& chooser) const {
    const int index = chooser.selectedIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= minAndMaxAge_.size()) return 0;
    return minAndMaxAge_[static_cast<std::size_t>(index)];
}

// Works from the controls as they stand, so callers set them beforehand. While input is disabled
// or without a provider it does nothing.
void UserSearchCanvas::doSearch(bool first) {
    if (!inputEnabled || !provider_) return;
    // A new request each time, so no value of an earlier search is carried over.
    auto request = std::make_shared<ProfileSearchRequest>();
    if (isInsideAdvancedSearch_) {
        if (hasText(city_->text())) request->setCity(city_->text());
        request->setWithPicOnly(withPicture_->selected());
        request->setMinAge(selectedAge(*minAge_));
        request->setMaxAge(selectedAge(*maxAge_));
        switch (gender_->selectedIndex()) {
            case 0:
                request->setSex(std::make_shared<Sex>(Text("UNKNOWN")));
                break;
            case 1:
                request->setSex(std::make_shared<Sex>(Text("MALE")));
                break;
            case 2:
                request->setSex(std::make_shared<Sex>(Text("FEMALE")));
                break;
            // Any other index, such as -1 for no selection, raises GENDER_UNKNOWN; the search
            // still goes out, with no sex set in the request.
            default:
                dispatchEvent(std::make_shared<platform::Event>(Text(GENDER_UNKNOWN), true));
        }
    } else {
        // The basic search sets a wide age range and leaves city, sex and picture out of the
        // request.
        request->setMinAge(0);
        request->setMaxAge(QUICK_MAX_AGE);
    }
    if (hasText(nickname_->text())) request->setNickname(nickname_->text());
    provider_->searchUser(request);
    // The automatic search is not something the user did, so it doesn't count towards the search
    // task.
    if (first) return;
    // The task manager may answer now or once its context is up; only a failure now reaches the caller.
    reportUserTask(UserTaskTrigger::TRIGGER_SEARCH_USER, "UserSearchCanvas");
}

// The flag belongs to the provider; the label is not touched here but follows it in
// nothingFoundChanged().
void UserSearchCanvas::clearNothingFound() {
    if (provider_) provider_->setDisplayNothingFound(false);
}

// Reads the provider instead of the event, so state and preloader show what is true now, and no
// provider counts as not pending.
void UserSearchCanvas::pendingChanged() {
    setCurrentState(Text(provider_ && provider_->pagePending() ? PAGE_PENDING : ""));
    preloader_->setVisible(provider_ && provider_->pagePending());
}

void UserSearchCanvas::nothingFoundChanged() {
    nothingFound_->setVisible(provider_ && provider_->displayNothingFound());
}

// The event says only that a profile was opened; it carries no row or user.
void UserSearchCanvas::rowClicked() {
    dispatchEvent(std::make_shared<platform::Event>(Text(PROFILE_OPENED), true));
}

void UserSearchCanvas::updateDisplayList(double w, double h) {
    platform::Canvas::updateDisplayList(w, h);
    // The fields begin at one left edge: the widest of the labels.
    double labels = 0;
    for (const auto& l : {nicknameLabel_, genderLabel_, ageLabel_, cityLabel_})
        labels = std::max(labels, l->measuredWidth());
    const double fieldX = GAP + labels + GAP;
    // The fields take the rest of the width, but at least 40. With w = 213 and labels 60 wide,
    // fieldX is 68 and fieldW 213 - 68 - 4 = 141.
    const double fieldW = std::max(40.0, w - fieldX - GAP);
    double y = GAP;
    auto place = [&](const std::shared_ptr<platform::UIComponent>& c, double x, double width) {
        c->setActualSize(width, ROW - 4);
        c->move(x, y);
    };
    place(nicknameLabel_, GAP, labels);
    place(nickname_, fieldX, fieldW);
    y += ROW;
    if (!isInsideAdvancedSearch_) {
        // Two halves with the gap taken from the left one: for fieldW = 141 the buttons are 66.5
        // and 70.5 wide, 4 apart.
        place(searchButton_, fieldX, fieldW / 2 - GAP);
        place(advancedButton_, fieldX + fieldW / 2, fieldW / 2);
        y += ROW;
    } else {
        place(genderLabel_, GAP, labels);
        place(gender_, fieldX, fieldW);
        y += ROW;
        // Both choosers share what the word between them and its two gaps leave over. With fieldW
        // = 141 and a word 12 wide, each gets (141 - 12 - 8) / 2 = 60.5. The right one is set from
        // the right edge, so it lines up with the fields above.
        const double ageW = (fieldW - ageToLabel_->measuredWidth() - GAP * 2) / 2;
        place(ageLabel_, GAP, labels);
        place(minAge_, fieldX, ageW);
        place(ageToLabel_, fieldX + ageW + GAP, ageToLabel_->measuredWidth());
        place(maxAge_, fieldX + fieldW - ageW, ageW);
        y += ROW;
        place(cityLabel_, GAP, labels);
        place(city_, fieldX, fieldW);
        y += ROW;
        place(withPicture_, GAP, w - GAP * 2);
        y += ROW;
        place(searchButton2_, fieldX, fieldW / 2 - GAP);
        place(basicButton_, fieldX + fieldW / 2, fieldW / 2);
        y += ROW;
    }
    // The note and the preloader share one row. It is reserved even while both are hidden, so the
    // list doesn't jump when one appears.
    place(nothingFound_, GAP, w - GAP * 2);
    place(preloader_, GAP, w - GAP * 2);
    y += ROW;
    const double pagerH = ROW;
    // The list gets what lies between the form and the pager, and 0 if nothing is left. At h = 300
    // it starts at 82 in the basic layout and is 192 high; in the advanced one it starts at 186
    // and is 88 high.
    friendsList_->setActualSize(w, std::max(0.0, h - y - pagerH));
    friendsList_->move(0, y);
    pager_->setActualSize(w, pagerH);
    // The pager sticks to the bottom edge, whichever layout the form has.
    pager_->move(0, h - pagerH);
}

}  // namespace kalvo
