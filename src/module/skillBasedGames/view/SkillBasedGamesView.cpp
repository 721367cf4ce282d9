/*
 * Builds the entry window of a skill game: a coloured header, the player's score, daily and weekly
 * score strips, the start row and two rows for testing. Setters store what they are given and
 * refresh the parts that depend on it, with showScores() choosing the strip's data from the
 * selected tab. User actions leave through raise() as SkillBasedGameEvents and are not carried out
 * here. createChildren() attaches the parts and connects their listeners once the window is owned,
 * and updateDisplayList() stacks them from top to bottom.
 */
#include "module/skillBasedGames/view/SkillBasedGamesView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "callproxy/interfaces/core/Core.gen.h"
#include "core/features/FeatureHost.h"
#include "domain/Shared.gen.h"
#include "module/skillBasedGames/SkillBasedGames.texts.h"
#include "module/skillBasedGames/events/SkillBasedGameEvent.h"
#include "module/skillBasedGames/view/IUserScoreHost.h"
#include "module/skillBasedGames/view/UserScoreItemRenderer.h"
#include "module/skillBasedGames/view/UserScoreList.h"
#include "platform/display/Graphics.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Shape.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Alert.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextInput.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "uikit/view/controls/AmountText.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/CheckBox.h"
#include "uikit/view/controls/ToggleButtonBarRemindingSelection.h"

