/*
 * Keeps the process's table of HID openers by vendor and product id, which the set, clear and find
 * functions share. The table is created on first use, so static initialisers elsewhere may already
 * call them.
 */
#include "UsbIdOverrideTable.h"
#include "platform/devices/HidTransport.h"

namespace metrova::transport {
namespace {

platform::devices::UsbIdOverrideTable<HidTransportOpener>& overrides() {
    static platform::devices::UsbIdOverrideTable<HidTransportOpener> table;
    return table;
}

}  // namespace

void setHidTransportOverride(std::uint16_t vendorId, std::uint16_t productId, HidTransportOpener opener) {
    overrides().set(vendorId, productId, std::move(opener));
}

void clearHidTransportOverride(std::uint16_t vendorId, std::uint16_t productId) {
    overrides().clear(vendorId, productId);
}

HidTransportOpener hidTransportOverride(std::uint16_t vendorId, std::uint16_t productId) {
    // An empty function stands for "no override", so callers test the result before calling it.
    return overrides().find(vendorId, productId).value_or(HidTransportOpener{});
}

}  // namespace metrova::transport
