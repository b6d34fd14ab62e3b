/*
 * Expands a composite format in one left-to-right pass: literal text is copied, doubled braces
 * become single ones, and each item is parsed, turned into text by FormatArg::ToText and padded.
 * ToText sends numbers to NumberText with the format and handles bools and text itself. The first
 * error drops what has been built so far, and the caller gets the format text back through Fail.
 */
#include "engine/data/StringFormat.h"

#include "engine/core/Debug.h"
#include "engine/data/NumberText.h"

namespace engine {
namespace {

// The runtime refuses wider alignments too; this keeps a typo from building a huge string.
constexpr int kMaxAlignment = 100000;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Alignment counts characters, not UTF-8 bytes, so names in any language line up.
size_t CharacterCount(std::string_view text) {
    size_t count = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so "é" counts as one
    // although it takes two bytes.
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

std::string Fail(std::string_view format, std::string_view why) {
    Debug::LogError("Format: " + std::string(why) + " in \"" + std::string(format) + "\"");
    return std::string(format);
}

}  // namespace

std::optional<std::string> FormatArg::ToText(std::string_view format) const {
    switch (kind_) {
        case Kind::Signed:
            // width_ is the byte size of the argument's own type, so a negative number in
            // hexadecimal gets the digits of that type.
            return NumberText::TryFormatSigned(signed_, width_, format);
        case Kind::Unsigned:
            return NumberText::TryFormatUnsigned(unsigned_, width_, format);
        case Kind::Float:
            return NumberText::TryFormat(float_, format);
        case Kind::Double:
            return NumberText::TryFormat(double_, format);
        case Kind::Bool:
            // From stores a bool in unsigned_ as 0 or 1.
            return std::string(unsigned_ ? "True" : "False");
        case Kind::Text:
            return std::string(text_);
    }
    return std::nullopt;
}

std::string FormatArgs(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    size_t i = 0, n = format.size();
    while (i < n) {
        char c = format[i];
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            return Fail(format, "unmatched '}'");
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // {index[,alignment][:format]}, spaces allowed around the index and alignment.
        ++i;
        while (i < n && format[i] == ' ') ++i;
        if (i >= n || !IsDigit(format[i])) return Fail(format, "bad format item");
        size_t index = 0;
        while (i < n && IsDigit(format[i])) {
            index = index * 10 + static_cast<size_t>(format[i] - '0');
            // Checked after each digit, so a long run of digits stops here before index can
            // overflow.
            if (index > 1000000) return Fail(format, "bad format item");
            ++i;
        }
        while (i < n && format[i] == ' ') ++i;
        int alignment = 0;
        if (i < n && format[i] == ',') {
            ++i;
            while (i < n && format[i] == ' ') ++i;
            bool left = i < n && format[i] == '-';
            if (left) ++i;
            if (i >= n || !IsDigit(format[i])) return Fail(format, "bad alignment");
            while (i < n && IsDigit(format[i])) {
                alignment = alignment * 10 + (format[i] - '0');
                // Tested on the magnitude, before the sign is applied, so the limit is the same
                // for both directions and the int cannot overflow.
                if (alignment > kMaxAlignment) return Fail(format, "alignment too wide");
                ++i;
            }
            if (left) alignment = -alignment;
            while (i < n && format[i] == ' ') ++i;
        }
        std::string_view itemFormat;
        if (i < n && format[i] == ':') {
            size_t start = ++i;
            while (i < n && format[i] != '}' && format[i] != '{') ++i;
            // The format runs to the next brace of either kind, so it cannot contain one:
            // "{0:a{b}" stops at the second '{' and fails below. "{0:}" gives an empty format, the
            // same as none.
            itemFormat = format.substr(start, i - start);
        }
        if (i >= n || format[i] != '}') return Fail(format, "unclosed format item");
        ++i;
        // Tested only once the item has closed, so a malformed item is reported as such even when
        // its index is also out of range.
        if (index >= args.size())
            return Fail(format, "index " + std::to_string(index) + " out of range (" +
                                    std::to_string(args.size()) + " arguments)");
        std::optional<std::string> text = args[index].ToText(itemFormat);
        if (!text) return Fail(format, "bad number format \"" + std::string(itemFormat) + "\"");
        // Example: "{0,-5}" with "ab" gives width 5, length 2 and three spaces after the text.
        // Text longer than the width is never cut.
        size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
        size_t length = CharacterCount(*text);
        size_t pad = length < width ? width - length : 0;
        if (alignment > 0) out.append(pad, ' ');
        out += *text;
        if (alignment < 0) out.append(pad, ' ');
    }
    return out;
}

}  // namespace engine
