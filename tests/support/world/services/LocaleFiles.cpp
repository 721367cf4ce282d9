/*
 * Turns lists of entries into properties text and places them in the world under a path built from
 * locale and bundle. Adding, holding and counting all go through that one path, so they refer to
 * the same file.
 */
#include "support/world/services/LocaleFiles.h"

namespace kalvo::testing {

namespace {

// Works in a single pass, so the backslashes it adds are not escaped again. Separators and comment
// signs are escaped only in keys: the key "a=b" becomes "a\=b", while the same value stays as it
// is.
std::string escaped(const std::string& text, bool key) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '=':
            case ':':
            case '#':
            case '!':
                out += key ? std::string("\\") + c : std::string(1, c);
                break;
            case ' ':
                // A reader drops blanks before a value, so a value's first space needs the escape;
                // in a key any unescaped space would end the key.
                out += key || i == 0 ? "\\ " : " ";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

LocaleFiles::LocaleFiles(TestWorld& world, std::string host, std::string base)
    : world_(world), host_(std::move(host)), base_(std::move(base)) {}

std::string LocaleFiles::pathOf(const std::string& locale, const std::string& bundle) const {
    return base_ + locale + "/" + bundle + "_" + locale + ".properties";
}

std::string LocaleFiles::text(const Entries& entries) {
    std::string out = "# written by the test world\n";
    // Entries keep their order, and duplicate keys are written twice.
    for (const auto& [key, value] : entries) out += escaped(key, true) + "=" + escaped(value, false) + "\n";
    return out;
}

void LocaleFiles::add(const std::string& locale, const std::string& bundle, const Entries& entries) {
    world_.addFile(pathOf(locale, bundle), text(entries), "text/plain; charset=utf-8");
}

void LocaleFiles::hold(const std::string& locale, const std::string& bundle) {
    world_.holdFile(pathOf(locale, bundle), "locale " + locale + " " + bundle);
}

void LocaleFiles::release(const std::string& locale, const std::string& bundle) {
    // The key must match the one built in hold exactly, or the waiting request is not released.
    world_.release("locale " + locale + " " + bundle);
}

int LocaleFiles::requestCount(const std::string& locale, const std::string& bundle) const {
    return world_.requestCount(host_, pathOf(locale, bundle));
}

}  // namespace kalvo::testing
