/*
 * Checks how the value of LUMIVANE_LAB selects the backend, first through the pure choice and then
 * through the start-up installation. The second test changes the process environment and the
 * installed backend, and LabVariable restores the one and clears the other at the end of a scope.
 */
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/panelink/BackendChoice.h"

namespace {

using platform::panelink::BackendKind;
using platform::panelink::chooseBackend;

TEST(BackendChoice, TheLabWhenLumivaneLabNamesOneRealMonitorsOtherwise) {
    // An unset and an empty variable both mean real monitors; other text, a keyword or a path,
    // means the lab.
    EXPECT_EQ(chooseBackend(nullptr), BackendKind::DdcCi);
    EXPECT_EQ(chooseBackend(""), BackendKind::DdcCi);
    EXPECT_EQ(chooseBackend("default"), BackendKind::VirtualLab);
    EXPECT_EQ(chooseBackend("lab/data/scaler-9.json"), BackendKind::VirtualLab);
}

// Sets LUMIVANE_LAB (or unsets it) for one test, and puts it back.
class LabVariable {
public:
    explicit LabVariable(const char* value) {
        // Copied into a string, because setenv may invalidate the pointer that getenv returned.
        if (const char* previous = std::getenv("LUMIVANE_LAB")) m_previous = previous;
        if (value != nullptr) {
            setenv("LUMIVANE_LAB", value, 1);
        } else {
            unsetenv("LUMIVANE_LAB");
        }
    }
    ~LabVariable() {
        if (m_previous) {
            setenv("LUMIVANE_LAB", m_previous->c_str(), 1);
        } else {
            unsetenv("LUMIVANE_LAB");
        }
        // Also empties the process-wide slot, so the next scope or test starts without a backend.
        platform::panelink::installBackend(nullptr);
    }

private:
    std::optional<std::string> m_previous;
};

TEST(BackendChoice, StartUpInstallsTheChosenBackEnd) {
    int labInstalls = 0;
    const auto installLab = [&] { ++labInstalls; };
    {
        LabVariable lab("default");
        EXPECT_EQ(platform::panelink::installChosenBackend(installLab), BackendKind::VirtualLab);
        EXPECT_EQ(labInstalls, 1);
        // The callback only counts and installs nothing, so the empty slot shows that the lab's
        // installation is left to the callback.
        EXPECT_EQ(platform::panelink::installedBackend(), nullptr);
    }
    {
        LabVariable none(nullptr);
        EXPECT_EQ(platform::panelink::installChosenBackend(installLab), BackendKind::DdcCi);
        // Still 1 from the first scope: choosing real monitors must not call the lab's installer.
        EXPECT_EQ(labInstalls, 1);
        EXPECT_NE(std::dynamic_pointer_cast<platform::panelink::DdcBackend>(platform::panelink::installedBackend()),
                  nullptr);
    }
}

}  // namespace
