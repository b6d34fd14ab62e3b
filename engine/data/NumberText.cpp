/*
 * Turns numbers into text by one-letter standard formats or custom digit patterns, and parses text
 * back into numbers. Formatting first decides which kind of format it has, then brings the value
 * into a Decimal, and FormatDecimal passes that to the fixed, scientific, general or custom
 * writer; integers handle the empty format, D and X directly from their bits or magnitude. A
 * refused format travels back as an empty optional, which the ToString overloads with a format
 * turn into a logged error and an empty string. Parsing is a separate path that trims spaces and
 * accepts a text only when all of it forms a number. The functions keep no state between calls.
 */
#include "engine/data/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Debug.h"

namespace engine {
namespace {

// A number as decimal digits: value = 0.digits * 10^scale. Digits carry no leading or trailing zeros;
// zero has no digits. Formatting works on this one form for every source type.
struct Decimal {
    bool negative = false;
    std::string digits;
    // Count of digits before the decimal point, or, when negative, of zeros right after it: 1234.5
    // is "12345" with scale 4, 0.001 is "1" with scale -2.
    int scale = 0;
    bool IsZero() const { return digits.empty(); }
};

// Precision given after a standard format letter; beyond this the text would be absurdly long.
constexpr int kMaxPrecision = 999;

// Restores the form described above after digits were set or rounded. Removing leading zeros
// lowers the scale, removing trailing ones does not: "00120" with scale 5 becomes "12" with scale
// 3, still 120. The sign is left alone, so negative zero stays negative.
void Normalize(Decimal& d) {
    size_t first = d.digits.find_first_not_of('0');
    if (first == std::string::npos) {
        d.digits.clear();
        d.scale = 0;
        return;
    }
    d.digits.erase(0, first);
    d.scale -= static_cast<int>(first);
    d.digits.resize(d.digits.find_last_not_of('0') + 1);
}

// Shortest round-trip digits: the runtime formats from the digits it would print, so 1.005 rounds to
// 1.01 with "F2" as a player reading "1.005" expects.
template <class F>
Decimal FromFloating(F value) {
    // Expects a finite value: the text for infinity or NaN has no exponent part to find.
    Decimal d;
    d.negative = std::signbit(value);
    // The longest shortest-form double, such as -2.2250738585072014e-308, takes 24 characters, so
    // the conversion cannot run out of room.
    char buf[64];
    auto result = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::scientific);
    std::string_view text(buf, static_cast<size_t>(result.ptr - buf));
    size_t pos = text[0] == '-' ? 1 : 0;
    size_t e = text.find('e');
    for (size_t i = pos; i < e; ++i)
        if (text[i] != '.') d.digits += text[i];
    const char* expBegin = text.data() + e + 1;
    // from_chars does not accept a leading plus sign.
    if (*expBegin == '+') ++expBegin;
    int exponent = 0;
    std::from_chars(expBegin, text.data() + text.size(), exponent);
    // Scientific text has one digit before the point and a Decimal has none, hence the extra one:
    // 1.5e+02 becomes "15" with scale 3.
    d.scale = exponent + 1;
    Normalize(d);
    return d;
}

// The magnitude is unsigned so that the lowest int64_t, whose positive counterpart does not fit
// int64_t, can be represented.
Decimal FromMagnitude(bool negative, std::uint64_t magnitude) {
    Decimal d;
    d.negative = negative;
    d.digits = std::to_string(magnitude);
    d.scale = static_cast<int>(d.digits.size());
    Normalize(d);
    return d;
}

// Keeps the first `keep` digits, rounding half away from zero on the next one.
void RoundDigits(Decimal& d, int keep) {
    if (d.IsZero() || keep >= static_cast<int>(d.digits.size())) return;
    // The rounding place lies above a leading zero, so the result is zero: 0.004 to one decimal
    // has scale -2 and keep -1. With keep 0 the first digit still decides, so 0.05 becomes 0.1.
    if (keep < 0) {
        d.digits.clear();
        d.scale = 0;
        return;
    }
    bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        // Carries through nines. Keeping two digits of 9.99 turns "99" into "00", then a 1 goes in
        // front and the scale rises from 1 to 2, which makes 10.
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.scale;
        } else {
            ++d.digits[i];
        }
    }
    // A carry leaves trailing zeros, and keep 0 without rounding up leaves no digits; both need
    // the standard form again.
    Normalize(d);
}

