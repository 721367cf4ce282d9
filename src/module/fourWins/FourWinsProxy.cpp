/*
 * Holds the state of the game for its views: the cells, the turn, the opponent's name and the
 * column pointed at. Pointing runs from setTempSelectedRow() to addPhantomStone(), which marks the
 * lowest empty cell and records it as the drop target. The setters raise a property change only
 * when a value differs, while a cell's content changes through its own FieldStatus. Until
 * initialize() has run, at() finds no cell and pointing or adding a stone has no effect.
 */
#include "module/fourWins/FourWinsProxy.h"

#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "platform/events/PropertyChangeEvent.h"

namespace kalvo::fourWins {

// The dispatcher exists from the start, so listeners can be added before initialize().
FourWinsProxy::FourWinsProxy() : events_(std::make_shared<platform::EventDispatcher>()) {}

FourWinsProxy::~FourWinsProxy() = default;

void FourWinsProxy::initialize() {
    stones_.assign(ROWS, {});
    // Each cell needs an object of its own; a shared one would change the whole row at once.
    for (auto& row : stones_)
        for (int32_t c = 0; c < COLUMNS; ++c) row.push_back(std::make_shared<FieldStatus>());
}

void FourWinsProxy::dispose() {
    stones_.clear();
    currentDropTarget_.reset();
    phantom_.reset();
}

std::shared_ptr<FieldStatus> FourWinsProxy::at(int32_t row, int32_t column) const {
    // The row is checked against the actual size, which also covers the time before initialize()
    // and after dispose().
    if (row < 0 || column < 0 || row >= static_cast<int32_t>(stones_.size()) || column >= COLUMNS) return nullptr;
    return stones_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

Subscription FourWinsProxy::addEventListener(const Text& type, std::function<void(platform::Event&)> listener) {
    return events_->addEventListener(type, std::move(listener));
}

void FourWinsProxy::changed(const char* property, const Value& oldValue, const Value& newValue) {
    events_->dispatchEvent(platform::PropertyChangeEvent::createUpdateEvent(this, Text(property), oldValue, newValue));
}

void FourWinsProxy::setCurrentPlayer(const Text& v) {
    if (v == currentPlayer_) return;
    // The exchange stores the new value before the event goes out, so listeners that read the
    // property already see it.
    changed("currentPlayer", Value(std::exchange(currentPlayer_, v)), Value(v));
}

void FourWinsProxy::setOpponentName(const Text& v) {
    if (v == opponentName_) return;
    changed("opponentName", Value(std::exchange(opponentName_, v)), Value(v));
}

// Asks for the user on each call and raises no event of its own. Without a facade, user host or
// user the name is a null Text.
Text FourWinsProxy::getOwnName() const {
    if (!facade()) return Text();
    auto users = available<IUserHost>(contexts::User);
    auto user = users ? users->authUser() : nullptr;
    return user ? user->name() : Text();
}

void FourWinsProxy::setTempSelectedRow(int32_t column) {
    auto top = at(0, column);
    // A phantom in the top cell also ends the call; it already marks the only free cell of that
    // column.
    if (!top || top->data() != FieldStatus::EMPTY) return;
    const int32_t before = std::exchange(tempSelectedRow_, column);
    // Placed again even for the same column, as a click or a new stone may have removed it.
    addPhantomStone(column);
    if (before != column) changed("tempSelectedRow", Value(before), Value(column));
}

std::optional<int32_t> FourWinsProxy::lowestFreeRow(int32_t column) const {
    for (int32_t row = ROWS - 1; row >= 0; --row) {
        auto cell = at(row, column);
        if (!cell) return std::nullopt;
        if (!cell->holdsStone()) return row;
    }
    return std::nullopt;
}

void FourWinsProxy::addPhantomStone(int32_t column) {
    // The old phantom must go first, or its cell would not count as empty in the search below.
    resetPhantomStone();
    for (int32_t row = ROWS - 1; row >= 0; --row) {
        auto cell = at(row, column);
        if (!cell) return;
        if (cell->data() != FieldStatus::EMPTY) continue;
        cell->setData(FieldStatus::PHANTOM_STONE);
        phantom_ = Cell{row, column};
        currentDropTarget_ = *phantom_;
        return;
    }
}

void FourWinsProxy::resetPhantomStone() {
    if (!phantom_) return;
    // A real stone may have taken the cell since, and it must not be erased.
    if (auto cell = at(phantom_->first, phantom_->second); cell && cell->data() == FieldStatus::PHANTOM_STONE)
        cell->setData(FieldStatus::EMPTY);
    phantom_.reset();
}

// Overwrites the cell without checking the rules; a position outside the board only removes the
// phantom.
void FourWinsProxy::addStoneDirectly(const Cell& cell, bool own) {
    resetPhantomStone();
    if (auto status = at(cell.first, cell.second))
        status->setData(own ? FieldStatus::OWN_STONE : FieldStatus::OPPONENT_STONE);
}

}  // namespace kalvo::fourWins
