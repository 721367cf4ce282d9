/*
 * Draws the chosen tab of a tournament as rows and turns clicks into calls on that tournament. A
 * change of tab or tournament, and the update events of matches and high score, all end in
 * rebuild, which throws the rows away and makes them again from the model. Rows therefore hold no
 * state worth saving, and the lists of rows, tip buttons and row subscriptions must be cleared and
 * filled together. A tip goes from the button to placeBet and becomes visible through the next
 * rebuild.
 */
#include "module/sportBets/SportBetsWindow.h"

#include <string>
#include <utility>

#include "core/utils/TimeUtils.h"
#include "domain/Shared.gen.h"
#include "domain/profile/HighscoreEntryImpl.h"
#include "module/sportBets/Match.h"
#include "module/sportBets/SportBetEvent.h"
#include "module/sportBets/SportBets.texts.h"
#include "module/sportBets/Tournament.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "platform/value/Date.h"
#include "uikit/view/controls/BaseProfileRenderer.h"
#include "uikit/view/controls/LocaleText.h"
#include "uikit/view/controls/ToggleButtonBarRemindingSelection.h"

namespace kalvo {

namespace {

// The bundle names teams and kinds of match by number; none where it has no text.
Text numberedText(std::string_view prefix, int32_t number) {
    return findText(texts::sportBets::BUNDLE, std::string(prefix) + std::to_string(number));
}

std::shared_ptr<platform::Label> label(const Text& text) {
    auto l = std::make_shared<platform::Label>();
    l->setSelectable(false);
    l->setText(text);
    return l;
}

}  // namespace

// The tab bar, the row box and the score label exist from construction on, so setTournament and
// showTab can work on them before createChildren has put them into the window.
SportBetsWindow::SportBetsWindow()
    : tabBar_(std::make_shared<ToggleButtonBarRemindingSelection>()),
      rows_(std::make_shared<platform::VBox>()),
      score_(std::make_shared<platform::Label>()) {
    setAutomationName(Text("SportBetsWindow"));
    setTitle(texts::sportBets::title);
    setWidth(WIDTH);
    setHeight(HEIGHT);
    setShowCloseButton(true);
    setShowMinimizeButton(true);
    setResizable(false);
    tabBar_->setName(Text("tabBar"));
    auto tabs = std::make_shared<ArrayCollection>();
    // The order must match the Tab enum: the click handler casts the selected index straight to a
    // Tab, so index 2 has to be the high score.
    for (const Text& tab :
         {texts::sportBets::Tab_Upcoming(), texts::sportBets::Tab_Past(), texts::sportBets::Tab_Highscore()})
        tabs->addItem(Value(tab));
    tabBar_->setDataProvider(tabs);
    rows_->setName(Text("rows"));
    rows_->setPercentWidth(100);
    score_->setName(Text("actualScore"));
    const auto weak = platform::weakOf(this);
    listening_.push_back(tabBar_->addEventListener(
        Text(platform::ToggleButtonBar::ITEM_CLICK),
        weakly(weak, [](SportBetsWindow* self) { self->showTab(static_cast<Tab>(self->tabBar_->selectedIndex())); })));
}

SportBetsWindow::~SportBetsWindow() = default;

Text SportBetsWindow::teamText(int32_t teamId) {
    return numberedText("team_", teamId);
}

Text SportBetsWindow::matchText(int32_t type) {
    return numberedText("match_", type);
}

double SportBetsWindow::now() const {
    return TimeUtils::currentTime()->time();
}

void SportBetsWindow::createChildren() {
    KalvoWindow::createChildren();
    if (tabBar_->parent()) return;
    addChild(tabBar_);
    addChild(score_);
    addChild(rows_);
    rebuild();
}

void SportBetsWindow::setTournament(std::shared_ptr<Tournament> tournament) {
    // The same object again needs no work, since its changes arrive as events. A reload does get
    // through, because the proxy makes a new Tournament for each load.
    if (tournament == tournament_) return;
    tournamentListening_.clear();
    tournament_ = std::move(tournament);
    if (tournament_) {
        const auto weak = platform::weakOf(this);
        auto again = weakly(weak, &SportBetsWindow::rebuild);
        tournamentListening_.push_back(tournament_->addEventListener(Text(SportBetEvent::HIGHSCORE_UPDATED), again));
        for (const auto& match : tournament_->matches())
            tournamentListening_.push_back(match->addEventListener(Text(SportBetEvent::MATCH_UPDATED), again));
    }
    rebuild();
}

void SportBetsWindow::showTab(Tab tab) {
    tab_ = tab;
    if (tabBar_->selectedIndex() != tab) tabBar_->setSelectedIndex(tab);
    rebuild();
    // The high score moves while matches are played: it is fetched again each time it is shown.
    if (tab == HIGHSCORE && tournament_) tournament_->invalidateHighscore();
}

// Button handles and subscriptions go together with their rows, so tipButtons cannot return a
// button of a removed row. Without a tournament the tab stays empty. Nothing is requested from
// here: HIGHSCORE_UPDATED itself leads to this method, and asking for the high score again would
// start an endless round, which is why showTab does the asking.
void SportBetsWindow::rebuild() {
    rowListening_.clear();
    tipButtons_.clear();
    for (const auto& row : shownRows_) rows_->removeChild(row);
    shownRows_.clear();
    // Blanked on each pass, as addHighscore alone fills it; otherwise the score would stay visible
    // on the other tabs.
    score_->setText(Text(""));
    if (!tournament_) return;
    const double at = now();
    if (tab_ == HIGHSCORE) {
        addHighscore();
        return;
    }
    for (const auto& match : tournament_->matches()) {
        // The two tabs use one test and its opposite, so at a given time a match belongs to
        // exactly one of them.
        if (tab_ == UPCOMING && match->isUpcoming(at)) addUpcoming(match);
        if (tab_ == PAST && !match->isUpcoming(at)) addPast(match);
    }
}

void SportBetsWindow::addUpcoming(const std::shared_ptr<Match>& match) {
    auto row = std::make_shared<platform::HBox>();
    row->setName(Text("match_" + std::to_string(match->id)));
    const auto kickOff = std::make_shared<Date>(match->kickOff);
    row->addChild(label(Text(matchText(match->type).str() + " " + TimeUtils::getDateString(kickOff).str() + " " +
                             TimeUtils::getTimeString(kickOff, false).str())));
    // No bet gives -1, and the label at the end of the row tests for a negative value to show its
    // prompt.
    const int32_t tipped = match->bet ? match->bet->tip() : -1;
    // This order is the one tipButtons hands on. Where drawAllowed says no, the row has two
    // buttons instead of three.
    std::vector<int32_t> tips{match->homeTeam};
    if (Tournament::drawAllowed(match->type)) tips.push_back(Match::DRAW);
    tips.push_back(match->awayTeam);
    // The window owns the buttons and their subscriptions, so a strong reference to it in the
    // handler would form a cycle and keep it alive.
    const auto weak = platform::weakOf(this);
    const std::weak_ptr<Match> weakMatch = match;
    for (const int32_t tip : tips) {
        auto button = std::make_shared<platform::Button>();
        const Text team = tip == Match::DRAW ? Text("X") : teamText(tip);
        button->setLabel(team);
        // The tip's automation name: team codes repeat from match to match.
        button->setName(Text("tip_" + std::to_string(match->id) + "_" + std::to_string(tip)));
        button->setToggle(true);
        button->setSelected(tip == tipped);
        if (tip == Match::DRAW)
            button->setToolTip(tip == tipped ? texts::sportBets::drawFilledTooltip()
                                             : texts::sportBets::drawEmptyTooltip());
        else
            button->setToolTip(tip == tipped ? texts::sportBets::winFilledTooltip(Value(team))
                                             : texts::sportBets::winEmptyTooltip(Value(team)));
        rowListening_.push_back(button->addEventListener(
            Text(platform::MouseEvent::CLICK), weakly(
                                                   weak,
                                                   [tip](SportBetsWindow* self, const std::weak_ptr<Match>& shown) {
                                                       auto m = shown.lock();
                                                       if (!m || !self->tournament_) return;
                                                       // A click flips a toggle button by itself, whatever
                                                       // becomes of the tip. When placeBet returns false,
                                                       // the redraw sets the buttons back to what
                                                       // match->bet says. When it returns true, the redraw
                                                       // comes later, with MATCH_UPDATED once the server
                                                       // has accepted the tip, or with the new tournament
                                                       // loaded after a failure.
                                                       if (!self->tournament_->placeBet(m->id, tip, self->now()))
                                                           self->rebuild();
                                                   },
                                                   weakMatch)));
        row->addChild(button);
        tipButtons_.emplace_back(match->id, button);
    }
    row->addChild(label(tipped < 0 ? texts::sportBets::upcoming_bet() : Text("")));
    rows_->addChild(row);
    shownRows_.push_back(row);
}

void SportBetsWindow::addPast(const std::shared_ptr<Match>& match) {
    auto row = std::make_shared<platform::HBox>();
    row->setName(Text("match_" + std::to_string(match->id)));
    // A negative count means that there are no goals to show, and both must be set: 2 and -1 give
    // -:-, while 0 and 0 give 0:0.
    const bool started = match->homeGoals >= 0 && match->awayGoals >= 0;
    std::string line =
        matchText(match->type).str() + " " + teamText(match->homeTeam).str() + " " +
        (started ? std::to_string(match->homeGoals) + ":" + std::to_string(match->awayGoals) : std::string("-:-")) +
        " " + teamText(match->awayTeam).str();
    Text result;
    // The order of the tests matters. An unfinished match shows its kick-off time whether or not
    // it was tipped, and the bet is tested before the points, so a match without a tip is not
    // reported as a tip that earned 0. Negative points on a finished, tipped match reach the last
    // branch.
    if (!match->finished) {
        const auto kickOff = std::make_shared<Date>(match->kickOff);
        result = texts::sportBets::matchTime(Value(TimeUtils::getTimeString(kickOff, false)));
    } else if (!match->bet) {
        result = texts::sportBets::noBet();
    } else if (match->points == 0) {
        result = texts::sportBets::pastMatch_0();
    } else if (match->points == 1) {
        result = texts::sportBets::pastMatch_1();
    } else if (match->points > 1) {
        result = texts::sportBets::pastMatch_X(Value(match->points));
    } else {
        result = texts::sportBets::matchTimeOver();
    }
    row->addChild(label(Text(line)));
    row->addChild(label(result));
    // A running match is fetched again when its row is clicked.
    if (!match->finished) {
        const auto weak = platform::weakOf(this);
        const std::weak_ptr<Match> weakMatch = match;
        rowListening_.push_back(row->addEventListener(Text(platform::MouseEvent::CLICK),
                                                      weakly(
                                                          weak,
                                                          [](SportBetsWindow* self, const std::weak_ptr<Match>& shown) {
                                                              if (auto m = shown.lock(); m && self->tournament_)
                                                                  self->tournament_->requestUpdate(m);
                                                          },
                                                          weakMatch)));
    }
    rows_->addChild(row);
    shownRows_.push_back(row);
}

void SportBetsWindow::addHighscore() {
    // Rows follow the order of the list. The rank is printed, not sorted by, and two rows may show
    // the same one.
    for (const auto& item : tournament_->highscore->items()) {
        auto entry = item.as<HighscoreEntry>();
        if (!entry) continue;
        // The own mark is read from the implementation class, where the proxy's rankHighscore had
        // it set. An entry of another class still gets its row but cannot fill the score label.
        auto own = std::dynamic_pointer_cast<HighscoreEntryImpl>(entry);
        if (own && own->isOwn()) score_->setText(texts::sportBets::actualScore(Value(entry->score())));
        auto row = std::make_shared<platform::HBox>();
        row->setName(Text("rank_" + std::to_string(entry->profileId())));
        row->addChild(label(Text(std::to_string(entry->rank()) + ".")));
        auto profile = std::make_shared<BaseProfileRenderer>();
        profile->enableOpenProfile = true;
        profile->setData(Value(entry->profileId()));
        row->addChild(profile);
        row->addChild(label(texts::sportBets::score(Value(entry->score()))));
        rows_->addChild(row);
        shownRows_.push_back(row);
    }
}

std::vector<std::string> SportBetsWindow::rowTexts() const {
    std::vector<std::string> out;
    for (const auto& row : shownRows_) {
        std::string line;
        auto box = std::dynamic_pointer_cast<platform::HBox>(row);
        for (int i = 0; box && i < box->numChildren(); ++i) {
            const auto child = box->getChildAt(i);
            std::string part;
            if (auto l = std::dynamic_pointer_cast<platform::Label>(child)) part = l->text().str();
            // Square brackets mark the selected button and round ones the others: labels A, X and
            // B with X tipped read (A) [X] (B). Empty parts are skipped, so they leave no double
            // space.
            if (auto b = std::dynamic_pointer_cast<platform::Button>(child))
                part = (b->selected() ? "[" : "(") + b->label().str() + (b->selected() ? "]" : ")");
            if (part.empty()) continue;
            if (!line.empty()) line += " ";
            line += part;
        }
        out.push_back(line);
    }
    return out;
}

std::vector<std::shared_ptr<platform::Button>> SportBetsWindow::tipButtons(int32_t matchId) const {
    std::vector<std::shared_ptr<platform::Button>> out;
    for (const auto& [id, button] : tipButtons_)
        if (id == matchId) out.push_back(button);
    return out;
}

// The tab bar and the score share the top line, and the rows get what is left. With w 560, a bar
// 30 high and a score 100 wide, the score sits at x 450, and the rows start at x 10, y 38 and are
// 540 wide.
void SportBetsWindow::updateDisplayList(double w, double h) {
    KalvoWindow::updateDisplayList(w, h);
    const double barHeight = tabBar_->getExplicitOrMeasuredHeight();
    tabBar_->setActualSize(tabBar_->getExplicitOrMeasuredWidth(), barHeight);
    tabBar_->move(10, 0);
    const double scoreWidth = score_->getExplicitOrMeasuredWidth();
    score_->setActualSize(scoreWidth, score_->getExplicitOrMeasuredHeight());
    // A score too wide for the line stops at x 10 instead of leaving the window on the left; the
    // limits of 0 below keep the row box from a negative size.
    score_->move(std::max(10.0, w - 10 - scoreWidth), 0);
    rows_->setActualSize(std::max(0.0, w - 20), std::max(0.0, h - barHeight - 8));
    rows_->move(10, barHeight + 8);
}

}  // namespace kalvo
