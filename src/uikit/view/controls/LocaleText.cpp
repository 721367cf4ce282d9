#include "uikit/view/controls/LocaleText.h"

#include <string>

#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/Coerce.h"
#include "texts/Texts.gen.h"

namespace kalvo {

Text localeText(std::string_view bundle, std::string_view key, Args params, std::span<const EnglishText> english) {
    const Text found = texts::resources().getString(Text(bundle), Text(key), params);
    if (!found.isNull()) return found;
    for (const auto& entry : english) {
        if (entry.bundle != bundle || entry.key != key) continue;
        std::string out(entry.text);
        for (std::size_t i = 0; i < params.size(); ++i) {
            const std::string token = "{" + std::to_string(i) + "}";
            const std::string value = platform::toDisplayText(params[i]).str();
            for (auto at = out.find(token); at != std::string::npos; at = out.find(token, at + value.size()))
                out.replace(at, token.size(), value);
        }
        return Text(out);
    }
    return Text(key);
}

}  // namespace kalvo
