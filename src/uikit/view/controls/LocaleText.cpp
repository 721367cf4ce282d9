#include "uikit/view/controls/LocaleText.h"

#include "platform/log/Log.h"
#include "platform/ui/resources/ResourceManager.h"
#include "texts/Texts.gen.h"

namespace kalvo {

Text localeText(std::string_view bundle, std::string_view key, Args params) {
    const Text found = texts::resources().getString(Text(bundle), Text(key), params);
    if (!found.isNull()) return found;
    const std::string_view english = texts::english(bundle, key);
    return english.empty() ? Text(key) : platform::formatLogArgs(english, params);
}

Text localeText(std::string_view bundle, std::string_view key, Args params, std::span<const EnglishText> english) {
    const Text found = texts::resources().getString(Text(bundle), Text(key), params);
    if (!found.isNull()) return found;
    for (const auto& entry : english)
        if (entry.bundle == bundle && entry.key == key) return platform::formatLogArgs(entry.text, params);
    return localeText(bundle, key, params);
}

}  // namespace kalvo
