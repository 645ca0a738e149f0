// Formats a message text with printf-style conversions without handing the
// text to printf: translated texts come from files, and a conversion that does
// not match its argument must not read past the arguments.
#include "app/Texts.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace velomar::app {
namespace {

// Widths and precisions beyond this are file errors, not layout.
constexpr int kFieldLimit = 512;

struct Conversion {
    std::string flags;
    int width = -1;
    int precision = -1;
    char type = 0;
};

int ReadNumber(std::string_view format, std::size_t& at)
{
    int value = 0;
    while (at < format.size() && format[at] >= '0' && format[at] <= '9') {
        value = std::min(value * 10 + (format[at] - '0'), kFieldLimit);
        ++at;
    }
    return value;
}

// Reads the conversion that starts after a '%' at `at`; leaves `at` behind it.
// Returns false when the text holds no complete conversion there.
bool ReadConversion(std::string_view format, std::size_t& at, Conversion& conversion)
{
    while (at < format.size() && std::string_view("-+ #0").find(format[at]) != std::string_view::npos) {
        conversion.flags += format[at++];
    }
    if (at < format.size() && format[at] >= '0' && format[at] <= '9') {
        conversion.width = ReadNumber(format, at);
    }
    if (at < format.size() && format[at] == '.') {
        ++at;
        conversion.precision = ReadNumber(format, at);
    }
    while (at < format.size() && std::string_view("hlLqjzt").find(format[at]) != std::string_view::npos) {
        ++at;
    }
    if (at >= format.size()) {
        return false;
    }
    conversion.type = format[at++];
    return true;
}

std::string PrintfFormat(const Conversion& conversion, std::string_view lengthAndType)
{
    // Appended piece by piece rather than written `"%" + conversion.flags`
    // or `"." + std::to_string(...)`: GCC 12 warns falsely about those forms
    // at -O2 and above (-Wrestrict, GCC bug 105651).
    std::string format = "%";
    format += conversion.flags;
    if (conversion.width >= 0) {
        format += std::to_string(conversion.width);
    }
    if (conversion.precision >= 0) {
        format += '.';
        format += std::to_string(conversion.precision);
    }
    format += lengthAndType;
    return format;
}

// The format handed to snprintf is built above from parsed flags, numbers
// and one known conversion, never taken from the text itself.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
template <class Value>
std::string Print(const std::string& format, Value value)
{
    char buffer[2 * kFieldLimit + 64];
    const int written = std::snprintf(buffer, sizeof buffer, format.c_str(), value);
    return written < 0 ? std::string() : std::string(buffer, std::min(sizeof buffer - 1, static_cast<std::size_t>(written)));
}
#pragma GCC diagnostic pop

std::int64_t AsInteger(const FormatArg& arg)
{
    if (const auto* integer = std::get_if<std::int64_t>(&arg)) {
        return *integer;
    }
    if (const auto* real = std::get_if<double>(&arg)) {
        return static_cast<std::int64_t>(*real);
    }
    return 0;
}

double AsReal(const FormatArg& arg)
{
    if (const auto* real = std::get_if<double>(&arg)) {
        return *real;
    }
    if (const auto* integer = std::get_if<std::int64_t>(&arg)) {
        return static_cast<double>(*integer);
    }
    return 0.0;
}

std::string AsText(const FormatArg& arg)
{
    if (const auto* text = std::get_if<std::string_view>(&arg)) {
        return std::string(*text);
    }
    if (const auto* real = std::get_if<double>(&arg)) {
        return std::to_string(*real);
    }
    return std::to_string(std::get<std::int64_t>(arg));
}

std::string Convert(const Conversion& conversion, const FormatArg& arg)
{
    switch (conversion.type) {
    case 'd':
    case 'i':
        return Print(PrintfFormat(conversion, "lld"), static_cast<long long>(AsInteger(arg)));
    case 'u':
    case 'x':
    case 'X':
    case 'o':
        return Print(PrintfFormat(conversion, std::string("ll") + conversion.type),
                     static_cast<unsigned long long>(AsInteger(arg)));
    case 'c':
        return Print(PrintfFormat(conversion, "c"), static_cast<int>(static_cast<unsigned char>(AsInteger(arg))));
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
        return Print(PrintfFormat(conversion, std::string(1, conversion.type)), AsReal(arg));
    case 's':
    default: {
        std::string text = AsText(arg);
        if (conversion.precision >= 0 && text.size() > static_cast<std::size_t>(conversion.precision)) {
            text.resize(static_cast<std::size_t>(conversion.precision));
        }
        if (conversion.width > 0 && text.size() < static_cast<std::size_t>(conversion.width)) {
            const std::string padding(static_cast<std::size_t>(conversion.width) - text.size(), ' ');
            text = conversion.flags.find('-') != std::string::npos ? text + padding : padding + text;
        }
        return text;
    }
    }
}

}  // namespace

char FirstConversionType(std::string_view format)
{
    for (std::size_t at = 0; at < format.size();) {
        if (format[at++] != '%') {
            continue;
        }
        if (at < format.size() && format[at] == '%') {
            ++at;
            continue;
        }
        Conversion conversion;
        return ReadConversion(format, at, conversion) ? conversion.type : '\0';
    }
    return '\0';
}

std::string FormatText(std::string_view format, std::initializer_list<FormatArg> args)
{
    std::string result;
    result.reserve(format.size() + 32);
    auto nextArg = args.begin();
    for (std::size_t at = 0; at < format.size();) {
        const char c = format[at++];
        if (c != '%') {
            result += c;
            continue;
        }
        if (at < format.size() && format[at] == '%') {
            result += '%';
            ++at;
            continue;
        }
        Conversion conversion;
        const std::size_t start = at;
        if (!ReadConversion(format, at, conversion)) {
            result += '%';
            result.append(format.substr(start));
            break;
        }
        // A conversion without an argument prints nothing rather than
        // reading what was never passed.
        if (nextArg != args.end()) {
            result += Convert(conversion, *nextArg++);
        }
    }
    return result;
}

}  // namespace velomar::app
