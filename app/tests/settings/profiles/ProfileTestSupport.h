#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "displays/DisplayId.h"
#include "platform/testing/DisplayProfileTest.h"
#include "profiles/DisplayProfileKeeper.h"
#include "records/ProfileManagementHandler.h"
#include "records/RecordsTestSupport.h"

namespace app::profiles::testing {

using Bytes = std::vector<std::uint8_t>;

// The profile handler in a data folder of its own ($XDG_DATA_HOME), initialised,
// on a desktop of two displays, DP-1 and DP-2 in that order; no X display or
// colord unless the test starts its own X server.
class HandlerProfileTest : public platform::testing::DisplayProfileTest {
protected:
    static constexpr const char* kFirst = "DP-1";
    static constexpr const char* kSecond = "DP-2";

    void SetUp() override {
        DisplayProfileTest::SetUp();
        handler = std::make_unique<records::ProfileManagementHandler>(&monitor);
        handler->setDisplayProfileKeeper(std::make_unique<DisplayProfileKeeper>(
            []() -> std::optional<std::vector<std::string>> { return std::vector<std::string>{kFirst, kSecond}; }));
        handler->initWithType(1, "S123", "M1");
        ASSERT_TRUE(handler->isInitialized());
    }

    void TearDown() override {
        handler.reset();
        DisplayProfileTest::TearDown();
    }

    static std::uint32_t idOf(const char* connector) { return displays::displayIdForConnector(connector); }

    std::filesystem::path lumivaneFolder() const { return folder() / "Lumivane"; }
    std::filesystem::path profileFolder() const { return lumivaneFolder() / "Profiles" / "Display"; }
    std::filesystem::path defaultProfileFolder() const { return lumivaneFolder() / "Profiles"; }

    records::testing::FakeMonitorSource monitor;
    std::unique_ptr<records::ProfileManagementHandler> handler;
};

}  // namespace app::profiles::testing
