// SPDX-License-Identifier: GPL-3.0-or-later
#include "shown_text.h"

#include <cstddef>

#include "mervolt/calc/failures.h"
#include "mervolt/calc/numtext.h"

namespace mervolt::main::testing {

namespace {

// Skips the digits at `at`; false when there are none.
bool SkipDigits(std::string_view text, std::size_t& at)
{
    const std::size_t start = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9')
        ++at;
    return at > start;
}

// One walk of `at` through the text, part by part. It passes only if the walk stops at the very
// end, so the trailing blank in "1 " fails. The value is not judged here: "166.670" still passes.
bool HasWrittenShape(std::string_view text, char separator)
{
    constexpr std::size_t kLongestWritten = 23;
    if (text.size() > kLongestWritten)
        return false;
    std::size_t at = 0;
    if (at < text.size() && text[at] == '-')
        ++at;
    if (!SkipDigits(text, at))
        return false;
    // ++at steps over the separator before digits are looked for. In "1." that leaves at = 2, the
    // end of the text, so SkipDigits finds none and the text fails.
    if (at < text.size() && text[at] == separator && !SkipDigits(text, ++at))
        return false;
    if (at < text.size() && text[at] == 'E') {
        ++at;
        if (at < text.size() && text[at] == '-')
            ++at;
        if (!SkipDigits(text, at))
            return false;
    }
    return at == text.size();
}

}  // namespace

bool IsWrittenNumber(std::string_view text, char separator)
{
    if (!HasWrittenShape(text, separator))
        return false;
    // The round trip catches what the shape lets through, such as leading or trailing zeros. A
    // text that StrToFloat rejects by throwing is an ordinary "no".
    try {
        return calc::FloatToStr(calc::StrToFloat(text, separator), separator) == text;
    } catch (const calc::Exception&) {
        return false;
    }
}

// The order matters: on an empty text ends_with fails first, so size() - 1 cannot wrap around.
bool IsPowerText(std::string_view text, char separator)
{
    return text.ends_with('W') && IsWrittenNumber(text.substr(0, text.size() - 1), separator);
}

}  // namespace mervolt::main::testing
