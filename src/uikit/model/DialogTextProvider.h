#pragma once

#include <memory>
#include <vector>

#include "platform/value/Object.h"

namespace kalvo {

// What a dialog text is: a locale text (bundle, key and parameters for "{0}", "{1}" ...) or a
// fixed text. Dialogs keep the provider, not the text, so they can read it again in a new
// language. The resolved text is HTML: a locale text keeps its markup, while the parameters,
// which often come from outside (a user's name, a fault text), are escaped.
class DialogTextProvider : public Object {
public:
    explicit DialogTextProvider(Text bundle = {}, Text resource = {}, std::vector<Value> resourceParams = {},
                                Text staticText = {})
        : bundle(std::move(bundle)),
          resource(std::move(resource)),
          resourceParams(std::move(resourceParams)),
          staticText(std::move(staticText)) {}

    // A fixed text (taken as HTML, as it is).
    static std::shared_ptr<DialogTextProvider> fixed(const Text& html) {
        return std::make_shared<DialogTextProvider>(Text(), Text(), std::vector<Value>{}, html);
    }
    // A fixed text from outside: escaped, its line breaks kept as line breaks.
    static std::shared_ptr<DialogTextProvider> outside(const Text& text) { return fixed(escapeOutsideText(text)); }
    // "&", "<" and ">" as entities, each line break ("\r\n", "\n" or "\r") as "<br>".
    static Text escapeOutsideText(const Text& text);
    // Each line break ("\r\n", "\n" or "\r") as "<br>", the rest as it is.
    static Text lineBreaksAsHtml(const Text& text);

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // With bundle and key both set, the locale text of the current language with the parameters
    // put in (a key missing from its bundle gives ""); otherwise the fixed text ("" for none).
    Text resolve() const;

    Text bundle;
    Text resource;
    std::vector<Value> resourceParams;
    Text staticText;
};

using DialogTextProviderPtr = std::shared_ptr<DialogTextProvider>;

}  // namespace kalvo