// Places outside the stored digits read as zero on either side, so callers can index by place
// without checking the length.
char DigitAt(const Decimal& d, int index) {
    return index >= 0 && index < static_cast<int>(d.digits.size()) ? d.digits[index] : '0';
}

// A comma goes in front of a digit when the count of digits from it to the end is a multiple of
// three: 1234567 becomes 1,234,567.
std::string Group(const std::string& integer) {
    std::string out;
    int n = static_cast<int>(integer.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += integer[i];
    }
    return out;
}

// Restores the zeros that normalizing removed: "12" with scale 4 gives "1200". For a scale of zero
// or less the result is empty, and callers choose what to show instead.
std::string IntegerDigits(const Decimal& d) {
    std::string out;
    for (int i = 0; i < d.scale; ++i) out += DigitAt(d, i);
    return out;
}

// Unsigned fixed-point text with exactly `decimals` fraction digits (already rounded).
std::string FixedText(const Decimal& d, int decimals, bool grouped) {
    std::string integer = d.scale > 0 ? IntegerDigits(d) : "0";
    std::string out = grouped ? Group(integer) : integer;
    if (decimals > 0) {
        out += '.';
        // For 0.05 the scale is -1, so the first index is -1 and reads as 0, and the second finds
        // the 5.
        for (int i = 0; i < decimals; ++i) out += DigitAt(d, d.scale + i);
    }
    return out;
}

// Pads to the minimum width but does not cut longer exponents: 5 with a minimum of three digits
// gives E+005, -12 with two gives E-12.
std::string ExponentText(int exponent, int minDigits, char letter) {
    std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, minDigits - digits.size(), '0');
    return std::string(1, letter) + (exponent < 0 ? '-' : '+') + digits;
}

// The general form: fixed-point unless the exponent is large (beyond `maxDigits` and the digit
// count) or the number is below 1E-04, then d.dddE+XX.
std::string GeneralText(const Decimal& d, int maxDigits, char letter) {
    // Zero has no first digit to print, so it must leave before the exponent branch.
    if (d.IsZero()) return d.negative ? "-0" : "0";
    std::string out = d.negative ? "-" : "";
    int n = static_cast<int>(d.digits.size());
    // Taking the larger of the two counts keeps a number in fixed form when all its integer digits
    // are known: with maxDigits 15, 1E+15 has scale 16 and uses an exponent, while
    // 12345678901234567 has 17 digits and does not. At the low end 0.0001 has scale -3 and stays
    // fixed; 0.00001 becomes 1E-05.
    if (d.scale > std::max(n, maxDigits) || d.scale < -3) {
        out += d.digits[0];
        if (n > 1) out += '.' + d.digits.substr(1);
        out += ExponentText(d.scale - 1, 2, letter);
    } else {
        out += FixedText(d, std::max(0, n - d.scale), false);
    }
    return out;
}

std::string ScientificText(Decimal d, int precision, char letter) {
    // One digit stands before the point, so precision 2 keeps three: 12345 becomes 1.23E+004.
    RoundDigits(d, precision + 1);
    std::string out = d.negative ? "-" : "";
    out += DigitAt(d, 0);
    if (precision > 0) {
        out += '.';
        for (int i = 1; i <= precision; ++i) out += DigitAt(d, i);
    }
    // Zero has scale 0, which would otherwise show up as exponent -1.
    out += ExponentText(d.IsZero() ? 0 : d.scale - 1, 3, letter);
    return out;
}

// A precision of -1 lets each letter apply its own default: 2 for F, N and P, 6 for E.
struct StandardFormat {
    char letter = 0;     // upper case
    bool lower = false;  // the letter was lower case (matters for X, E, G)
    int precision = -1;  // -1 when not given
};

