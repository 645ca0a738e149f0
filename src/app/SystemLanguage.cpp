/*
 * Maps the process's locale to a three-letter language abbreviation and writes it into the device
 * file. The locale is the first non-empty of LC_ALL, LC_MESSAGES and LANG. Its codeset and
 * modifier are stripped and it is lowercased. The table is then searched for the language_country
 * form, then for the language alone, and ENU is used when neither has a row.
 */
#include "app/SystemLanguage.h"

#include "platform/Profile.h"
#include "platform/TextUtil.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <system_error>

namespace velomar::app {
namespace {

struct Abbreviation {
    std::string_view locale;  // "ll_CC", or "ll" for a language's usual form
    std::string_view abbreviation;
};

// The language-only rows give the abbreviation used when the country is
// missing or not listed.
constexpr std::array kAbbreviations = {
    Abbreviation{"ar", "ARA"},    Abbreviation{"ar_sa", "ARA"}, Abbreviation{"ar_eg", "ARE"},
    Abbreviation{"bg", "BGR"},    Abbreviation{"ca", "CAT"},    Abbreviation{"cs", "CSY"},
    Abbreviation{"da", "DAN"},    Abbreviation{"de", "DEU"},    Abbreviation{"de_at", "DEA"},
    Abbreviation{"de_ch", "DES"}, Abbreviation{"de_lu", "DEL"}, Abbreviation{"de_li", "DEC"},
    Abbreviation{"el", "ELL"},    Abbreviation{"en", "ENU"},    Abbreviation{"en_gb", "ENG"},
    Abbreviation{"en_au", "ENA"}, Abbreviation{"en_ca", "ENC"}, Abbreviation{"en_nz", "ENZ"},
    Abbreviation{"en_ie", "ENI"}, Abbreviation{"en_za", "ENS"}, Abbreviation{"en_in", "ENN"},
    Abbreviation{"es", "ESN"},    Abbreviation{"es_mx", "ESM"}, Abbreviation{"es_ar", "ESS"},
    Abbreviation{"es_co", "ESO"}, Abbreviation{"es_cl", "ESL"}, Abbreviation{"et", "ETI"},
    Abbreviation{"eu", "EUQ"},    Abbreviation{"fa", "FAR"},    Abbreviation{"fi", "FIN"},
    Abbreviation{"fr", "FRA"},    Abbreviation{"fr_be", "FRB"}, Abbreviation{"fr_ca", "FRC"},
    Abbreviation{"fr_ch", "FRS"}, Abbreviation{"fr_lu", "FRL"}, Abbreviation{"he", "HEB"},
    Abbreviation{"hi", "HIN"},    Abbreviation{"hr", "HRV"},    Abbreviation{"hu", "HUN"},
    Abbreviation{"id", "IND"},    Abbreviation{"is", "ISL"},    Abbreviation{"it", "ITA"},
    Abbreviation{"it_ch", "ITS"}, Abbreviation{"ja", "JPN"},    Abbreviation{"ko", "KOR"},
    Abbreviation{"lt", "LTH"},    Abbreviation{"lv", "LVI"},    Abbreviation{"nb", "NOR"},
    Abbreviation{"nl", "NLD"},    Abbreviation{"nl_be", "NLB"}, Abbreviation{"nn", "NON"},
    Abbreviation{"no", "NOR"},    Abbreviation{"pl", "PLK"},    Abbreviation{"pt", "PTG"},
    Abbreviation{"pt_br", "PTB"}, Abbreviation{"ro", "ROM"},    Abbreviation{"ru", "RUS"},
    Abbreviation{"sk", "SKY"},    Abbreviation{"sl", "SLV"},    Abbreviation{"sq", "SQI"},
    Abbreviation{"sr", "SRL"},    Abbreviation{"sv", "SVE"},    Abbreviation{"sv_fi", "SVF"},
    Abbreviation{"th", "THA"},    Abbreviation{"tr", "TRK"},    Abbreviation{"uk", "UKR"},
    Abbreviation{"vi", "VIT"},    Abbreviation{"zh", "CHS"},    Abbreviation{"zh_tw", "CHT"},
    Abbreviation{"zh_hk", "ZHH"}, Abbreviation{"zh_sg", "ZHI"}, Abbreviation{"zh_mo", "ZHM"},
};

constexpr std::string_view kFallback = "ENU";

// Linear search for the first row whose locale matches exactly; an empty view means no row
// matched, which works because no row has an empty abbreviation.
std::string_view Find(std::string_view locale)
{
    const auto found = std::find_if(kAbbreviations.begin(), kAbbreviations.end(),
                                    [locale](const Abbreviation& row) { return row.locale == locale; });
    return found == kAbbreviations.end() ? std::string_view() : found->abbreviation;
}

}  // namespace

std::string LanguageAbbreviation(std::string_view localeName)
{
    // "de_AT.UTF-8@euro" -> "de_at"
    const auto end = localeName.find_first_of(".@");
    const auto lower = platform::ToLowerAscii(localeName.substr(0, end));
    const auto separator = lower.find('_');
    // With no '_', find gives npos and substr keeps the whole string, so "fr" serves as both the
    // exact key and the language key.
    const std::string language = lower.substr(0, separator);

    // Country rows win: "de_AT.UTF-8" becomes "de_at" and gives DEA, while "de_BE" has no row, so
    // the language row "de" gives DEU.
    if (auto exact = Find(lower); !exact.empty()) {
        return std::string(exact);
    }
    if (auto usual = Find(language); !usual.empty()) {
        return std::string(usual);
    }
    // "C" and "POSIX" lowercase to "c" and "posix", which have no row, so they end here.
    return std::string(kFallback);
}

std::string SystemLocaleName()
{
    // An empty variable is treated as unset and the next one is tried, following the POSIX
    // precedence of these variables.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return "C";
}

bool RecordSystemLanguage(const platform::AppPaths& paths)
{
    std::error_code ignored;
    // Creation errors are ignored; if the folder cannot be made, the write fails and its result is
    // what the caller sees.
    std::filesystem::create_directories(paths.programFolder, ignored);
    return platform::WriteProfileString(paths.DeviceFile(), "Language", "LangID",
                                        LanguageAbbreviation(SystemLocaleName()));
}

}  // namespace velomar::app
