#include "drive/discovery/ReaderTypes.h"

#include "app/Texts.h"

namespace velomar::drive::discovery {

namespace {

constexpr int kMessageGeneric = 313;

}  // namespace

std::vector<std::string> ReaderTypeNames()
{
    return {app::LangString(kMessageGeneric),
            "Toshiba",
            "IBM",
            "NEC",
            "DEC",
            "Kodak",
            "Ricoh",
            "HP",
            "Philips",
            "Plextor",
            "SONY",
            "YAMAHA"};
}

}  // namespace velomar::drive::discovery
