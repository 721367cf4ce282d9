#pragma once

#include <cstdint>
#include <string>

#include "uikit/view/windows/StandardDialog.h"

namespace kalvo {

// What the level-up and prestige-up dialogs share: the step reached, its picture (a versioned resource path
// "levelUpGifts/NNN.png" or "prestigeUpGifts/NNN.png") and its reward text. Its OK button
// raises "close", its share button (there while a social network is active) "viral"; whoever
// showed it removes it.
class ProgressionDialog : public MultipleChoicesDialog {
public:
    enum class Kind { LevelUp, PrestigeUp };
    static constexpr const char* CLOSE = "close";
    static constexpr const char* VIRAL = "viral";

    ProgressionDialog(Kind kind, int32_t level, Text rewardText);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The picture path of a step: the folder and the step in three digits ("levelUpGifts/007.png").
    static std::string picturePath(Kind kind, int32_t level);

    Kind kind() const { return kind_; }
    int32_t level() const { return level_; }
    // The versioned address of the picture (`pic` of the level-up, `picUrl` of the prestige-up).
    const Text& pic() const { return pic_; }
    const Text& rewardText() const { return rewardText_; }

    void close();
    void share();

protected:
    void createChildren() override;

private:
    Kind kind_;
    int32_t level_;
    Text pic_;
    Text rewardText_;
};

// The level-up dialog: `pic` is its picture.
class DialogLevelUp : public ProgressionDialog {
public:
    DialogLevelUp(int32_t level, Text rewardText) : ProgressionDialog(Kind::LevelUp, level, std::move(rewardText)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// The prestige-up dialog: the prestige as `level`, `picUrl` its picture.
class DialogPrestigeUp : public ProgressionDialog {
public:
    DialogPrestigeUp(int32_t prestige, Text rewardText)
        : ProgressionDialog(Kind::PrestigeUp, prestige, std::move(rewardText)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    const Text& picUrl() const { return pic(); }
};

}  // namespace kalvo
