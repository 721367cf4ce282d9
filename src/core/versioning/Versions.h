#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace kalvo {

// The versioned addresses of the client's own files, from the version manifest: for each path
// the version directory that holds its current copy. All state belongs to the current runtime.
class Versions {
public:
    // Lines "version path" separated by line feeds; a line that does not split into exactly
    // two fields at spaces is skipped; a later line for a path replaces an earlier one.
    static void parseVersionManifest(std::string_view text);
    static bool hasModuleFile(std::string_view path);
    // True while no manifest is parsed; afterwards, whether the manifest lists the path.
    static bool fileExists(std::string_view path);
    // Runtime-internal: one entry at a time before a manifest is parsed, then parsedManually.
    static void setParsedVersionPath(const std::pair<std::string, std::string>& versionAndPath);
    static void parsedManually();

    static std::string getVersionedPath(std::string_view path);
    // clientBase + path before a manifest is parsed; afterwards clientBase + version + "/" +
    // the path's file name. A path the manifest does not list keeps its plain address.
    static std::string getVersionedURL(std::string_view path);
    static std::string getVersionedResourcePath(std::string_view path);

    static const std::string& clientBase();
    static void setClientBase(std::string base);
    static bool initialized();
    static std::optional<std::string> versionOf(std::string_view path);

    // The tail of the path made of word characters, any one character and word characters,
    // starting furthest left ("promotions/bonusfp.png" gives "bonusfp.png"); empty when none.
    static std::string_view fileNameOf(std::string_view path);
    // A version that would move the address elsewhere ("..", a slash, a scheme) is refused.
    static bool isSafeVersion(std::string_view version);
};

}  // namespace kalvo
