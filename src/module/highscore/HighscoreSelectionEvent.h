/*
 * Carries the category and period of the list that is asked for, from the window up to whoever
 * listens for it.
 */
#pragma once

#include <memory>
#include <utility>

#include "platform/events/Event.h"

namespace kalvo {

class HighscoreCategory;
class HighscoreType;

// The window's request for another ranking list.
class HighscoreSelectionEvent : public platform::Event {
public:
    static constexpr const char* UPDATE_HIGHSCORE = "updateHighscore";

    // Bubbles by default and can't be cancelled.
    HighscoreSelectionEvent(Text type, std::shared_ptr<HighscoreCategory> updateCategory,
                            std::shared_ptr<HighscoreType> updatePeriod, bool bubbles = true)
        : Event(std::move(type), bubbles, false),
          updateCategory(std::move(updateCategory)),
          updatePeriod(std::move(updatePeriod)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    // Keeps both selections; a plain Event copy would lose them.
    EventPtr clone() const override {
        return std::make_shared<HighscoreSelectionEvent>(type(), updateCategory, updatePeriod, bubbles());
    }

    // Either field may be null when the model has no selection yet.
    std::shared_ptr<HighscoreCategory> updateCategory;
    std::shared_ptr<HighscoreType> updatePeriod;
};

}  // namespace kalvo
