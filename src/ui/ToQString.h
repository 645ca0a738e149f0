#pragma once
// The one way a core text (UTF-8) becomes a widget's text.
#include <QString>

#include <string_view>

namespace velomar::ui {

inline QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace velomar::ui