// A standard format is one letter and at most a precision; anything else is a custom pattern.
bool ParseStandard(std::string_view format, StandardFormat& out) {
    // An empty format is not a standard one; the callers give it their own default text before any
    // pattern is tried.
    if (format.empty()) return false;
    char c = format[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    // "F2" passes, while "F2.0" falls through to the custom patterns. A lone unknown letter such
    // as "Q" still counts as standard and is refused later, not printed as a literal.
    for (size_t i = 1; i < format.size(); ++i)
        if (format[i] < '0' || format[i] > '9') return false;
    out.lower = c >= 'a';
    out.letter = static_cast<char>(out.lower ? c - 'a' + 'A' : c);
    out.precision = -1;
    if (format.size() > 1) {
        out.precision = kMaxPrecision + 1;  // too long: refused by the caller
        // At most three digits reach stoi, so it cannot overflow. The test is on length: "F0002"
        // is refused although its value is small.
        if (format.size() <= 4) out.precision = std::stoi(std::string(format.substr(1)));
    }
    return true;
}

// Custom patterns: '0' digit or zero, '#' digit if any, '.' decimal point, ',' grouping (between
// digits) or scaling by 1000 (before the point), '%' per cent, quoted or backslashed literals,
// ';' sections for positive;negative;zero.
struct CustomToken {
    enum class Kind { Zero, Hash, Point, Comma, Percent, Literal } kind;
    // Filled for Percent and Literal, which are copied to the output as they are; empty for the
    // other kinds.
    std::string text;
    bool IsDigit() const { return kind == Kind::Zero || kind == Kind::Hash; }
};

// Returns one to three views into the format text, which has to outlive them. Semicolons inside
// quotes or after a backslash do not split, and any after the second stay in the third section,
// where they become literals.
std::vector<std::string_view> SplitSections(std::string_view format) {
    std::vector<std::string_view> sections;
    size_t start = 0;
    char quote = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\\') {
            ++i;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';' && sections.size() < 2) {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(format.substr(start));
    return sections;
}

// Turns one section into tokens: "#,##0.00" gives Hash, Comma, Hash, Hash, Zero, Point, Zero,
// Zero. An unclosed quote runs to the end of the section, and a backslash at the very end is
// dropped.
std::vector<CustomToken> TokenizeCustom(std::string_view section) {
    using Kind = CustomToken::Kind;
    std::vector<CustomToken> tokens;
    bool seenPoint = false;
    for (size_t i = 0; i < section.size(); ++i) {
        char c = section[i];
        switch (c) {
            case '0':
                tokens.push_back({Kind::Zero, {}});
                break;
            case '#':
                tokens.push_back({Kind::Hash, {}});
                break;
            case '.':
                // Only the first point counts; later ones are dropped as the runtime does.
                if (!seenPoint) tokens.push_back({Kind::Point, {}});
                seenPoint = true;
                break;
            case ',':
                tokens.push_back({Kind::Comma, {}});
                break;
            case '%':
                tokens.push_back({Kind::Percent, "%"});
                break;
            case '\\':
                if (i + 1 < section.size()) tokens.push_back({Kind::Literal, std::string(1, section[++i])});
                break;
            case '\'':
            case '"': {
                size_t end = section.find(c, i + 1);
                if (end == std::string_view::npos) end = section.size();
                tokens.push_back({Kind::Literal, std::string(section.substr(i + 1, end - i - 1))});
                i = end;
                break;
            }
            default:
                tokens.push_back({Kind::Literal, std::string(1, c)});
                break;
        }
    }
    return tokens;
}

// Works in three stages: choose a section, count what its tokens ask for, then scale, round and
// lay out the digits. The section is chosen before rounding, so -0.001 with "0.0;(0.0)" uses the
// second one and gives (0.0).
std::string CustomText(Decimal d, std::string_view format) {
    using Kind = CustomToken::Kind;
    std::vector<std::string_view> sections = SplitSections(format);
    size_t section = 0;
    if (sections.size() >= 3 && d.IsZero())
        section = 2;
    else if (sections.size() >= 2 && d.negative && !d.IsZero())
        section = 1;
    // An empty section falls back to the first, which also brings back the minus sign: -5 with
    // "0;" gives -5.
    if (sections[section].empty()) section = 0;
    std::vector<CustomToken> tokens = TokenizeCustom(sections[section]);

    // Without a decimal point this is the token count, so the integer loops cover the whole
    // pattern and the fraction loop has nothing to do.
    size_t point = tokens.size();
    for (size_t i = 0; i < tokens.size(); ++i)
        if (tokens[i].kind == Kind::Point) {
            point = i;
            break;
        }
    int intPlaces = 0, minInt = 0, fracPlaces = 0, minFrac = 0, percents = 0, scaling = 0;
    bool grouped = false, seenZero = false;
    int lastIntDigit = -1, firstIntDigit = -1;
    // The first and last digit places must be known before a comma can be judged. In "#,##0,," the
    // first comma groups and the last two divide by a million, so 1234567890 becomes 1,235.
    for (size_t i = 0; i < point; ++i)
        if (tokens[i].IsDigit()) {
            if (firstIntDigit < 0) firstIntDigit = static_cast<int>(i);
            lastIntDigit = static_cast<int>(i);
        }
    for (size_t i = 0; i < point; ++i) {
        const CustomToken& t = tokens[i];
        if (t.IsDigit()) {
            ++intPlaces;
            // Every place from the first '0' on is always written.
            seenZero = seenZero || t.kind == Kind::Zero;
            if (seenZero) ++minInt;
        } else if (t.kind == Kind::Comma && lastIntDigit >= 0) {
            if (static_cast<int>(i) > lastIntDigit)
                ++scaling;
            else if (static_cast<int>(i) > firstIntDigit)
                grouped = true;
        }
    }
    for (size_t i = point; i < tokens.size(); ++i) {
        if (tokens[i].IsDigit()) {
            ++fracPlaces;
            // The last '0' sets the minimum, and a '#' before it is then written too: "0.0#0"
            // always shows three decimals.
            if (tokens[i].kind == Kind::Zero) minFrac = fracPlaces;
        }
    }
    for (const CustomToken& t : tokens)
        if (t.kind == Kind::Percent) ++percents;
    if (intPlaces == 0 && fracPlaces == 0) scaling = 0;

    // Scaling only moves the point, so no digits are lost: 0.125 with "0.0%" goes from scale 0 to
    // 2 and prints 12.5%. Zero must keep scale 0.
    if (!d.IsZero()) d.scale += 2 * percents - 3 * scaling;
    // Rounding comes after scaling and before the digits are split, because a carry can add an
    // integer digit: 99.5 with "0" becomes 100.
    RoundDigits(d, d.scale + fracPlaces);
    // Left empty below 1, so that "#.##" can print 0.5 as .5; a '0' place supplies the zero where
    // the pattern wants one.
    std::string integer = d.scale > 0 ? IntegerDigits(d) : "";
    std::string fraction;
    // All places are filled first, then zeros past the required minimum are removed: 1.5 with
    // "0.00#" goes from 500 to 50.
    for (int i = 0; i < fracPlaces; ++i) fraction += DigitAt(d, d.scale + i);
    while (static_cast<int>(fraction.size()) > minFrac && fraction.back() == '0') fraction.pop_back();

    // The sign is decided after rounding, so -0.001 with "0.0" prints 0.0 without a minus. The
    // negative section gets no sign because its own literals are expected to show it.
    std::string out = d.negative && section == 0 && !d.IsZero() ? "-" : "";
    if (grouped) {
        // With grouping, the whole number is written at the first digit place and the other places
        // print nothing, so a literal between digits ends up behind the number: 1234 with "#,#-#"
        // gives 1,234-. Padding comes before grouping, so 5 with "0,000" gives 0,005.
        std::string padded = integer;
        if (static_cast<int>(padded.size()) < minInt) padded.insert(0, minInt - padded.size(), '0');
        bool written = false;
        for (size_t i = 0; i < point; ++i) {
            const CustomToken& t = tokens[i];
            if (t.IsDigit()) {
                if (!written) out += Group(padded);
                written = true;
            } else if (t.kind != Kind::Comma) {
                out += t.text;
            }
        }
    } else {
        int n = intPlaces, size = static_cast<int>(integer.size()), k = 0;
        for (size_t i = 0; i < point; ++i) {
            const CustomToken& t = tokens[i];
            if (t.IsDigit()) {
                // Digits are aligned to the right of the pattern, and this is how many places
                // follow the current one. 5551234 with "000-0000" gives 555-1234; 12345 with "0-0"
                // gives 1234-5, the surplus going out at the first place.
                int fromRight = n - 1 - k;
                // The first placeholder takes every digit the pattern has no room for.
                if (k == 0 && size > n) out += integer.substr(0, size - n);
                if (fromRight < size)
                    out += integer[size - 1 - fromRight];
                else if (fromRight < minInt)
                    out += '0';
                ++k;
            } else if (t.kind != Kind::Comma) {
                out += t.text;
            }
        }
    }
    if (point < tokens.size()) {
        // A pattern such as ".00" has no place for the integer part, so it is written here: 12.5
        // gives 12.50.
        if (intPlaces == 0) out += integer;
        // The point disappears together with the fraction: 3 with "0.##" prints 3.
        if (!fraction.empty()) out += '.';
        int k = 0;
        for (size_t i = point + 1; i < tokens.size(); ++i) {
            const CustomToken& t = tokens[i];
            if (t.IsDigit()) {
                // Places whose zeros were trimmed print nothing, but literals after them still do.
                if (k < static_cast<int>(fraction.size())) out += fraction[k];
                ++k;
            } else if (t.kind != Kind::Comma) {
                out += t.text;
            }
        }
    }
    return out;
}

// Infinity and NaN ignore the format, custom sections included.
std::string SpecialText(double value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

// Formats shared by integers and floating point (F, N, P, E, G, R and custom patterns).
std::optional<std::string> FormatDecimal(Decimal d, const StandardFormat* standard, std::string_view format,
                                         int generalDigits) {
    // A null standard format means that the text is a custom pattern.
    if (!standard) return CustomText(std::move(d), format);
    if (standard->precision > kMaxPrecision) return std::nullopt;
    int p = standard->precision;
    // Taken before rounding, so -0.001 with "F2" prints -0.00, unlike the custom patterns.
    std::string sign = d.negative ? "-" : "";
    switch (standard->letter) {
        case 'F':
        case 'N': {
            if (p < 0) p = 2;
            // The integer digit count plus the decimals is the number of digits to keep; for
            // values below 1 the scale can make it zero or negative, which RoundDigits handles.
            RoundDigits(d, d.scale + p);
            return sign + FixedText(d, p, standard->letter == 'N');
        }
        case 'P': {
            if (p < 0) p = 2;
            // Moves the point two places for per cent before rounding, so the precision applies to
            // the percentage: 0.1234 with "P1" gives 12.3 %.
            if (!d.IsZero()) d.scale += 2;
            RoundDigits(d, d.scale + p);
            return sign + FixedText(d, p, true) + " %";
        }
        case 'E':
            return ScientificText(std::move(d), p < 0 ? 6 : p, standard->lower ? 'e' : 'E');
        case 'G':
        case 'R': {
            int maxDigits = generalDigits;
            // The precision counts for G alone, and G0 behaves like plain G. It also becomes the
            // limit for fixed form: 12345 with "G3" has scale 5 above 3 and prints 1.23E+04.
            if (standard->letter == 'G' && p > 0) {
                RoundDigits(d, p);
                maxDigits = p;
            }
            return GeneralText(d, maxDigits, standard->lower ? 'e' : 'E');
        }
        default:
            return std::nullopt;
    }
}

template <class F>
std::optional<std::string> FormatFloating(F value, std::string_view format, int generalDigits) {
    StandardFormat standard;
    bool isStandard = ParseStandard(format, standard);
    // Checked before the special values, so a bad format is refused for NaN and infinity as well.
    // D and X are refused here because they are for integers.
    if (isStandard && (std::string_view("FNPEGR").find(standard.letter) == std::string_view::npos ||
                       standard.precision > kMaxPrecision))
        return std::nullopt;
    if (!std::isfinite(value)) return SpecialText(value);
    if (format.empty()) return GeneralText(FromFloating(value), generalDigits, 'E');
    return FormatDecimal(FromFloating(value), isStandard ? &standard : nullptr, format, generalDigits);
}

std::optional<std::string> FormatInteger(bool negative, std::uint64_t magnitude, std::uint64_t bits,
                                         std::string_view format) {
    if (format.empty()) return (negative ? "-" : "") + std::to_string(magnitude);
    StandardFormat standard;
    bool isStandard = ParseStandard(format, standard);
    // Comes before D and X because both pad up to the precision without checking it themselves.
    if (isStandard && standard.precision > kMaxPrecision) return std::nullopt;
    if (isStandard && standard.letter == 'D') {
        std::string digits = std::to_string(magnitude);
        // The minus sign does not count towards the width: -42 with "D5" gives -00042.
        if (static_cast<int>(digits.size()) < standard.precision)
            digits.insert(0, standard.precision - digits.size(), '0');
        return (negative ? "-" : "") + digits;
    }
    if (isStandard && standard.letter == 'X') {
        const char* alphabet = standard.lower ? "0123456789abcdef" : "0123456789ABCDEF";
        std::string digits;
        // Takes four bits at a time from the low end. The body runs at least once, so zero prints
        // 0. The sign is not used, since negative values arrive as two's complement bits.
        do {
            digits.insert(digits.begin(), alphabet[bits & 0xF]);
            bits >>= 4;
        } while (bits != 0);
        if (static_cast<int>(digits.size()) < standard.precision)
            digits.insert(0, standard.precision - digits.size(), '0');
        return digits;
    }
    // An integer in the general form never switches to an exponent unless a precision asks for it.
    return FormatDecimal(FromMagnitude(negative, magnitude), isStandard ? &standard : nullptr, format,
                         std::numeric_limits<int>::max());
}

bool IsSpace(char c) {
    // The range from tab to carriage return also covers line feed, vertical tab and form feed.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view TrimSpaces(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Folds ASCII letters only, which is enough for the fixed words it is compared with.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

template <class I>
bool ParseInteger(std::string_view text, I& out) {
    text = TrimSpaces(text);
    // from_chars takes a minus but not a plus, so the plus is removed here. A minus after it is
    // then no longer allowed, which makes "+-5" fail.
    bool plus = !text.empty() && text[0] == '+';
    if (plus) text.remove_prefix(1);
    size_t firstDigit = !plus && !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() <= firstDigit || text[firstDigit] < '0' || text[firstDigit] > '9') return false;
    I value{};
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
    out = value;
    return true;
}

// Rough decimal magnitude of a number pattern that did not fit: positive means it overflowed.
bool IsOverflow(std::string_view text) {
    // Expects an unsigned pattern that from_chars has already accepted in full, since it checks no
    // syntax of its own.
    size_t i = 0;
    int leadingIntDigits = 0, fractionZeros = 0;
    bool seenNonZero = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        if (text[i] != '0') seenNonZero = true;
        if (seenNonZero) ++leadingIntDigits;
        ++i;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        // Zeros after the point matter only while no other digit has been seen; they push the
        // magnitude down.
        while (!seenNonZero && i < text.size() && text[i] == '0') {
            ++fractionZeros;
            ++i;
        }
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    }
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negative = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        // The cap stops a very long exponent from overflowing while leaving it large enough to
        // decide the sign.
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            exponent = std::min(exponent * 10 + (text[i] - '0'), 1000000000LL);
        if (negative) exponent = -exponent;
    }
    // "1e400" gives 400 + 1 and overflows; "0.001e-400" gives -400 - 2 and counts as too small.
    long long magnitude = exponent + (leadingIntDigits > 0 ? leadingIntDigits : -fractionZeros);
    return magnitude > 0;
}