namespace kalvo {

namespace {

constexpr double PAD = 10;
constexpr double GAP = 6;

std::shared_ptr<platform::Label> label(const char* name, const Text& text = Text("")) {
    auto l = std::make_shared<platform::Label>();
    l->setName(Text(name));
    l->setSelectable(false);
    l->setText(text);
    return l;
}

// The entry text wraps within its row: cut to one line, the user would never read how many
// points the wheel needs.
std::shared_ptr<platform::Label> wrapping(const char* name) {
    // TextControl takes the place of the Label that label() makes, and the entry row's height
    // later follows from its wrapped text.
    auto l = std::make_shared<platform::TextControl>();
    l->setName(Text(name));
    l->setSelectable(false);
    return l;
}

std::shared_ptr<platform::Button> button(const char* name, const Text& text) {
    auto b = std::make_shared<uikit::Button>();
    b->setName(Text(name));
    b->setLabel(text);
    return b;
}

// A colour per game id, so two games' headers differ at a glance.
uint32_t headerColor(const Text& gameId) {
    uint32_t hash = 2166136261u;
    // An FNV-1a hash over the id's bytes. The cast to uint8_t keeps characters above 127 from
    // being sign-extended, and the unsigned product wraps without harm, so equal ids give equal
    // colours.
    for (const char c : gameId.view()) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    // The mask leaves each channel 0 to 63, added to a base of 0x20, 0x40 and 0x60. The highest
    // sum, 0x60 + 0x3F = 0x9F, stays within its byte, so no channel carries into the next and the
    // header stays fairly dark under its title.
    return 0x204060u + (hash & 0x3F3F3Fu);
}

}  // namespace

// The parts are made and styled here, but they are attached and listened to only in
// createChildren(), since no weak pointer to the window exists yet. The score list, the invite
// tile and mayDebug() read host_, not the parameter, which has been moved from by then; host_ must
// therefore stay declared before the members built from it.
SkillBasedGamesView::SkillBasedGamesView(std::weak_ptr<IUserScoreHost> host)
    : host_(std::move(host)),
      header_(std::make_shared<platform::Shape>()),
      headerTitle_(label("headerTitle")),
      myScoreText_(label("myScoreText")),
      myScorePoints_(label("myScorePoints")),
      tabBar_(std::make_shared<ToggleButtonBarRemindingSelection>()),
      filler_(button("filler", Text(""))),
      scoreList_(std::make_shared<UserScoreList>(host_)),
      inviteTile_(std::make_shared<UserScoreItemRenderer>(host_)),
      entryPicture_(std::make_shared<platform::Shape>()),
      entryText_(wrapping("entryText")),
      startButton_(button("startButton", Text(""))),
      noGameEntry_(label("noGameEntry")),
      developerRow_(std::make_shared<platform::HBox>()),
      mockButton_(button("mockHighscore", texts::skillBasedGames::devMockHighscore())),
      scoreField_(std::make_shared<platform::TextInput>()),
      successBox_(std::make_shared<CheckBox>()),
      fakeSolveButton_(button("fakeSolve", texts::skillBasedGames::devFakeSolve())),
      fakeBox_(std::make_shared<platform::HBox>()),
      pointsField_(std::make_shared<platform::TextInput>()),
      setPointsButton_(button("setPointsRequired", texts::skillBasedGames::devSetPointsRequired())),
      toWheelButton_(button("toWheel", texts::skillBasedGames::devToWheel())),
      loading_(std::make_shared<platform::Shape>()) {
    setAutomationName(Text("SkillBasedGamesView"));
    setWidth(WIDTH);
    setHeight(HEIGHT);
    setShowCloseButton(true);
    setShowMinimizeButton(false);
    setResizable(false);
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    setIsSticky(true);
    setIsModalOnPopupFocus(true);
    setLayout(platform::PanelLayout::Absolute);
    isAir_ = features::on(features::isAir);
    addState({Text(LOADING_STATE), Text(), {}});

    myScoreText_->setText(texts::skillBasedGames::gameEntryHighscoreMyScore);
    myScoreText_->setStyleName(Text("whiteFont14"));
    myScorePoints_->setStyleName(Text("yellowFont24Bold"));
    tabBar_->setName(Text("tabBar"));
    auto tabs = std::make_shared<ArrayCollection>();
    // The order matters: showScores() takes index 1 for the weekly list, so the daily tab has to
    // come first.
    for (const auto& [name, label] : {std::pair{DAILY, texts::skillBasedGames::gameEntryHighscoreTitleDay()},
                                      std::pair{WEEKLY, texts::skillBasedGames::gameEntryHighscoreTitleWeek()}}) {
        auto item = makeObject();
        item->set(Text("name"), Value(Text(name)));
        item->set(Text("label"), Value(label));
        tabs->addItem(Value(item));
    }
    tabBar_->setDataProvider(tabs);
    // The filler only covers the rest of the tab row and has no listener, so it is disabled.
    filler_->setEnabled(false);
    scoreList_->setName(Text("scoreList"));
    inviteTile_->setName(Text("inviteTile"));
    // The invite tile stands outside the strip and gets no row from its data, so it is given a
    // blank UserScore here.
    inviteTile_->setData(Value(std::make_shared<UserScore>()));
    entryText_->setStyleName(Text("whiteFont14"));
    startButton_->setLabel(texts::skillBasedGames::gameEntryStart);
    noGameEntry_->setHtmlText(texts::skillBasedGames::noGameEntry());
    // The start button and the notice share one place in the entry row; isAir_ decides which of
    // them is visible, and the layout relies on exactly one being so.
    startButton_->setVisible(!isAir_);
    noGameEntry_->setVisible(isAir_);
    scoreField_->setName(Text("scoreField"));
    scoreField_->setWidth(50);
    successBox_->setName(Text("successBox"));
    successBox_->setSelected(true);
    pointsField_->setName(Text("pointsField"));
    pointsField_->setWidth(60);
    developerRow_->setName(Text("developerRow"));
    // Decided once, while the window is made. The points row is different: startClicked() asks
    // mayDebug() again each time.
    developerRow_->setVisible(mayDebug());
    fakeBox_->setName(Text("fakeBox"));
    fakeBox_->setVisible(false);
    loading_->setName(Text("loadingIndicator"));
    loading_->setVisible(false);
}

SkillBasedGamesView::~SkillBasedGamesView() = default;

// Either privilege is enough. Without a host or a signed-in user the answer is no.
bool SkillBasedGamesView::mayDebug() const {
    auto host = host_.lock();
    auto user = host ? host->ownUser() : nullptr;
    return user && (user->hasPrivilege(Text("SHOW_DEBUG_INFO")) || user->hasPrivilege(Text("ADMIN")));
}

// Drops the fraction toward zero, so "12.7" gives 12 and "-3.9" gives -3. Input that converts to
// NaN or infinity gives 0, so a mistyped field still yields a usable number.
int32_t SkillBasedGamesView::wholeNumber(const Text& text) {
    const double n = platform::toNumber(Value(text));
    return std::isfinite(n) ? platform::toInt32(Value(std::trunc(n))) : 0;
}

void SkillBasedGamesView::raise(const char* type, int32_t status, int32_t score) {
    dispatchEvent(std::make_shared<SkillBasedGameEvent>(Text(type), status, score));
}

void SkillBasedGamesView::setGameId(const Text& id) {
    gameId_ = id;
    headerTitle_->setText(id);
    drawHeader();
}

void SkillBasedGamesView::drawHeader() {
    auto& g = header_->graphics();
    g.clear();
    g.beginFill(headerColor(gameId_));
    g.drawRect(0, 0, WIDTH - 2 * PAD, HEADER_HEIGHT);
    g.endFill();
    // Light stripes across the header.
    g.beginFill(0xFFFFFF, 0.15);
    for (double x = 0; x < WIDTH - 2 * PAD; x += 40) g.drawRect(x, 0, 16, HEADER_HEIGHT);
    g.endFill();
}

// Also rewrites the entry text, so the number the user reads and the one toWheel() works with stay
// the same.
void SkillBasedGamesView::setPointsRequired(int32_t points) {
    pointsRequired_ = points;
    entryText_->setText(texts::skillBasedGames::gameEntryBody(Value(AmountText::amount("points", points))));
}

// Null is allowed and empties the strip and the own score.
void SkillBasedGamesView::setHighScore(std::shared_ptr<HighScore> score) {
    highScore_ = std::move(score);
    showScores();
}

// Switches the window's state and the indicator together. showScores() turns both off when there
// are scores to show; a null score leaves them as they are, so a load in progress stays visible.
void SkillBasedGamesView::setIsLoadingHighScore(bool loading) {
    isLoadingHighScore_ = loading;
    setCurrentState(loading ? Text(LOADING_STATE) : Text());
    loading_->setVisible(loading);
}

// The bar is moved first because showScores() reads the index back from it. On a click the bar
// already has the new index, and only the scores are refreshed.
void SkillBasedGamesView::selectTab(int index) {
    if (tabBar_->selectedIndex() != index) tabBar_->setSelectedIndex(index);
    showScores();
}

void SkillBasedGamesView::showScores() {
    if (!highScore_) {
        scoreList_->setDataProvider(nullptr);
        myScorePoints_->setText(Text(""));
        return;
    }
    // Any index other than 1, including that of a bar with nothing selected, falls back to the
    // daily list.
    scoreList_->setDataProvider(tabBar_->selectedIndex() == 1 ? highScore_->weeklyUserScores()
                                                              : highScore_->dailyUserScores());
    setIsLoadingHighScore(false);
    myScorePoints_->setText(platform::toDisplayText(Value(static_cast<double>(highScore_->myScore()))));
    // After the next layout pass, when the strip knows its size.
    const auto weak = platform::weakOf(this);
    callLater(weakly(weak, &SkillBasedGamesView::scrollToOwnUser));
}

void SkillBasedGamesView::scrollToOwnUser() {
    scoreList_->scrollToOwnUser();
}

void SkillBasedGamesView::startClicked(bool altKey, bool ctrlKey, bool shiftKey) {
    if (altKey && ctrlKey && shiftKey) {
        // The points row, for those who may test the wheel; never a start.
        if (mayDebug()) fakeBox_->setVisible(true);
        return;
    }
    raise(SkillBasedGameEvent::START_CLICK);
}

// The requirement is stored on the view before the event goes out, because the event is raised
// without the number and a listener has to read it from the view.
void SkillBasedGamesView::applyPoints() {
    setPointsRequired(wholeNumber(pointsField_->text()));
    fakeBox_->setVisible(false);
    raise(SkillBasedGameEvent::CHANGE_POINTS_REQUIRED);
}

// Raises a finish with status 1 and a score one above the requirement, so 500 required gives 501.
void SkillBasedGamesView::toWheel() {
    fakeBox_->setVisible(false);
    // Saturated, so a requirement at the top of the range still finishes as a success.
    const int32_t score = pointsRequired_ == INT32_MAX ? pointsRequired_ : pointsRequired_ + 1;
    raise(SkillBasedGameEvent::FINISH_CLICK, 1, score);
}

// The tester's finish: the check box gives status 1 or 0 and the field gives the score, with 0 for
// text that is not a number.
void SkillBasedGamesView::fakeSolve() {
    raise(SkillBasedGameEvent::FINISH_CLICK, successBox_->selected() ? 1 : 0, wholeNumber(scoreField_->text()));
}

void SkillBasedGamesView::mockHighscore() {
    raise(SkillBasedGameEvent::MOCK_HIGHSCORE);
}

void SkillBasedGamesView::listen() {
    // One set of listeners for the window's lifetime; a second would raise each event twice.
    if (!listening_.empty()) return;
    const auto weak = platform::weakOf(this);
    // Ties a part's event to an action on the window. The stored handler copies the action and
    // holds the window weakly, so it needs nothing from this call's frame and does not keep the
    // window alive through its own children.
    auto on = [&](const std::shared_ptr<platform::UIComponent>& target, const char* type, auto action) {
        listening_.push_back(target->addEventListener(
            Text(type), weakly(weak, [action](SkillBasedGamesView* self, platform::Event& e) { action(*self, e); })));
    };
    on(startButton_, platform::MouseEvent::CLICK, [](SkillBasedGamesView& self, platform::Event& e) {
        // A click event of another class counts as one without modifier keys, and so as a normal
        // start.
        auto* mouse = dynamic_cast<platform::MouseEvent*>(&e);
        self.startClicked(mouse && mouse->altKey, mouse && mouse->ctrlKey, mouse && mouse->shiftKey);
    });
    on(tabBar_, platform::ToggleButtonBar::ITEM_CLICK,
       [](SkillBasedGamesView& self, platform::Event&) { self.selectTab(self.tabBar_->selectedIndex()); });
    on(mockButton_, platform::MouseEvent::CLICK,
       [](SkillBasedGamesView& self, platform::Event&) { self.mockHighscore(); });
    on(fakeSolveButton_, platform::MouseEvent::CLICK,
       [](SkillBasedGamesView& self, platform::Event&) { self.fakeSolve(); });
    on(setPointsButton_, platform::MouseEvent::CLICK,
       [](SkillBasedGamesView& self, platform::Event&) { self.applyPoints(); });
    // Enter in the points field does the same as its button.
    on(pointsField_, platform::TextInput::ENTER,
       [](SkillBasedGamesView& self, platform::Event&) { self.applyPoints(); });
    on(toWheelButton_, platform::MouseEvent::CLICK,
       [](SkillBasedGamesView& self, platform::Event&) { self.toWheel(); });
    // Closing is turned into a cancel request: the close event ends here and CANCEL_CLICK goes out
    // in its place. As that is a different type, raising it does not bring this listener round
    // again.
    listening_.push_back(
        addEventListener(Text(platform::CloseEvent::CLOSE), [cancel = weakly(weak, [](SkillBasedGamesView* self) {
                                                                 self->raise(SkillBasedGameEvent::CANCEL_CLICK);
                                                             })](platform::Event& e) mutable {
            e.stopPropagation();
            // The event stops here even when the owner is gone.
            cancel();
        }));
}

void SkillBasedGamesView::createChildren() {
    KalvoWindow::createChildren();
    listen();
    // The header's parent shows that the parts are already attached. A second run would also draw
    // the coin and the indicator over themselves, as their graphics are not cleared first.
    if (header_->parent()) return;
    drawHeader();
    // Later children are drawn over earlier ones, so the header's shape goes in before its title
    // and the loading indicator goes in last, above the strip.
    addChild(header_);
    headerTitle_->setStyleName(Text("whiteFont16Bold"));
    addChild(headerTitle_);
    addChild(myScoreText_);
    addChild(myScorePoints_);
    addChild(tabBar_);
    addChild(filler_);
    addChild(scoreList_);
    addChild(inviteTile_);
    auto& g = entryPicture_->graphics();
    g.beginFill(0xF2C200);
    g.drawCircle(16, 16, 16);
    g.endFill();
    g.beginFill(0xB8860B);
    g.drawCircle(16, 16, 6);
    g.endFill();
    addChild(entryPicture_);
    addChild(entryText_);
    addChild(startButton_);
    addChild(noGameEntry_);
    successBox_->setLabel(texts::skillBasedGames::devSuccess());
    for (const auto& part :
         std::vector<std::shared_ptr<platform::UIComponent>>{mockButton_, scoreField_, successBox_, fakeSolveButton_})
        developerRow_->addChild(part);
    addChild(developerRow_);
    for (const auto& part :
         std::vector<std::shared_ptr<platform::UIComponent>>{pointsField_, setPointsButton_, toWheelButton_})
        fakeBox_->addChild(part);
    addChild(fakeBox_);
    auto& l = loading_->graphics();
    // Eight dots, 45 degrees apart, on a circle of radius 9 around (12, 12). Their opacity climbs
    // from 0.3 to 0.86, which makes the ring look like a turning indicator.
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        l.beginFill(0xFFFFFF, 0.3 + 0.08 * i);
        l.drawCircle(12 + 9 * std::cos(a), 12 + 9 * std::sin(a), 2.5);
        l.endFill();
    }
    addChild(loading_);
    // Brings in scores that were set before the children existed.
    showScores();
}

