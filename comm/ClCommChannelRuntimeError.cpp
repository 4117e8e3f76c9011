/*
 * Turns the exception being handled into the number and text that the channel reports as its last
 * error.
 */
#include "comm/ClCommChannelRuntimeError.h"

#include "binding/modDLLSupport.h"
#include "comm/SocketErrors.h"
#include "sequence/InternalError.h"

#include <exception>
#include <new>

namespace {

// The numbers the program's run-time reports carry for these failures.
constexpr int32_t errorOverflow = 6;
constexpr int32_t errorOutOfMemory = 7;
constexpr int32_t errorLoadingLibrary = 48;
constexpr int32_t errorInvalidCall = 5;

} // namespace

QString ChannelRuntimeError::formatted() const
{
    // For overflow() this gives "Overflow (#6)".
    return description + QStringLiteral(" (#") + QString::number(number) + QLatin1Char(')');
}

ChannelRuntimeError ChannelRuntimeError::overflow()
{
    return { errorOverflow, QStringLiteral("Overflow") };
}

ChannelRuntimeError ChannelRuntimeError::fromCurrentException()
{
    try {
        // Rethrowing lets the handlers below sort the exception by its type; with none being
        // handled, this statement ends the program through std::terminate.
        throw;
    } catch (const SocketOperationError &error) {
        return { error.number(), error.description() };
    } catch (const modDLLSupport::CoreLibraryError &error) {
        return { errorLoadingLibrary, QString::fromLocal8Bit(error.what()) };
    } catch (const InternalErrorException &error) {
        return { error.number(), error.message() };
    } catch (const std::bad_alloc &) {
        // Must stand before the std::exception handler: handlers are tried in order, and bad_alloc
        // derives from std::exception, so it would otherwise be reported as number 5.
        return { errorOutOfMemory, QStringLiteral("Out of memory") };
    } catch (const std::exception &error) {
        return { errorInvalidCall, QString::fromLocal8Bit(error.what()) };
    } catch (...) {
        return { errorInvalidCall, QStringLiteral("Unknown error") };
    }
}
