/*
 * Picks the waiting text for a locale from a fixed table and supplies the default locale when none
 * is given.
 */
#include "core/preloading/WaitingTexts.h"

#include <array>
#include <utility>

namespace kalvo {

std::string_view WaitingTexts::forLocale(std::string_view locale) {
    struct Row {
        std::string_view language;
        std::string_view locale;
        std::string_view text;
    };
    // Static storage and string literals let forLocale() return a view that stays valid after the
    // call.
    static constexpr std::array<Row, 12> rows{{
        {"en", "en_US", "Just a second...\nHold on..."},
        {"de", "de_DE", "Bitte warte einen Moment..."},
        {"es", "es_ES", "Por favor, espera un momento.."},
        {"fr", "fr_FR", "Attends une petite seconde..."},
        {"gr", "gr_GR", "Μισό λεπτό...\nΠεριμένε..."},
        {"it", "it_IT", "Ci siamo quasi..."},
        {"pl", "pl_PL", "Poczekaj chwilkę..."},
        {"pt", "pt_PT", "Por favor aguarde um momento..."},
        {"ru", "ru_RU", "Подождите, пожалуйста..."},
        {"sv", "sv_SE", "En sekund...\nVänlig vänta..."},
        {"tr", "tr_TR", "Bir saniye lütfen..\nBekleyin.."},
        {"lt", "lt_LT", "Minutėlę...\nPrašome palaukti..."},
    }};
    // The match is exact and case-sensitive, on the short or the long form: "de" and "de_DE" both
    // find the German row, while "de_AT" finds none and falls through to rows[0], so English must
    // stay first.
    for (const auto& row : rows)
        if (locale == row.language || locale == row.locale) return row.text;
    return rows[0].text;
}

std::string WaitingTexts::localeOrDefault(std::string_view parameter) {
    return parameter.empty() ? std::string("en") : std::string(parameter);
}

}  // namespace kalvo
