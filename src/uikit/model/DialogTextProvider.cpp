/*
 * Turns a dialog's text source into HTML at the moment it is asked for, escaping the parameters
 * before they enter the locale text.
 */
#include "uikit/model/DialogTextProvider.h"

#include <string>

#include "core/utils/StringUtils.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/Coerce.h"
#include "texts/Texts.gen.h"

namespace kalvo {

Text DialogTextProvider::escapeOutsideText(const Text& text) {
    if (text.isNull()) return Text("");
    // Escaping comes first; the other way round the "<br>" tags would be escaped themselves.
    return lineBreaksAsHtml(StringUtils::escapeHTML(text));
}

Text DialogTextProvider::lineBreaksAsHtml(const Text& text) {
    if (text.isNull()) return Text("");
    const std::string_view in = text.view();
    std::string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        // Steps over the "\r" of a pair, so "a\r\nb" gives one break, "a<br>b", while a lone "\r"
        // still counts.
        if (in[i] == '\r' && i + 1 < in.size() && in[i + 1] == '\n') ++i;
        if (in[i] == '\r' || in[i] == '\n')
            out += "<br>";
        else
            out.push_back(in[i]);
    }
    return Text(out);
}

Text DialogTextProvider::resolve() const {
    if (bundle.empty() || resource.empty()) return staticText.isNull() ? Text("") : staticText;
    std::vector<Value> params;
    params.reserve(resourceParams.size());
    for (const Value& p : resourceParams) params.emplace_back(escapeOutsideText(toDisplayText(p)));
    Text text = texts::resources().getString(bundle, resource, params);
    return text.isNull() ? Text("") : text;
}

}  // namespace kalvo
