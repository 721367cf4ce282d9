/*
 * Tries two sources in turn for a text, and localeText differs from findText only in what it
 * returns when both fail.
 */
#include "uikit/view/controls/LocaleText.h"

#include "platform/log/Log.h"
#include "platform/ui/resources/ResourceManager.h"
#include "texts/Texts.gen.h"

namespace kalvo {

Text findText(std::string_view bundle, std::string_view key, Args params) {
    const Text found = texts::resources().getString(Text(bundle), Text(key), params);
    // An empty text found here counts as an answer; only null goes on to the English.
    if (!found.isNull()) return found;
    const std::string_view english = texts::english(bundle, key);
    return english.empty() ? Text() : platform::formatLogArgs(english, params);
}

Text localeText(std::string_view bundle, std::string_view key, Args params) {
    const Text found = findText(bundle, key, params);
    return found.isNull() ? Text(key) : found;
}

}  // namespace kalvo
