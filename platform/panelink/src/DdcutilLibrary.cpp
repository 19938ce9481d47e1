/*
 * Implements the DDC/CI library interface on top of the libddcutil function table. Each operation
 * first obtains the table through preparedApi(), which also applies the per-thread settings, and
 * reports LibraryMissing if there is none. open() stores the handle that register, table and
 * capability calls need, and those return Failed without it. Status numbers become DdcResult
 * values in one place, and memory handed out by the library is released before returning. A
 * process-wide count of open displays decides whether detection may start afresh.
 */
#include "platform/panelink/DdcutilLibrary.h"

#include <ddcutil_status_codes.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <limits>

#include "DdcutilApi.h"

namespace platform::panelink {

namespace {

// Displays open in this process: detection starts anew only when none is,
// since it invalidates every open display.
std::atomic<int> openDisplays{0};
std::atomic<bool> detectedBefore{false};

// libddcutil's message and verification settings belong to each thread.
void prepareThread(const ddcutil::Api& api) {
    // Kept per thread, so a second thread using the library gets the settings applied too.
    thread_local bool prepared = false;
    if (prepared) return;
    api.setFout(nullptr);
    api.setFerr(nullptr);
    api.enableVerify(false);
    prepared = true;
}

const ddcutil::Api* preparedApi() {
    const ddcutil::Api* api = ddcutil::api();
    if (api != nullptr) prepareThread(*api);
    return api;
}

}  // namespace

// The grouping also steers retries: retryRead() repeats NoAnswer and Garbage and stops on
// everything else, so moving a status between groups changes how often the monitor is asked.
// System errors arrive as negated errno values. Statuses not listed become Failed, which is not
// retried.
DdcResult resultOfDdcutilStatus(int status) {
    switch (status) {
        case DDCRC_OK: return DdcResult::Ok;
        case DDCRC_NULL_RESPONSE:
        case DDCRC_ALL_RESPONSES_NULL:
        case DDCRC_RETRIES:
        case DDCRC_READ_EDID:
        case DDCRC_INVALID_DISPLAY:
        case DDCRC_NOT_FOUND:
        case -EIO:
        case -ENXIO:
        case -EREMOTEIO:
        case -ETIMEDOUT:
        case -EAGAIN:
        case -ENODEV:
        case -ENOENT: return DdcResult::NoAnswer;
        case DDCRC_DDC_DATA:
        case DDCRC_MULTI_PART_READ_FRAGMENT:
        case DDCRC_ALL_TRIES_ZERO:
        case DDCRC_READ_ALL_ZERO:
        case DDCRC_INVALID_EDID:
        case DDCRC_BAD_DATA:
        case DDCRC_VERIFY: return DdcResult::Garbage;
        case DDCRC_REPORTED_UNSUPPORTED:
        case DDCRC_DETERMINED_UNSUPPORTED: return DdcResult::Unsupported;
        case DDCRC_ARG:
        case DDCRC_INVALID_OPERATION:
        case DDCRC_UNKNOWN_FEATURE: return DdcResult::InvalidRequest;
        case -EACCES:
        case -EPERM: return DdcResult::AccessDenied;
        case DDCRC_LOCKED:
        case DDCRC_ALREADY_OPEN:
        case -EBUSY: return DdcResult::Busy;
        default: return DdcResult::Failed;
    }
}

DdcutilLibrary::DdcutilLibrary() = default;

// Gives the function table only when the library is loaded and a display is open. unusable is set
// in either case, but has meaning only when nullptr is returned; it tells a missing library from a
// missing handle.
const ddcutil::Api* DdcutilLibrary::apiForOpenDisplay(DdcResult& unusable) const {
    const ddcutil::Api* api = preparedApi();
    unusable = api == nullptr ? DdcResult::LibraryMissing : DdcResult::Failed;
    return api != nullptr && m_handle != nullptr ? api : nullptr;
}

DdcutilLibrary::~DdcutilLibrary() { close(); }

std::string DdcutilLibrary::loadError() { return ddcutil::loadError(); }

DdcResult DdcutilLibrary::detect(std::vector<DdcDisplay>& displays) {
    const ddcutil::Api* api = preparedApi();
    if (api == nullptr) return DdcResult::LibraryMissing;
    // exchange() must stay the first operand so that it runs on each call. The first detection
    // finds it false and skips the redetection; later ones renew the library's display list unless
    // a display is open, in which case the existing list is used.
    if (detectedBefore.exchange(true) && openDisplays.load() == 0) api->redetectDisplays();
    DDCA_Display_Info_List* list = nullptr;
    // The first argument asks for displays that do not answer DDC/CI as well, so that callers can
    // tell a silent monitor from an absent one.
    const DDCA_Status status = api->getDisplayInfoList(true, &list);
    if (status != DDCRC_OK || list == nullptr) return status != DDCRC_OK ? resultOfDdcutilStatus(status)
                                                                         : DdcResult::Failed;
    // The caller's list is replaced only now, so a failed detection leaves it as it was.
    displays.clear();
    for (int i = 0; i < list->ct; ++i) {
        const DDCA_Display_Info& info = list->info[i];
        // The bus number read below is valid only for I2C displays; for others the path union
        // holds something else.
        if (info.path.io_mode != DDCA_IO_I2C) continue;
        DdcDisplay display;
        display.busNumber = info.path.path.i2c_busno;
        // std::copy does not check the destination, so the edid array must be at least as long as
        // the library's.
        std::copy(std::begin(info.edid_bytes), std::end(info.edid_bytes), display.edid.begin());
        // The library numbers working displays from 1 and gives the others a value that is not
        // positive.
        display.answersDdc = info.dispno > 0;
        displays.push_back(display);
    }
    api->freeDisplayInfoList(list);
    return DdcResult::Ok;
}

// Closes any display opened earlier, then goes from bus number to identifier to display reference
// to handle. A failure at any step returns with no display open.
DdcResult DdcutilLibrary::open(int busNumber) {
    close();
    const ddcutil::Api* api = preparedApi();
    if (api == nullptr) return DdcResult::LibraryMissing;
    DDCA_Display_Identifier identifier = nullptr;
    DDCA_Status status = api->createBusDisplayIdentifier(busNumber, &identifier);
    if (status != DDCRC_OK) return resultOfDdcutilStatus(status);
    DDCA_Display_Ref reference = nullptr;
    status = api->getDisplayRef(identifier, &reference);
    // Released before the status is checked, so a failed lookup does not leak the identifier.
    api->freeDisplayIdentifier(identifier);
    if (status != DDCRC_OK) return resultOfDdcutilStatus(status);
    DDCA_Display_Handle handle = nullptr;
    status = api->openDisplay(reference, false, &handle);
    if (status != DDCRC_OK) return resultOfDdcutilStatus(status);
    // The handle and the count change together, after the last step that can fail; close() undoes
    // both, which keeps the count equal to the handles held.
    m_handle = handle;
    ++openDisplays;
    return DdcResult::Ok;
}

void DdcutilLibrary::close() {
    // Without this test a second close() would lower the count again, and detect() would misjudge
    // whether displays are open.
    if (m_handle == nullptr) return;
    if (const ddcutil::Api* api = preparedApi()) api->closeDisplay(m_handle);
    m_handle = nullptr;
    --openDisplays;
}

DdcResult DdcutilLibrary::capabilities(std::string& text) {
    DdcResult unusable = DdcResult::Ok;
    const ddcutil::Api* api = apiForOpenDisplay(unusable);
    if (api == nullptr) return unusable;
    char* answer = nullptr;
    const DDCA_Status status = api->getCapabilitiesString(m_handle, &answer);
    if (status == DDCRC_OK && answer != nullptr) text = answer;
    // The string is allocated by the library and belongs to the caller. It is freed after the copy
    // on every path; free() accepts nullptr.
    std::free(answer);
    if (status != DDCRC_OK) return resultOfDdcutilStatus(status);
    return answer != nullptr ? DdcResult::Ok : DdcResult::Garbage;
}

DdcResult DdcutilLibrary::readRegister(std::uint8_t code, VcpReading& reading) {
    DdcResult unusable = DdcResult::Ok;
    const ddcutil::Api* api = apiForOpenDisplay(unusable);
    if (api == nullptr) return unusable;
    DDCA_Non_Table_Vcp_Value value{};
    const DDCA_Status status = api->getNonTableValue(m_handle, code, &value);
    if (status != DDCRC_OK) return resultOfDdcutilStatus(status);
    // The value comes as separate high and low bytes: sh 0x01 and sl 0x2C give 0x012C, which is
    // 300. writeRegister() splits a value the opposite way.
    reading.current = static_cast<std::uint16_t>((value.sh << 8) | value.sl);
    reading.maximum = static_cast<std::uint16_t>((value.mh << 8) | value.ml);
    return DdcResult::Ok;
}

DdcResult DdcutilLibrary::writeRegister(std::uint8_t code, std::uint16_t value) {
    DdcResult unusable = DdcResult::Ok;
    const ddcutil::Api* api = apiForOpenDisplay(unusable);
    if (api == nullptr) return unusable;
    return resultOfDdcutilStatus(api->setNonTableValue(m_handle, code, static_cast<std::uint8_t>(value >> 8),
                                                       static_cast<std::uint8_t>(value & 0xFF)));
}

DdcResult DdcutilLibrary::readTable(std::uint8_t code, std::vector<std::uint8_t>& bytes) {
    DdcResult unusable = DdcResult::Ok;
    const ddcutil::Api* api = apiForOpenDisplay(unusable);
    if (api == nullptr) return unusable;
    DDCA_Table_Vcp_Value* value = nullptr;
    const DDCA_Status status = api->getTableValue(m_handle, code, &value);
    if (status != DDCRC_OK) return resultOfDdcutilStatus(status);
    if (value == nullptr) return DdcResult::Garbage;
    // An empty table may come with a null pointer, which is a valid empty range; a null pointer
    // with a nonzero count is a malformed reply.
    const bool hasBytes = value->bytect == 0 || value->bytes != nullptr;
    if (hasBytes) bytes.assign(value->bytes, value->bytes + value->bytect);
    // Must follow the copy above, since it releases the bytes along with the structure.
    api->freeTableValue(value);
    return hasBytes ? DdcResult::Ok : DdcResult::Garbage;
}

DdcResult DdcutilLibrary::writeTable(std::uint8_t code, std::span<const std::uint8_t> bytes) {
    DdcResult unusable = DdcResult::Ok;
    const ddcutil::Api* api = apiForOpenDisplay(unusable);
    if (api == nullptr) return unusable;
    // The count field has 16 bits. A size of 65536 would be cut to 0 by the cast below, so
    // anything over 65535 is rejected.
    if (bytes.size() > std::numeric_limits<std::uint16_t>::max()) return DdcResult::InvalidRequest;
    // The library takes the bytes through a non-const pointer and only reads them.
    std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
    DDCA_Table_Vcp_Value value{static_cast<std::uint16_t>(copy.size()), copy.data()};
    return resultOfDdcutilStatus(api->setTableValue(m_handle, code, &value));
}

}  // namespace platform::panelink
