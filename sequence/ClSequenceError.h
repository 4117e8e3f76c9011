#pragma once

#include "sequence/Common_Function.h"

#include <QString>
#include <cstdint>

// The internal-error report of ClSequence, shared by the source files of the class.
namespace ClSequenceError {

[[noreturn]] inline void raise(int32_t number, const QString &message)
{
    Common_Function::raiseInternalError(number, message, QStringLiteral("ClSequence"));
}

} // namespace ClSequenceError