template <class F>
bool ParseFloating(std::string_view text, F& out) {
    text = TrimSpaces(text);
    bool negative = false;
    std::string_view body = text;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    if (EqualsIgnoreCase(body, "Infinity")) {
        out = negative ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
        return true;
    }
    // Comparing the sizes also refuses "+NaN", because removing a sign made the body shorter.
    if (EqualsIgnoreCase(body, "NaN") && !negative && text.size() == body.size()) {
        out = std::numeric_limits<F>::quiet_NaN();
        return true;
    }
    // from_chars also knows "inf" and "nan"; the runtime does not.
    if (body.empty() || !(body[0] == '.' || (body[0] >= '0' && body[0] <= '9'))) return false;
    F value{};
    // Parses without the sign, which is applied at the end, so "-0" yields negative zero and a
    // second sign is refused above.
    auto result = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    if (result.ptr != body.data() + body.size()) return false;
    if (result.ec == std::errc::result_out_of_range) {
        // Out of range is not a failure: "1e400" succeeds as infinity and "1e-400" as zero.
        // from_chars reports both cases with the same code, so the text has to tell them apart.
        value = IsOverflow(body) ? std::numeric_limits<F>::infinity() : F(0);
    } else if (result.ec != std::errc()) {
        return false;
    }
    out = negative ? -value : value;
    return true;
}

}  // namespace

