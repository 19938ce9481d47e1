/*
 * Gives the display tests their inputs: EDID blocks patched from real ones, a temporary folder
 * shaped like the kernel's DRM tree, a fixed screen list, invented model tables and one shared Qt
 * application. An EDID is read from a fixture, edited in place and given a new checksum, and can
 * then be written into a DrmTree for a display source to read. The tables and the patched EDIDs
 * belong together, since both use the maker's packed vendor code.
 */
#pragma once

#include <QGuiApplication>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "displays/MonitorManagement.h"
#include "displays/ScreenList.h"

namespace app::displays::testing {

namespace fs = std::filesystem;

// A file that cannot be opened yields an empty vector. The helpers that patch bytes index up to
// 127, so they need a fixture of at least one whole block.
inline std::vector<std::uint8_t> fixtureEdid(const std::string& name) {
    std::ifstream in(fs::path(LUMIVANE_EDID_FIXTURES) / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sets the last byte so that the 128 bytes of the base block add up to a multiple of 256. If the
// others sum to 1076, the remainder is 52 and the byte becomes 204. The outer modulo turns 256
// into 0 when the sum already fits.
inline void fixChecksum(std::vector<std::uint8_t>& edid) {
    edid[127] = 0;
    const unsigned sum = std::accumulate(edid.begin(), edid.begin() + 128, 0U);
    edid[127] = static_cast<std::uint8_t>((256U - sum % 256U) % 256U);
}

// A real EDID given another manufacturer id and monitor name (in the real
// block's own name descriptor), with its checksum made good again.
inline std::vector<std::uint8_t> relabelled(const std::string& fixture, const std::string& vendor,
                                            const std::string& name) {
    std::vector<std::uint8_t> edid = fixtureEdid(fixture);
    // Each letter takes five bits, with A as 1. "QXR" is 17, 24, 18, giving 17 * 1024 + 24 * 32 +
    // 18 = 18194, or 0x4712, stored high byte first.
    const auto packed = static_cast<std::uint16_t>((vendor[0] - '@') << 10 | (vendor[1] - '@') << 5 | (vendor[2] - '@'));
    edid[8] = static_cast<std::uint8_t>(packed >> 8);
    edid[9] = static_cast<std::uint8_t>(packed & 0xFF);
    // The base block has four 18-byte descriptors, at 54, 72, 90 and 108. Zeros in the first two
    // bytes mark one that is not a timing, and tag 0xFC marks the monitor name. Without such a
    // descriptor the name stays as it was.
    for (int offset = 54; offset <= 108; offset += 18) {
        if (edid[offset] == 0 && edid[offset + 1] == 0 && edid[offset + 3] == 0xFC) {
            // The text field is exactly 13 bytes. "QX27B" becomes five letters, a newline and
            // seven spaces, while a 13-letter name fills the field and gets no newline.
            std::string field = name.substr(0, 13);
            if (field.size() < 13) field += '\n';
            field.resize(13, ' ');
            std::copy(field.begin(), field.end(), edid.begin() + offset + 5);
        }
    }
    fixChecksum(edid);
    return edid;
}

// A maker's monitor ("QXR") built from a real EDID.
inline std::vector<std::uint8_t> makerEdid(const std::string& name,
                                           const std::string& fixture = "Digital_Philips_PHLC253_55A71DF211FB.bin") {
    return relabelled(fixture, MonitorManagement::kMakerVendorName, name);
}

// A /sys/class/drm lookalike in a temporary folder.
class DrmTree {
public:
    // The process id separates test programs running at the same time, and the counter separates
    // trees within one program.
    DrmTree() : m_root(fs::temp_directory_path() / ("lumivane-drm-" + std::to_string(::getpid()) + "-" +
                                                     std::to_string(s_count++))) {
        fs::create_directories(m_root / "card0");
    }
    ~DrmTree() {
        // The error_code overload reports a failed removal without throwing, which a destructor
        // must not do.
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }
    // A copy would share the folder, and the first one destroyed would delete it under the other.
    DrmTree(const DrmTree&) = delete;
    DrmTree& operator=(const DrmTree&) = delete;

    // The EDID is written even for a disconnected connector, so tests can check that the status
    // decides. Empty bytes give an empty edid file.
    void addConnector(const std::string& entry, bool connected, const std::vector<std::uint8_t>& edid) {
        const fs::path folder = m_root / entry;
        fs::create_directories(folder);
        std::ofstream(folder / "status") << (connected ? "connected\n" : "disconnected\n");
        std::ofstream out(folder / "edid", std::ios::binary);
        out.write(reinterpret_cast<const char*>(edid.data()), static_cast<std::streamsize>(edid.size()));
    }
    const fs::path& root() const { return m_root; }

private:
    static inline int s_count = 0;
    fs::path m_root;
};

class FakeScreenList final : public IScreenList {
public:
    explicit FakeScreenList(std::vector<ScreenSnapshot> screens) : m_screens(std::move(screens)) {}
    std::optional<std::vector<ScreenSnapshot>> screens() const override { return m_screens; }

private:
    std::vector<ScreenSnapshot> m_screens;
};

// Invented models: two supported names of type 1, one of type 2, a product
// line, and id tables.
inline MonitorManagement::Tables inventedTables() {
    MonitorManagement::Tables tables;
    tables.supportedNames.names = {"QX24A", "QX27B", "QX Line", "QX Renamed"};
    tables.supportedNames.namesType2 = {"QX Office"};
    // 0x4712 is the packed form of "QXR", so this row applies to EDIDs from makerEdid once their
    // product id is 0x2401.
    tables.productIdModelNames = {{0x2401, 0x4712, "QX Renamed"}};
    tables.modelNames.directModelNames = {"QX24A"};
    tables.modelNames.modelIdNames = {{10, "QX27B"}, {12, "QX32C"}};
    tables.modelNames.extendedModelIdNames = {{89, "QX32X"}};
    tables.modelNames.productLineName = "QX Line";
    return tables;
}

// One QGuiApplication for the test program (on the platform CTest chose).
inline QGuiApplication& guiApplication() {
    // QGuiApplication keeps a reference to argc and uses argv for its whole life, so both are
    // static. The application is created on the first call and never deleted.
    static int argc = 1;
    static char name[] = "app_displays_tests";
    static char* argv[] = {name, nullptr};
    static auto* application = new QGuiApplication(argc, argv);
    return *application;
}

}  // namespace app::displays::testing
