/*
 * Loads libddcutil at run time and fills a table of pointers to the functions the back end calls,
 * so the program can start without the library installed. The first call to api() or loadError()
 * triggers the load; both then answer from the same process-wide result. The table is handed out
 * only if every function was found, and USB detection and the retry limits are set before anyone
 * receives it.
 */
#include "DdcutilApi.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <string_view>

#include "platform/Logger.h"

namespace platform::panelink::ddcutil {

namespace {

// When ok is false, error holds the reason; the table may then be partly filled and must not be
// used.
struct Loaded {
    Api api;
    bool ok = false;
    std::string error;
};

// Tries bounded by these counts (the library's own defaults are 4, 10 and 8).
constexpr int kWriteOnlyTries = 3;
constexpr int kWriteReadTries = 4;
constexpr int kMultiPartTries = 3;

// Runs `load` with standard output going to a scratch file, whose text is
// logged instead: libddcutil reports what it finds while it loads. For that
// moment the whole process's standard output goes to the scratch file.
template <class Load>
void withStandardOutputLogged(Load load) {
    std::FILE* scratch = std::tmpfile();
    const int saved = scratch != nullptr ? ::dup(STDOUT_FILENO) : -1;
    // Without a scratch file or a saved descriptor there would be no way back, so the load runs
    // with its output unredirected.
    if (saved < 0) {
        if (scratch != nullptr) std::fclose(scratch);
        load();
        return;
    }
    // Empties the stdio buffer first, so text the program printed earlier goes to the real output
    // and not into the scratch file.
    std::fflush(stdout);
    ::dup2(::fileno(scratch), STDOUT_FILENO);
    load();
    // Needed before the descriptor is restored: text still buffered would otherwise appear on the
    // real output instead of in the log.
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    std::rewind(scratch);
    char line[512];
    // A line longer than 511 characters arrives in pieces and is logged as several entries.
    while (std::fgets(line, sizeof line, scratch) != nullptr) {
        std::string_view text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
        if (!text.empty()) log::write(log::Level::Info, "libddcutil: " + std::string(text));
    }
    std::fclose(scratch);
}

// The pointer type is deduced from the Api field passed in, so the cast always matches that
// field's declared signature.
template <class Function>
bool find(void* library, const char* name, Function& function, std::string& error) {
    void* symbol = ::dlsym(library, name);
    if (symbol == nullptr) {
        error = std::string(kLibraryName) + " lacks " + name;
        return false;
    }
    function = reinterpret_cast<Function>(symbol);
    return true;
}

Loaded load() {
    Loaded loaded;
    void* library = nullptr;
    // RTLD_NOW makes unresolved symbols fail here rather than at a later call, and RTLD_LOCAL
    // keeps the library's symbols out of global lookup.
    withStandardOutputLogged([&] { library = ::dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL); });
    if (library == nullptr) {
        const char* reason = ::dlerror();
        loaded.error = std::string(kLibraryName) + " cannot be loaded (install libddcutil4)" +
                       (reason != nullptr ? std::string(": ") + reason : std::string());
        return loaded;
    }
    Api& a = loaded.api;
    std::string& e = loaded.error;
    // The chain stops at the first missing function, so the error names that one.
    loaded.ok = find(library, "ddca_enable_usb_display_detection", a.enableUsbDisplayDetection, e) &&
                find(library, "ddca_set_max_tries", a.setMaxTries, e) &&
                find(library, "ddca_enable_verify", a.enableVerify, e) &&
                find(library, "ddca_set_fout", a.setFout, e) && find(library, "ddca_set_ferr", a.setFerr, e) &&
                find(library, "ddca_get_display_info_list2", a.getDisplayInfoList, e) &&
                find(library, "ddca_free_display_info_list", a.freeDisplayInfoList, e) &&
                find(library, "ddca_redetect_displays", a.redetectDisplays, e) &&
                find(library, "ddca_create_busno_display_identifier", a.createBusDisplayIdentifier, e) &&
                find(library, "ddca_free_display_identifier", a.freeDisplayIdentifier, e) &&
                find(library, "ddca_get_display_ref", a.getDisplayRef, e) &&
                find(library, "ddca_open_display2", a.openDisplay, e) &&
                find(library, "ddca_close_display", a.closeDisplay, e) &&
                find(library, "ddca_get_capabilities_string", a.getCapabilitiesString, e) &&
                find(library, "ddca_get_non_table_vcp_value", a.getNonTableValue, e) &&
                find(library, "ddca_set_non_table_vcp_value", a.setNonTableValue, e) &&
                find(library, "ddca_get_table_vcp_value", a.getTableValue, e) &&
                find(library, "ddca_set_table_vcp_value", a.setTableValue, e) &&
                find(library, "ddca_free_table_vcp_value", a.freeTableValue, e);
    if (!loaded.ok) return loaded;
    // Monitors on USB are left alone: the instruments on USB are not monitors.
    a.enableUsbDisplayDetection(false);
    a.setMaxTries(DDCA_WRITE_ONLY_TRIES, kWriteOnlyTries);
    a.setMaxTries(DDCA_WRITE_READ_TRIES, kWriteReadTries);
    a.setMaxTries(DDCA_MULTI_PART_TRIES, kMultiPartTries);
    return loaded;
}

const Loaded& loaded() {
    // A function-local static is initialized once even if several threads arrive together. A
    // failed load is kept as well, so installing the library takes effect only after a restart.
    static const Loaded instance = load();
    return instance;
}

}  // namespace

const Api* api() { return loaded().ok ? &loaded().api : nullptr; }

std::string loadError() { return loaded().error; }

}  // namespace platform::panelink::ddcutil
