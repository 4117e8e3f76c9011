/*
 * Calls the registration function of each serial, FTDI, Kestro, pipe and HID module in turn; a new
 * module with tables or a stop at unload gets its call here.
 */
#include "corvalib/library_modules.h"

#include "corvalib/ftdi/d2xx_binding.h"
#include "corvalib/ftdi/ftdi_monitor.h"
#include "corvalib/ftdi/kestro_monitor.h"
#include "corvalib/hid/hid_api.h"
#include "corvalib/hid/hid_device.h"
#include "corvalib/pipe/pipe_client.h"
#include "corvalib/serial/com_worker.h"

namespace corvalib {

void registerLibraryModules()
{
    registerSerialPorts();
    registerFtdiMonitors();
    registerKestroMonitors();
    registerPipeClients();
    registerHidDevices();
    registerFtdiBinding();
    registerHidapi();
}

} // namespace corvalib