// Places everything by hand, since the layout is absolute. y runs down the window: each block is
// set at y, then y grows by the block's height and GAP, so a new row has to be put in at its place
// in this order. Hidden rows keep their space too.
void SkillBasedGamesView::updateDisplayList(double w, double h) {
    KalvoWindow::updateDisplayList(w, h);
    const double inner = std::max(0.0, w - 2 * PAD);
    header_->setX(PAD);
    header_->setY(0);
    headerTitle_->setActualSize(inner - 2 * PAD, headerTitle_->getExplicitOrMeasuredHeight());
    headerTitle_->move(2 * PAD, 8);
    double y = HEADER_HEIGHT + GAP;
    myScoreText_->setActualSize(inner / 2, myScoreText_->getExplicitOrMeasuredHeight());
    myScoreText_->move(PAD, y);
    myScorePoints_->setActualSize(inner / 2, myScorePoints_->getExplicitOrMeasuredHeight());
    myScorePoints_->move(PAD + inner / 2, y);
    y += std::max(myScoreText_->getExplicitOrMeasuredHeight(), myScorePoints_->getExplicitOrMeasuredHeight()) + GAP;
    const double tabsWidth = tabBar_->getExplicitOrMeasuredWidth();
    const double tabsHeight = tabBar_->getExplicitOrMeasuredHeight();
    tabBar_->setActualSize(tabsWidth, tabsHeight);
    tabBar_->move(PAD, y);
    // Takes what the tabs leave of the row, or nothing when they are wider than it.
    filler_->setActualSize(std::max(0.0, inner - tabsWidth), tabsHeight);
    filler_->move(PAD + tabsWidth, y);
    y += tabsHeight + GAP;
    const double listWidth = scoreList_->getExplicitOrMeasuredWidth();
    scoreList_->setActualSize(listWidth, UserScoreItemRenderer::HEIGHT);
    scoreList_->move(PAD, y);
    inviteTile_->setActualSize(UserScoreItemRenderer::WIDTH, UserScoreItemRenderer::HEIGHT);
    // Aligned to the right edge, but pushed further right if the strip would otherwise run into
    // it.
    inviteTile_->move(std::max(PAD + listWidth + GAP, w - PAD - UserScoreItemRenderer::WIDTH), y);
    y += UserScoreItemRenderer::HEIGHT + GAP;
    entryPicture_->setX(PAD);
    entryPicture_->setY(y);
    const double startWidth = startButton_->getExplicitOrMeasuredWidth();
    const double startHeight = startButton_->getExplicitOrMeasuredHeight();
    // The text ends before whichever of the button and the notice holds the shared place.
    const double placeWidth = noGameEntry_->visible() ? 160.0 : startWidth;
    // The row grows to the wrapped text and the two-line notice, so neither is cut at its foot.
    const double textWidth = std::max(0.0, inner - 40 - placeWidth - GAP);
    // The width has to be set before the height is read below, because the wrapping decides the
    // height. For w = 500 it is 480 - 40 - 160 - 6 = 274 with the notice showing: the text runs
    // from 50 to 324 and the notice starts at 330. Setting it only on a change leaves the text
    // alone when the size stays the same.
    if (entryText_->explicitWidth() != textWidth) entryText_->setWidth(textWidth);
    const double textHeight = std::max(34.0, entryText_->getExplicitOrMeasuredHeight());
    const double noticeHeight = std::max(34.0, noGameEntry_->getExplicitOrMeasuredHeight());
    entryText_->setActualSize(textWidth, textHeight);
    entryText_->move(PAD + 40, y);
    startButton_->setActualSize(startWidth, startHeight);
    startButton_->move(w - PAD - startWidth, y);
    noGameEntry_->setActualSize(160, noticeHeight);
    noGameEntry_->move(w - PAD - 160, y);
    // The tallest of the three sets the row's height, including whichever of the button and the
    // notice is hidden.
    y += std::max({textHeight, noticeHeight, startHeight}) + GAP;
    developerRow_->setActualSize(inner, developerRow_->getExplicitOrMeasuredHeight());
    developerRow_->move(PAD, y);
    y += developerRow_->getExplicitOrMeasuredHeight() + GAP;
    fakeBox_->setActualSize(inner, fakeBox_->getExplicitOrMeasuredHeight());
    fakeBox_->move(PAD, y);
    // The 12 is the centre of the dots' circle, so the indicator is centred over the strip;
    // rounding keeps it on whole pixels.
    loading_->setX(std::round(PAD + listWidth / 2 - 12));
    loading_->setY(std::round(HEADER_HEIGHT + 60));
}

}  // namespace kalvo
