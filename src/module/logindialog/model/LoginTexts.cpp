#include "module/logindialog/model/LoginTexts.h"

#include "texts/Texts.gen.h"

namespace kalvo {

namespace {

struct English {
    std::string_view bundle, key, text;
};

constexpr English kEnglish[] = {
    {"auth", "sso_ErrTooYoung",
     "Sorry! Unfortunately you can't use Kalvo because you're too young. Under the law you need to be 13 to be "
     "eligible to use this site."},
    {"auth", "invalidLogin", "The e-mail address or the password is wrong. Please try again."},
    {"auth", "sso_ErrExternalizeFault", "Typo? Just type it in again."},
    {"prfile", "logoutWarningText", "Do you really want to log out?"},
    {"prfile", "logoutLabel", "Log out"},
    {"prfile", "buttonCancel", "Cancel"},
    {"prfile", "logoutLoaderMessage", "Logging out ..."},
};

}  // namespace

Text loginText(std::string_view bundle, std::string_view key) {
    const Text found = texts::resources().getString(Text(bundle), Text(key));
    if (!found.isNull()) return found;
    for (const auto& entry : kEnglish)
        if (entry.bundle == bundle && entry.key == key) return Text(entry.text);
    return Text(key);
}

}  // namespace kalvo
