/*
 * Turns a text typed at a shared screen into the notification to raise and, for a webcam, its
 * stream settings. commandFor splits the text at blanks, tries the command words in turn and hands
 * whatever is left to linkNotification; notificationFor keeps only the notification of that
 * result. A command word that is known but refused ends with a null notification and is not tried
 * as a link. The screen state is only read here.
 */
#include "framework/sharedVideo/controller/VideoCommands.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/sharedVideo/events/KalvoVideoEvents.h"
#include "framework/sharedVideo/model/VideoScreenState.h"
#include "platform/value/Coerce.h"

namespace kalvo {

namespace {

// Split at every single blank, so two blanks in a row give an empty word.
std::vector<std::string_view> words(std::string_view text) {
    // The list is never empty: an empty text gives one empty word, so commandFor may take front()
    // unchecked. The words are views into the caller's characters, which must outlive them.
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (true) {
        const std::size_t blank = text.find(' ', at);
        out.push_back(text.substr(at, blank == std::string_view::npos ? std::string_view::npos : blank - at));
        if (blank == std::string_view::npos) break;
        at = blank + 1;
    }
    return out;
}

Text when(bool allowed, const char* notification) {
    return allowed ? Text(notification) : Text();
}

// Only the two given spellings match: "url" and "URL" do, "Url" does not, and such a word is
// skipped.
bool isKey(std::string_view key, std::string_view lower, std::string_view upper) {
    return key == lower || key == upper;
}

// A key without "=" has no value: numbers become 0, texts none.
uint32_t numberOf(const std::optional<std::string_view>& value) {
    if (!value) return 0;
    return toUint32(toNumber(Value(Text(*value))));
}

Text textOf(const std::optional<std::string_view>& value) {
    return value ? Text(*value) : Text();
}

}  // namespace

const VideoCommands& VideoCommands::windowCommands() {
    static const VideoCommands commands(false);
    return commands;
}

const VideoCommands& VideoCommands::screenCommands() {
    static const VideoCommands commands(true);
    return commands;
}

// A reservation does not count here: a reserved screen without a moderator is free for the webcam
// words, while linkNotification refuses links on it.
bool VideoCommands::isFreeFor(const VideoScreenState& state, const Text& nick) {
    return !state.isModerated() || state.moderator() == nick;
}

Text VideoCommands::notificationFor(const Text& typed, const VideoScreenState& state,
                                    const VideoCommandRights& rights) const {
    return commandFor(typed, state, rights).notification;
}

VideoCommand VideoCommands::commandFor(const Text& typed, const VideoScreenState& state,
                                       const VideoCommandRights& rights) const {
    // This copy must live to the end of the method, since the words below are views into it.
    const std::string text = typed.isNull() ? std::string() : typed.str();
    const auto list = words(text);
    const std::string_view first = list.front();
    // The lock stops the plain words but not their master forms or "resetScreen". With the control
    // right on a locked screen, "release" gives null while "releaseMaster" still gives
    // ADMIN_RELEASE_TEMPLATE.
    const bool locked = state.isTemplateLocked();
    if (first == "get") {
        // "get" alone, or with an unknown second word, ends in this branch with a null
        // notification and never becomes a link.
        const std::string_view second = list.size() > 1 ? list[1] : std::string_view();
        if (second == "control") return {when(rights.control && !locked, KalvoVideoEvents::ADMIN_CONTROL), nullptr};
        if (second == "masterControl") return {when(rights.control, KalvoVideoEvents::ADMIN_CONTROL_TEMPLATE), nullptr};
        return {};
    }
    if (first == "release") return {when(rights.control && !locked, KalvoVideoEvents::ADMIN_RELEASE), nullptr};
    if (first == "releaseMaster") return {when(rights.control, KalvoVideoEvents::ADMIN_RELEASE_TEMPLATE), nullptr};
    if (first == "cancel") return {when(rights.cancel && !locked, KalvoVideoEvents::ADMIN_STOPP), nullptr};
    if (first == "cancelMaster") return {when(rights.cancel, KalvoVideoEvents::ADMIN_STOPP_TEMPLATE), nullptr};
    if (first == "resetScreen") return {when(rights.control, KalvoVideoEvents::RESET_SCREEN), nullptr};
    if (screenWords_) {
        const bool free = isFreeFor(state, rights.nick);
        if (first == "reloadepg") return {when(rights.control, KalvoVideoEvents::RELOAD_EPG), nullptr};
        if (first == "webcam") {
            // Starting a webcam needs all four conditions, among them a video state of
            // INITIALIZED; "webcamMaster" below checks neither the lock nor that state.
            const bool allowed =
                rights.broadcast && !locked && state.videoState().view() == VideoScreenState::INITIALIZED && free;
            if (!allowed) return {};
            return {Text(KalvoVideoEvents::INIT_WEBCAM), buildWebCamParams(text)};
        }
        if (first == "webcamMaster") {
            if (!(rights.broadcast && free)) return {};
            return {Text(KalvoVideoEvents::INIT_TEMPLATE_WEBCAM), buildWebCamParams(text)};
        }
    }
    return {linkNotification(typed, state, rights), nullptr};
}

Text VideoCommands::linkNotification(const Text& typed, const VideoScreenState& state,
                                     const VideoCommandRights& rights) const {
    const bool mine = state.isModerated() && state.moderator() == rights.nick;
    const bool free = !state.isModerated() && !state.isReserved;
    // A paused screen refuses links even from its moderator. A reservation blocks only while
    // nobody moderates: the user who holds control passes through `mine`.
    if (state.isPaused() || !(free || mine)) return Text();
    const std::string text = typed.isNull() ? std::string() : typed.str();
    // Looks for the word anywhere in the text, in lower case only. A moderated screen that got
    // past the check above is the user's own, so such a link needs both the user's control of the
    // screen and the control right.
    if (text.find("flickr") != std::string::npos && !(state.isModerated() && rights.control)) return Text();
    return Text(state.masterMode() ? KalvoVideoEvents::REQUEST_TEMPLATE_VIDEO : KalvoVideoEvents::REQUEST_VIDEO);
}

std::shared_ptr<WebcamParam> VideoCommands::buildWebCamParams(std::string_view typed) {
    auto params = std::make_shared<WebcamParam>();
    params->isLive = Text("false");
    const auto list = words(typed);
    // The first word is taken to be the command, so a single word gives the defaults even if it
    // reads "b=5".
    if (list.size() <= 1) return params;
    // The command word runs through the loop too, but "webcam" and "webcamMaster" match no key.
    // When a key comes twice, the later word wins.
    for (const std::string_view word : list) {
        const std::size_t equals = word.find('=');
        // Without "=" the position is npos, so substr takes the whole word as the key. A bare "b"
        // therefore sets the bandwidth to 0 instead of leaving its default.
        const std::string_view key = word.substr(0, equals);
        std::optional<std::string_view> value;
        if (equals != std::string_view::npos) {
            const std::string_view rest = word.substr(equals + 1);
            // For "url=a?x=1" the rest is "a?x=1" and the value becomes "a?x".
            value = rest.substr(0, rest.find('='));
        }
        if (isKey(key, "b", "B")) {
            params->webcamBandWidth = numberOf(value);
        } else if (isKey(key, "r", "R")) {
            params->microphonRate = numberOf(value);
        } else if (isKey(key, "q", "Q")) {
            // Only the quality has an upper limit; bandwidth and microphone rate are stored as
            // converted.
            params->webcamQuality = std::min(numberOf(value), WebcamParam::MAX_WEBCAM_QUALITY);
        } else if (isKey(key, "url", "URL")) {
            params->streamUrl = textOf(value);
        } else if (isKey(key, "app", "APP")) {
            params->APP = textOf(value);
        } else if (isKey(key, "id", "ID")) {
            params->ID = textOf(value);
        } else if (isKey(key, "server", "SERVER")) {
            params->SERVER = textOf(value);
        }
    }
    return params;
}

}  // namespace kalvo