std::string NumberText::ToString(float value) {
    // An empty format is not refused for any value, so the optional always holds a text here.
    return *TryFormat(value, {});
}
std::string NumberText::ToString(double value) {
    return *TryFormat(value, {});
}

std::string NumberText::ToString(float value, std::string_view format) {
    auto text = TryFormat(value, format);
    return text ? *text : BadFormat(format);
}

std::string NumberText::ToString(double value, std::string_view format) {
    auto text = TryFormat(value, format);
    return text ? *text : BadFormat(format);
}

std::optional<std::string> NumberText::TryFormat(float value, std::string_view format) {
    // The last argument is the digit count above which the general form uses an exponent: 1e7
    // prints as 1E+07 for a float but as 10000000 for a double, whose limit is 15.
    return FormatFloating(value, format, 7);
}

std::optional<std::string> NumberText::TryFormat(double value, std::string_view format) {
    return FormatFloating(value, format, 15);
}

std::optional<std::string> NumberText::TryFormatSigned(std::int64_t value, int byteWidth,
                                                       std::string_view format) {
    std::uint64_t bits = static_cast<std::uint64_t>(value);
    // Cuts the sign extension down to the original width, so -1 from one byte prints FF with "X".
    // Eight bytes skip this because shifting by 64 is undefined.
    if (byteWidth < 8) bits &= (std::uint64_t{1} << (8 * byteWidth)) - 1;
    // Negated as unsigned, since negating the lowest int64_t directly would overflow.
    std::uint64_t magnitude =
        value < 0 ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    return FormatInteger(value < 0, magnitude, bits, format);
}

// A widened unsigned value has no sign bits to cut off, so the width is not needed.
std::optional<std::string> NumberText::TryFormatUnsigned(std::uint64_t value, int /*byteWidth*/,
                                                         std::string_view format) {
    return FormatInteger(false, value, value, format);
}

// The type of out sets the accepted range. A false result leaves out unchanged, as in the other
// three parsers.
bool NumberText::TryParseInt(std::string_view text, int& out) {
    return ParseInteger(text, out);
}
bool NumberText::TryParseInt64(std::string_view text, std::int64_t& out) {
    return ParseInteger(text, out);
}
bool NumberText::TryParseFloat(std::string_view text, float& out) {
    return ParseFloating(text, out);
}
bool NumberText::TryParseDouble(std::string_view text, double& out) {
    return ParseFloating(text, out);
}

// The empty text it returns looks like any other result, so callers that must notice a bad format
// should use TryFormat.
std::string NumberText::BadFormat(std::string_view format) {
    Debug::LogError("NumberText: bad number format \"" + std::string(format) + "\"");
    return {};
}

}  // namespace engine
