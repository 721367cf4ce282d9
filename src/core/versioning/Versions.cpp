/*
 * Maps the client's file paths to addresses that contain a version directory. Entries come from a
 * parsed manifest, or one by one followed by parsedManually; both ways end by setting the
 * initialized flag, which switches lookups from plain to versioned addresses. getVersionedPath
 * goes through the installed provider, whose default comes back to getVersionedURL, so a replaced
 * provider affects the first but not the second.
 */
#include "core/versioning/Versions.h"

#include <memory>

#include "core/mapping/Mapping.h"
#include "core/versioning/VersionsProvider.h"
#include "platform/value/PerRuntime.h"

namespace kalvo {

namespace {

struct VersionsState {
    // Kept apart from the map, because an empty manifest also counts as parsed: fileExists then
    // answers false for every path instead of true.
    bool initialized = false;
    std::unordered_map<std::string, std::string> versions;
    std::string clientBase;
};

VersionsState& state() {
    return platform::perRuntime<VersionsState>();
}

// Compares plain ASCII ranges, so the result does not depend on the locale and the bytes of a
// multi-byte character are not word characters.
bool isWord(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Whether s is word characters, one character (of any kind, a multi-byte one included) and
// word characters, to its end.
bool isFileName(std::string_view s) {
    std::size_t w1 = 0;
    while (w1 < s.size() && isWord(static_cast<unsigned char>(s[w1]))) ++w1;
    // "abc" passes with b as the middle character; "ab" has nothing left for one of the three
    // parts.
    if (w1 == s.size()) return s.size() >= 3;  // all word characters: any middle one serves
    if (w1 == 0) return false;
    // The middle character may take several bytes in UTF-8; stepping over only its first would
    // leave continuation bytes that fail the word check below.
    std::size_t after = w1 + 1;  // the one other character, with its continuation bytes
    while (after < s.size() && isContinuation(static_cast<unsigned char>(s[after]))) ++after;
    if (after >= s.size()) return false;
    for (std::size_t i = after; i < s.size(); ++i)
        if (!isWord(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

}  // namespace

std::string_view Versions::fileNameOf(std::string_view path) {
    // Tries starts from the left and takes the first whose whole rest fits. For
    // "promotions/bonusfp.png" the early starts use up the slash as the middle character and then
    // fail at the dot; the start at "b" fits.
    for (std::size_t start = 0; start < path.size(); ++start) {
        if (isContinuation(static_cast<unsigned char>(path[start]))) continue;
        if (isFileName(path.substr(start))) return path.substr(start);
    }
    return {};
}

bool Versions::isSafeVersion(std::string_view version) {
    if (version == "." || version == "..") return false;
    // Besides the separators, "?" and "#" are refused because they would begin a query or
    // fragment, and the file name appended later would no longer be part of the path.
    return version.find_first_of("/\\:?#") == std::string_view::npos;
}

void Versions::parseVersionManifest(std::string_view text) {
    auto& s = state();
    s.initialized = true;
    std::size_t from = 0;
    // The equal case handles one last empty line after a closing line feed, which is skipped for
    // lack of a space. Setting from to end + 1 ends the loop after the last line.
    while (from <= text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(from, end - from);
        from = end + 1;
        // A manifest saved with CRLF line ends would otherwise keep "\r" in every path.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos || line.find(' ', space + 1) != std::string_view::npos) continue;
        std::string_view version = line.substr(0, space);
        if (!isSafeVersion(version)) continue;
        // Entries are added to those already present; parsing does not empty the map first.
        s.versions[std::string(line.substr(space + 1))] = std::string(version);
    }
}

bool Versions::hasModuleFile(std::string_view path) {
    return state().versions.contains(std::string(path));
}

bool Versions::fileExists(std::string_view path) {
    return !state().initialized || hasModuleFile(path);
}

void Versions::setParsedVersionPath(const std::pair<std::string, std::string>& versionAndPath) {
    auto& s = state();
    // Once a manifest is in force, single entries are ignored, so they can't change its versions.
    if (s.initialized || !isSafeVersion(versionAndPath.first)) return;
    s.versions[versionAndPath.second] = versionAndPath.first;
}

void Versions::parsedManually() {
    state().initialized = true;
}

std::string Versions::getVersionedPath(std::string_view path) {
    return VersionsProvider::instance().getPath(path);
}

std::string Versions::getVersionedURL(std::string_view path) {
    auto& s = state();
    if (!s.initialized) return s.clientBase + std::string(path);
    auto it = s.versions.find(std::string(path));
    const std::string_view fileName = fileNameOf(path);
    if (it == s.versions.end() || fileName.empty()) return s.clientBase + std::string(path);
    // Only the file name follows the version: the line "v12 promotions/bonusfp.png" gives
    // clientBase + "v12/bonusfp.png", without "promotions/".
    return s.clientBase + it->second + "/" + std::string(fileName);
}

std::string Versions::getVersionedResourcePath(std::string_view path) {
    // The manifest lists resources under "resourceBase/", so the prefix is part of the lookup key.
    // Before parsing, the base path from Mapping is used and clientBase is not.
    if (state().initialized) return getVersionedPath("resourceBase/" + std::string(path));
    return Mapping::getInstance().resourceBasePath + std::string(path);
}

// Returns the runtime's own string, so a reference that is kept shows later changes by
// setClientBase.
const std::string& Versions::clientBase() {
    return state().clientBase;
}
void Versions::setClientBase(std::string base) {
    state().clientBase = std::move(base);
}
bool Versions::initialized() {
    return state().initialized;
}

std::optional<std::string> Versions::versionOf(std::string_view path) {
    auto& s = state();
    auto it = s.versions.find(std::string(path));
    if (it == s.versions.end()) return std::nullopt;
    return it->second;
}

}  // namespace kalvo
