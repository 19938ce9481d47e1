#pragma once

#include <ddcutil_c_api.h>
#include <ddcutil_macros.h>

#include <string>

// The libddcutil functions the DDC/CI back end calls, found in the library
// loaded at run time; their types come from the library's own header.
namespace platform::panelink::ddcutil {

static_assert(DDCUTIL_VMAJOR == 1, "built for the libddcutil 1.x interface (libddcutil.so.4)");
inline constexpr const char* kLibraryName = "libddcutil.so.4";

struct Api {
    decltype(&ddca_enable_usb_display_detection) enableUsbDisplayDetection = nullptr;
    decltype(&ddca_set_max_tries) setMaxTries = nullptr;
    decltype(&ddca_enable_verify) enableVerify = nullptr;
    decltype(&ddca_set_fout) setFout = nullptr;
    decltype(&ddca_set_ferr) setFerr = nullptr;
    decltype(&ddca_get_display_info_list2) getDisplayInfoList = nullptr;
    decltype(&ddca_free_display_info_list) freeDisplayInfoList = nullptr;
    decltype(&ddca_redetect_displays) redetectDisplays = nullptr;
    decltype(&ddca_create_busno_display_identifier) createBusDisplayIdentifier = nullptr;
    decltype(&ddca_free_display_identifier) freeDisplayIdentifier = nullptr;
    decltype(&ddca_get_display_ref) getDisplayRef = nullptr;
    decltype(&ddca_open_display2) openDisplay = nullptr;
    decltype(&ddca_close_display) closeDisplay = nullptr;
    decltype(&ddca_get_capabilities_string) getCapabilitiesString = nullptr;
    decltype(&ddca_get_non_table_vcp_value) getNonTableValue = nullptr;
    decltype(&ddca_set_non_table_vcp_value) setNonTableValue = nullptr;
    decltype(&ddca_get_table_vcp_value) getTableValue = nullptr;
    decltype(&ddca_set_table_vcp_value) setTableValue = nullptr;
    decltype(&ddca_free_table_vcp_value) freeTableValue = nullptr;
};

// The loaded library, configured once for the whole process (no USB display
// detection, bounded tries); nullptr when it cannot be loaded.
const Api* api();

// Why the library could not be loaded; empty when it was.
std::string loadError();

}  // namespace platform::panelink::ddcutil
