// SPDX-License-Identifier: GPL-3.0-or-later
#include "mervolt/calc/failures.h"

namespace mervolt::calc {

// Quotes the rejected text unchanged. StrToFloat throws this both for text outside the grammar and
// for a value that overflows while being read.
EConvertError EConvertError::malformedNumber(std::string_view text)
{
    std::string message;
    // The fixed wording takes 36 bytes in UTF-8, both quotes included, so 40 spares a
    // reallocation.
    message.reserve(text.size() + 40);
    message += '\'';
    message += text;
    message += "' ist kein gültiger Gleitkommawert";
    return EConvertError(std::move(message));
}

EOutOfResources::EOutOfResources() : Exception("Nicht genügend Timer verfügbar") {}
EZeroDivide::EZeroDivide() : EMathError("Gleitkommadivision durch Null") {}
EInvalidOp::EInvalidOp() : EMathError("Ungültige Gleitkommaoperation") {}
EOverflow::EOverflow() : EMathError("Gleitkommaüberlauf") {}
EUnderflow::EUnderflow() : EMathError("Gleitkommaunterlauf") {}

const std::string& MessageOf(const Failure& failure)
{
    // Without the spelled-out return type the lambda would return a copy, leaving the caller a
    // dangling reference.
    return std::visit([](const Exception& kind) -> const std::string& { return kind.message(); }, failure);
}

// Appends a full stop unless the last byte sorts at or below '.': "Gleitkommaüberlauf" gains one,
// while an empty text or one ending in "!" or "." stays unchanged.
std::string ReportText(std::string_view message)
{
    std::string text(message);
    // Compare as unsigned bytes: the last byte of a UTF-8 letter is >= 0x80.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

}  // namespace mervolt::calc
