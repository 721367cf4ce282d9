#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/collections/ListCollectionView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextInput.h"
#include "platform/util/Subscription.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

class IUserData;

// The list view of the chat panel: the lines as plain text, one per row ("sender: message", a
// notice without sender as its text alone), scrolled to the newest while autoScrollEnabled.
class ChatLineList : public platform::UIComponent {
public:
    ChatLineList();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void setLines(std::shared_ptr<ArrayCollection> lines);
    bool autoScrollEnabled = false;
    // Writes every row again from the lines.
    void updateItemRenderers();
    // Shows the row at the top, or the last rows for a position past the end.
    void setScrollPosition(int32_t row);
    // The rows shown, oldest first.
    const std::vector<std::string>& rows() const { return rows_; }
    // The text of one line as its row shows it.
    static std::string rowOf(const Value& line);

protected:
    void createChildren() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    std::shared_ptr<platform::ListCollectionView> view_;
    Subscription changes_;
    platform::TextFieldPtr field_;
    std::vector<std::string> rows_;
};

// The window of the room chat: the list of lines, the text input with its send control, and the
// emote picker. It raises the line the user sends as KalvoChatEvent::CHAT_MESSAGE_SEND
// (cancellable; a cancelled or refused line stays in the input), an emote as "emoteChoosen"
// (cancellable), "sendProtoBubble" while the user types, and "popIn"/"popOut" from its dock
// control. Its window states are "expanded", "docked", "floating" and "mobile".
class ChatPanel : public KalvoWindow {
public:
    static constexpr const char* EXPANDED = "expanded";
    static constexpr const char* DOCKED = "docked";
    static constexpr const char* FLOATING = "floating";
    static constexpr const char* MOBILE = "mobile";
    static constexpr const char* EMOTE_CHOOSEN = "emoteChoosen";
    static constexpr const char* SEND_PROTO_BUBBLE = "sendProtoBubble";
    static constexpr const char* SHOW_PROFILE = "showProfile";
    static constexpr const char* POP_IN = "popIn";
    static constexpr const char* POP_OUT = "popOut";
    static constexpr const char* FADE_OUT = "fadeOut";
    static constexpr const char* FADE_IN = "fadeIn";
    // How long the mobile fade-out takes.
    static constexpr int FADE_MS = 500;
    static constexpr const char* SHOW_BUBBLE_CHAT_CHANGED = "showBubbleChatChanged";
    // In the toolbar ("expanded" or "docked") the panel is this wide, so the toolbar's entries fit
    // beside it; expanded, its list always shows a few lines; docked, it keeps to its input row,
    // so that what lies above the toolbar's left end (the bar of bought items) can be pressed.
    static constexpr double DOCKED_WIDTH = 380;
    static constexpr double LINES_MIN_HEIGHT = 84;
    // The longest line anyone in the room will take.
    static constexpr int32_t MAX_LINE_LENGTH = 512;
    // The emotes the picker offers.
    static const std::vector<std::string>& emoteNames();

    ChatPanel();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<ArrayCollection>& chatMessages() const { return chatMessages_; }
    void setChatMessages(std::shared_ptr<ArrayCollection> lines);
    const std::shared_ptr<IUserData>& userData() const { return userData_; }
    void setUserData(std::shared_ptr<IUserData> user) { userData_ = std::move(user); }
    bool sendEnabled() const { return sendEnabled_; }
    void setSendEnabled(bool v);
    bool isMinimizedInFirstSession = false;
    // The client's chat colour, given to every line the user sends.
    uint32_t chatColor = 0;

    const platform::TextInputPtr& field_textInput() const { return textInput_; }
    const std::shared_ptr<ChatLineList>& chatContainer() const { return chatContainer_; }
    const std::shared_ptr<platform::Button>& sendButton() const { return sendButton_; }
    // The picker's button of an emote, once the children exist.
    std::shared_ptr<platform::Button> emoteButton(const std::string& name) const;

    bool showBubbleChat() const { return showBubbleChat_; }
    void setShowBubbleChat(bool v);
    bool hasSidebar = false;
    int32_t mostFamous = 0;
    int32_t highestHomeValue = 0;
    int32_t mostSocial = 0;
    // Sets a record holder by its name; false for another name.
    bool setRecordHolder(const std::string& name, int32_t profileId);
    // What the task arrow points at: the text input.
    std::shared_ptr<platform::DisplayObject> taskArrowTarget() const;

    // Sends what the input holds: raises the send event and, unless it was cancelled, empties
    // the input. A line too long for the room stays in the input.
    void send();
    void chooseEmote(const std::string& name);
    void typed();
    void fadedOut();
    // Fades the panel out and hides it; "fadeOut" once it is gone.
    void fadeOut();
    // The rows again, then scrolled to the last one.
    void showLastRows();
    // Shows a faded panel again at once; "fadeIn".
    void fadeIn();
    // Takes the mobile style of the current orientation.
    void adjustMobileStyle();
    void dispose();
    bool disposed() const { return disposed_; }

protected:
    void createChildren() override;

private:
    void applyStateLook();

    std::shared_ptr<ArrayCollection> chatMessages_;
    std::shared_ptr<IUserData> userData_;
    bool sendEnabled_ = false;
    bool showBubbleChat_ = true;
    bool disposed_ = false;
    platform::TextInputPtr textInput_;
    std::shared_ptr<ChatLineList> chatContainer_;
    std::shared_ptr<platform::Button> sendButton_;
    std::vector<std::pair<std::string, std::shared_ptr<platform::Button>>> emoteButtons_;
    std::vector<Subscription> subscriptions_;
    Subscription stateChange_;
};

}  // namespace kalvo
