/*
 * Gives the reader options page its type names, with the index equal to the type number: the
 * generic name in the user's language at 0, then eleven fixed maker names.
 */
#include "drive/discovery/ReaderTypes.h"

#include "app/Texts.h"

namespace velomar::drive::discovery {

std::vector<std::string> ReaderTypeNames()
{
    return {app::LangString(app::kTextGeneric),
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
