#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "ProgramE2ETest.h"
#include "platform/testing/RootWindowProperties.h"
#include "platform/testing/XvfbServer.h"
#include "profiles/DefaultProfileFolders.h"

namespace screen_test {

// A file's bytes; none when it cannot be read.
inline std::vector<std::uint8_t> fileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The program on an X server of the test's own (when Xvfb is installed), with
// a client of the test's on its root window that stays connected, as in a
// session: the server keeps the properties the program sets and the test
// reads them back. Without Xvfb, `server` and `root` stay empty.
class ProgramOnItsOwnDisplay : public ProgramE2ETest {
protected:
    void beforeStart() override {
        if (!platform::testing::XvfbServer::isInstalled()) return;
        server = std::make_unique<platform::testing::XvfbServer>();
        setVariable("DISPLAY", server->displayName());
        root = std::make_unique<platform::testing::RootWindowProperties>(server->displayName());
    }

    // Gives the display `bytes` as the session's profile before the program
    // starts (from a `beforeStart` after this class's); they are `original`.
    void putSessionProfile(std::vector<std::uint8_t> bytes) {
        original = std::move(bytes);
        if (root) root->set("_ICC_PROFILE", original, "CARDINAL");
    }

    // The display's profile on the root window now; none without a server or a profile.
    std::optional<std::vector<std::uint8_t>> rootProfile() const {
        if (!root) return std::nullopt;
        const auto property = root->get("_ICC_PROFILE");
        if (!property) return std::nullopt;
        return property->bytes;
    }

    // A session profile that no profile the program ships is byte for byte:
    // the shipped reference profile with a mark at its end.
    static std::vector<std::uint8_t> markedReferenceProfile() {
        std::vector<std::uint8_t> bytes;
        if (const auto shipped = app::profiles::findDefaultProfile(app::profiles::kReferenceProfileName)) {
            bytes = fileBytes(*shipped);
        }
        bytes.insert(bytes.end(), {0x4C, 0x56});
        return bytes;
    }

    std::unique_ptr<platform::testing::XvfbServer> server;
    std::unique_ptr<platform::testing::RootWindowProperties> root;
    std::vector<std::uint8_t> original;
};

// The same, with the marked reference profile on the display as the
// session's before the program starts.
class ProgramWithASessionProfile : public ProgramOnItsOwnDisplay {
protected:
    void beforeStart() override {
        ProgramOnItsOwnDisplay::beforeStart();
        putSessionProfile(markedReferenceProfile());
    }
};

}  // namespace screen_test
