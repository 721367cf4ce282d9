/*
 * Turns the text typed for a video screen into the name of the notification it asks for, or into a
 * null Text when it is not allowed. notificationFor compares the first word, case included, with
 * the fixed commands; other text counts as a link and goes to linkNotification. Nothing is carried
 * out here: the caller acts on the name.
 */
#include "module/youtube/VideoCommands.h"

#include <string>
#include <string_view>
#include <vector>

#include "module/world2/sharedVideo/KalvoVideoEvents.h"
#include "module/world2/sharedVideo/VideoScreenState.h"

namespace kalvo {

namespace {

// Split at every single blank, so two blanks in a row give an empty word.
std::vector<std::string_view> words(std::string_view text) {
    // The result has at least one entry: an empty text gives one empty word, so front() needs no
    // check.
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (true) {
        const std::size_t blank = text.find(' ', at);
        // For "get control" the first blank is at 3, which gives "get"; the next search starts at
        // 4, finds none and takes the rest, "control".
        out.push_back(text.substr(at, blank == std::string_view::npos ? std::string_view::npos : blank - at));
        if (blank == std::string_view::npos) break;
        at = blank + 1;
    }
    return out;
}

Text when(bool allowed, const char* notification) {
    return allowed ? Text(notification) : Text();
}

}  // namespace

const VideoCommands& VideoCommands::windowCommands() {
    static const VideoCommands commands;
    return commands;
}

Text VideoCommands::notificationFor(const Text& typed, const VideoScreenState& state,
                                    const VideoCommandRights& rights) const {
    // The words are views into this string, so it has to live as long as the list.
    const std::string text = typed.isNull() ? std::string() : typed.str();
    const auto list = words(text);
    const std::string_view first = list.front();
    const bool locked = state.isTemplateLocked();
    if (first == "get") {
        const std::string_view second = list.size() > 1 ? list[1] : std::string_view();
        // The template lock blocks the plain command but not its master form; release and cancel
        // below follow the same rule.
        if (second == "control") return when(rights.control && !locked, KalvoVideoEvents::ADMIN_CONTROL);
        if (second == "masterControl") return when(rights.control, KalvoVideoEvents::ADMIN_CONTROL_TEMPLATE);
        return Text();
    }
    if (first == "release") return when(rights.control && !locked, KalvoVideoEvents::ADMIN_RELEASE);
    if (first == "releaseMaster") return when(rights.control, KalvoVideoEvents::ADMIN_RELEASE_TEMPLATE);
    if (first == "cancel") return when(rights.cancel && !locked, KalvoVideoEvents::ADMIN_STOPP);
    if (first == "cancelMaster") return when(rights.cancel, KalvoVideoEvents::ADMIN_STOPP_TEMPLATE);
    if (first == "resetScreen") return when(rights.control, KalvoVideoEvents::RESET_SCREEN);
    return linkNotification(typed, state, rights);
}

Text VideoCommands::linkNotification(const Text& typed, const VideoScreenState& state,
                                     const VideoCommandRights& rights) const {
    const bool mine = state.isModerated() && state.moderator() == rights.nick;
    const bool free = !state.isModerated() && !state.isReserved;
    // A screen that is reserved but not moderated is neither free nor mine, so a link is refused;
    // the user who moderates it may send one even while it is reserved.
    if (state.isPaused() || !(free || mine)) return Text();
    const std::string text = typed.isNull() ? std::string() : typed.str();
    if (text.find("flickr") != std::string::npos && !(state.isModerated() && rights.control)) return Text();
    return Text(state.masterMode() ? KalvoVideoEvents::REQUEST_TEMPLATE_VIDEO : KalvoVideoEvents::REQUEST_VIDEO);
}

}  // namespace kalvo
