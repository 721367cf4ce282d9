/*
 * Produces the text of a dialog, either a fixed text or a resource string whose parameters are
 * escaped for markup before they are filled in. Null texts come out as "".
 */
#include "uikit/DialogTextProvider.h"

#include <string>

#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/Coerce.h"

namespace kalvo {

const ClassInfo& DialogTextProvider::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "com.kalvo.uikit::DialogTextProvider", .base = &Object::classInfoStatic()});
    return info;
}

Text DialogTextProvider::escapeOutsideText(const Text& text) {
    if (text.isNull()) return Text("");
    std::string out;
    const std::string_view in = text.view();
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '\r':
                // Skips the second half of a "\r\n" pair so that it gives one break: "a\r\nb"
                // becomes "a<br>b", while "\n\n" still gives two.
                if (i + 1 < in.size() && in[i + 1] == '\n') ++i;
                out += "<br>";
                break;
            case '\n':
                out += "<br>";
                break;
            default:
                out.push_back(c);
        }
    }
    return Text(out);
}

Text DialogTextProvider::resolve() const {
    // Both bundle and resource are needed for a lookup; if either is empty, the static text is
    // returned unescaped.
    if (bundle.empty() || resource.empty()) return staticText.isNull() ? Text("") : staticText;
    std::vector<Value> params;
    params.reserve(resourceParams.size());
    // Only the parameters are escaped, so markup in the resource string itself is kept.
    for (const Value& p : resourceParams) params.emplace_back(escapeOutsideText(toDisplayText(p)));
    Text text = ResourceManager::getInstance().getString(bundle, resource, params);
    return text.isNull() ? Text("") : text;
}

}  // namespace kalvo
