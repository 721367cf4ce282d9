#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "module/fourWins/FieldStatus.h"
#include "platform/events/EventDispatcher.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo::fourWins {

// Whose turn it is.
struct CurrentPlayer {
    static constexpr const char* NONE = "none";
    static constexpr const char* SELF = "playersMove";
    static constexpr const char* OPPONENT = "opponentsMove";
    static constexpr const char* PENDING = "pendingState";
};

// A cell of the board: row 0 is the top row, column 0 the leftmost.
using Cell = std::pair<int32_t, int32_t>;

// The board of one game of four in a row as this client sees it (its own stones and the
// opponent's), the phantom stone that previews the own next move, and whose turn it is. Changes
// of the bindable fields raise "propertyChange" with the field's name.
class FourWinsProxy : public Proxy {
public:
    static constexpr std::string_view NAME = "FourWinsProxy";
    static constexpr int32_t ROWS = 6;
    static constexpr int32_t COLUMNS = 7;

    FourWinsProxy();
    ~FourWinsProxy() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getProxyName() const override { return Text(NAME); }
    // Builds the empty board.
    void initialize() override;
    void dispose() override;

    int32_t rowCount() const { return ROWS; }
    int32_t columnCount() const { return COLUMNS; }
    // The cell's status; null outside the board or before initialize.
    std::shared_ptr<FieldStatus> at(int32_t row, int32_t column) const;
    const std::vector<std::vector<std::shared_ptr<FieldStatus>>>& stones() const { return stones_; }

    const Text& startingPlayer() const { return startingPlayer_; }
    void setStartingPlayer(const Text& v) { startingPlayer_ = v; }
    // Null until the first turn, which the view treats like NONE.
    const Text& currentPlayer() const { return currentPlayer_; }
    void setCurrentPlayer(const Text& v);
    const Text& opponentName() const { return opponentName_; }
    void setOpponentName(const Text& v);
    // The signed-on user's name; none while the proxy is in no context.
    Text getOwnName() const;

    // The selected column (the name is the game's own): the own hand stands over it and the
    // phantom shows in it. Setting a column whose top cell is taken (by a stone or the phantom),
    // or one outside the board, changes nothing.
    int32_t tempSelectedRow() const { return tempSelectedRow_; }
    void setTempSelectedRow(int32_t column);
    // The cell the phantom was placed in last: where the next own move goes.
    const std::optional<Cell>& currentDropTarget() const { return currentDropTarget_; }
    void setCurrentDropTarget(const Cell& cell) { currentDropTarget_ = cell; }
    std::optional<Cell> phantomCell() const { return phantom_; }

    // The lowest cell of the column that holds no stone (the phantom's counts as free); none
    // when the column is full or outside the board.
    std::optional<int32_t> lowestFreeRow(int32_t column) const;
    // The phantom moves to the lowest free cell of the column; a full column places none and
    // keeps currentDropTarget.
    void addPhantomStone(int32_t column);
    void resetPhantomStone();
    // Removes the phantom and puts a stone of the own player or of the opponent into the cell.
    void addStoneDirectly(const Cell& cell, bool own = false);

    Subscription addEventListener(const Text& type, std::function<void(platform::Event&)> listener);

private:
    void changed(const char* property, const Value& oldValue, const Value& newValue);

    std::vector<std::vector<std::shared_ptr<FieldStatus>>> stones_;
    Text startingPlayer_;
    Text currentPlayer_;
    Text opponentName_;
    int32_t tempSelectedRow_ = -1;
    std::optional<Cell> currentDropTarget_;
    std::optional<Cell> phantom_;
    std::shared_ptr<platform::EventDispatcher> events_;
};

}  // namespace kalvo::fourWins
