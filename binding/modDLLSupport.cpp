/*
 * Finds, loads and unloads the core library for the whole process, and turns its results into
 * texts. An export's first call reaches resolveExport, which loads the library if no handle is
 * held and returns the symbol's address or throws CoreLibraryError. initCoreLibrary makes the
 * first such calls at start-up and turns a throw into a stored message. resetBinding drops the
 * handle and raises bindingGeneration, so addresses cached by the bound exports are not used
 * again.
 */
#include "binding/modDLLSupport.h"

#include "platform/AnsiCodePage.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>

#include <dlfcn.h>

namespace modDLLSupport {

std::atomic<uint32_t> bindingGeneration { 1 };
QString coreLibraryErrorText;
int16_t coreLibraryOK = 0;
CorvalibSystemTime hiresTimeStamp {};

namespace {

// The lock guards the other three fields. It is held during the load too, so two threads making
// first calls cannot both load the library.
struct Binding
{
    std::mutex lock;
    void *handle = nullptr;
    std::string folder;
    bool folderSet = false;
};

Binding &binding()
{
    // Built at first use, so an export called while other files' globals are still being
    // constructed finds a ready lock.
    static Binding instance;
    return instance;
}

std::string executableFolder()
{
    std::error_code error;
    // The error_code overload does not throw; a failed read returns an empty folder, and
    // loadLibrary then goes straight to the default search.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : executable.parent_path().string();
}

// The program's own folder first, where the library is delivered; then the default search. A
// folder set by the caller is the only place looked at, so that what it holds alone decides.
void *loadLibrary(const Binding &b)
{
    const std::string folder = b.folderSet ? b.folder : executableFolder();
    if (!folder.empty()) {
        const std::string path = folder + "/" + libraryFileName;
        // RTLD_NOW makes a library with unresolved functions fail here instead of at some later
        // call.
        if (void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
            return handle;
    }
    // A name without a slash makes dlopen use the system's search path.
    return b.folderSet ? nullptr : dlopen(libraryFileName, RTLD_NOW | RTLD_LOCAL);
}

constexpr int32_t errorSystemError = -103;
constexpr int32_t windowsErrorFileNotFound = 2;
constexpr int32_t windowsErrorTimeout = 121;
constexpr int winErrorBufferSize = 120;

QString sioCodeText(int32_t code)
{
    switch (code) {
    case -1:
        return QStringLiteral("Invalid COM port name");
    case -2:
        return QStringLiteral("COM port already open");
    case -3:
        return QStringLiteral("Cannot open COM port");
    case -4:
        return QStringLiteral("Unable to allocate memory");
    case -5:
        return QStringLiteral("Error in default parameters");
    case -10:
        return QStringLiteral("Hardware not present");
    case -11:
        return QStringLiteral("Unsupported byte size");
    case -12:
        return QStringLiteral("Unsupported baud rate");
    case -100:
        return QStringLiteral("No data");
    case -101:
        return QStringLiteral("Parameter out of range");
    case -105:
        return QStringLiteral("Cannot allocate memory for buffers");
    case -106:
        return QStringLiteral("Cannot start thread");
    default:
        return QStringLiteral("Error code %1").arg(code);
    }
}

QString systemErrorText()
{
    std::array<char, winErrorBufferSize> buffer;
    buffer.fill(' ');
    const int32_t number = SioWinError(buffer.data(), winErrorBufferSize);
    if (number == windowsErrorFileNotFound)
        return QStringLiteral("Device not available.");
    if (number == windowsErrorTimeout)
        return QStringLiteral("Windows error #%1 - Timeout").arg(number);
    // The text ends at the first NUL, or fills all 120 characters if there is none; the blanks put
    // in beforehand keep the buffer from being read uninitialised.
    const auto end = std::find(buffer.begin(), buffer.end(), '\0');
    const QByteArray message(buffer.data(), static_cast<qsizetype>(end - buffer.begin()));
    return QStringLiteral("Windows error #%1 - ").arg(number) + AnsiCodePage::decode(message);
}

} // namespace

// Does not touch a library already loaded. To switch folders, call resetBinding first and this
// second, because the reset also forgets the folder.
void setLibraryFolder(const QString &folder)
{
    Binding &b = binding();
    std::lock_guard guard(b.lock);
    b.folder = folder.toStdString();
    b.folderSet = true;
}

void resetBinding()
{
    Binding &b = binding();
    std::lock_guard guard(b.lock);
    if (b.handle != nullptr)
        dlclose(b.handle);
    b.handle = nullptr;
    b.folder.clear();
    b.folderSet = false;
    // Every bound export looks its address up again at its next call.
    bindingGeneration.fetch_add(1, std::memory_order_acq_rel);
    coreLibraryErrorText.clear();
    coreLibraryOK = 0;
    hiresTimeStamp = {};
}

void *resolveExport(const char *name)
{
    Binding &b = binding();
    std::lock_guard guard(b.lock);
    // A failed load leaves the handle null, so the next call of an unbound export tries again.
    if (b.handle == nullptr)
        b.handle = loadLibrary(b);
    if (b.handle == nullptr)
        throw CoreLibraryError(std::string("cannot load ") + libraryFileName);
    void *address = dlsym(b.handle, name);
    if (address == nullptr)
        throw CoreLibraryError(std::string(libraryFileName) + " has no export " + name);
    return address;
}

bool isCompatibleVersion(int32_t version)
{
    const auto bits = static_cast<uint32_t>(version);
    // 132107 is 0x02040B: the middle 16 bits are 0x0204 and the low byte is 11, so it passes.
    // 0x020500 fails, since major and minor must match exactly.
    return ((bits >> 8) & 0xFFFF) == 0x0204 && (bits & 0xFF) >= 11;
}

QString formatLibraryVersion(int32_t version)
{
    // For 132107: 132107 / 65536 = 2, 516 % 256 = 4 and 132107 % 256 = 11.
    return QStringLiteral("V%1.%2.%3").arg(version / 65536).arg((version / 256) % 256).arg(version % 256);
}

bool initCoreLibrary()
{
    coreLibraryErrorText.clear();
    const QString file = QString::fromLatin1(libraryFileName);
    try {
        // The first bound call, so a library that cannot be loaded throws here and goes to the
        // catch below.
        const int32_t version = libInit();
        libInitHiresTime(0);
        coreLibraryOK = isCompatibleVersion(version) ? -1 : 0;
        if (coreLibraryOK == 0) {
            coreLibraryErrorText
                = QStringLiteral("Wrong version of '%1'. Required version is %2, but the file has %3.")
                      .arg(file, formatLibraryVersion(requiredLibraryVersion), formatLibraryVersion(version));
        }
    } catch (const CoreLibraryError &) {
        coreLibraryOK = 0;
        coreLibraryErrorText = QStringLiteral("Could not find '%1'").arg(file);
    }
    return coreLibraryOK != 0;
}

bool refreshHiresTime()
{
    return libGetHiresTime(&hiresTimeStamp) != 0;
}

// Only -103 calls into the library, so only that code can throw CoreLibraryError; the other texts
// are fixed here.
QString sioErrorText(int32_t code)
{
    return code == errorSystemError ? systemErrorText() : sioCodeText(code);
}

} // namespace modDLLSupport
