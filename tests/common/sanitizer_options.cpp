// The sanitizers' settings for every test process, built in rather than passed through the
// environment, so that a test executable started by hand reports exactly as under CTest: any
// report fails the test. Unused in a build without sanitizers.
extern "C" {

const char *__asan_default_options()
{
    return "detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1";
}

const char *__ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}

const char *__tsan_default_options()
{
    return "halt_on_error=1:second_deadlock_stack=1";
}

// glibc keeps its time zone state under a lock of its own that ThreadSanitizer does not see: the
// library's clock asks for the zone on a worker thread while Qt's local-time conversions re-read
// it on the GUI thread, each inside that lock.
const char *__tsan_default_suppressions()
{
    return "race:tzset_internal\nrace:__tz_convert\nrace:__tzfile_compute\nrace:__tzfile_read\n";
}

const char *__lsan_default_options()
{
    return "suppressions=" TESS_LSAN_SUPPRESSIONS ":print_suppressions=0";
}
}
