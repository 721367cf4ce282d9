#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/TextRef.h"
#include "platform/util/Subscription.h"
#include "uikit/view/controls/Button.h"

namespace kalvo::penaltyGame {

// The message panel: the role's explanation (or the timeout text) and the seconds left, which
// turn red below 4 and white again at 10.
class MessageDisplayContainer : public platform::Canvas {
public:
    static constexpr double WIDTH = 450;
    static constexpr double HEIGHT = 62;
    static constexpr uint32_t WHITE = 0xFFFFFF;
    static constexpr uint32_t RED = 0xFF0000;

    MessageDisplayContainer();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The text shown: a declared text is looked up again when the texts change, so that an
    // explanation set before the game's bundle arrived shows once it does.
    Text message() const { return messageRef_ ? (*messageRef_)() : message_; }
    void setMessage(const Text& v);
    void setMessage(texts::TextRef<0> v);
    int32_t timeLeft() const { return timeLeft_; }
    void setTimeLeft(int32_t v);
    uint32_t timeLeftColor() const { return timeLeftColor_; }
    const std::shared_ptr<platform::Label>& messageText() const { return messageText_; }
    const std::shared_ptr<platform::Label>& counter() const { return counter_; }

protected:
    void createChildren() override;
    void commitProperties() override;

private:
    Text message_;
    std::optional<texts::TextRef<0>> messageRef_;
    int32_t timeLeft_ = 0;
    uint32_t timeLeftColor_ = WHITE;
    std::shared_ptr<platform::Label> messageText_;
    std::shared_ptr<platform::Label> counter_;
};

// The message window of a round's result, shown over the scene.
class MessageWindow : public platform::Canvas {
public:
    static constexpr double WIDTH = 300;
    static constexpr double HEIGHT = 180;

    MessageWindow();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& message() const { return message_; }
    void setMessage(const Text& v);
    const std::shared_ptr<platform::Label>& messageText() const { return messageText_; }

protected:
    void createChildren() override;
    void commitProperties() override;

private:
    Text message_;
    std::shared_ptr<platform::Label> messageText_;
};

// One direction to pick: its normal picture, the over picture under the pointer, while pressed
// and while selected, and the inactive picture while disabled.
class PenaltyGameButton : public uikit::Button {
public:
    static constexpr double WIDTH = 148.3;
    static constexpr double HEIGHT = 115.2;

    PenaltyGameButton(Text move, const char* normal, const char* over, const char* inactive);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& move() const { return move_; }
    // The picture shown now: "normal", "over" or "inactive".
    const char* shownPicture() const;
    void setEnabled(bool v) override;

protected:
    void createChildren() override;

private:
    Text move_;
    Text normal_, over_, inactive_;
};

// A row of three directions. A click raises "moveChoosen" (bubbling) with the button's move;
// the row then takes no clicks until resetButtons.
class PenaltyButtonsRow : public platform::Canvas {
public:
    PenaltyButtonsRow();
    ~PenaltyButtonsRow() override;

    const std::array<std::shared_ptr<PenaltyGameButton>, 3>& buttons() const { return buttons_; }
    std::shared_ptr<PenaltyGameButton> button(std::string_view move) const;
    bool takesClicks() const { return takesClicks_; }
    // All three enabled and not selected; the row takes clicks again.
    void resetButtons();
    void dispose();

protected:
    struct Spec {
        const char* move;
        const char* normal;
        const char* over;
        const char* inactive;
    };
    void build(const std::array<Spec, 3>& specs);
    void createChildren() override;
    void raise(const PenaltyGameButton& clicked);
    virtual void onClicked(PenaltyGameButton& clicked) = 0;
    void setTakesClicks(bool v) { takesClicks_ = v; }

private:
    std::array<Spec, 3> specs_{};
    std::array<std::shared_ptr<PenaltyGameButton>, 3> buttons_;
    std::vector<Subscription> clicks_;
    bool takesClicks_ = true;
};

// The catch row: the clicked button stays highlighted, the others show their inactive pictures.
class KeeperButtonsUI : public PenaltyButtonsRow {
public:
    KeeperButtonsUI();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void onClicked(PenaltyGameButton& clicked) override;
};

// The shot row: the others are disabled but keep their normal pictures; the clicked one is not
// marked.
class ShooterButtonsUI : public PenaltyButtonsRow {
public:
    ShooterButtonsUI();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void onClicked(PenaltyGameButton& clicked) override;
};

}  // namespace kalvo::penaltyGame
