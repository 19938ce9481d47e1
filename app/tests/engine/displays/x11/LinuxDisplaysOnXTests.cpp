/*
 * Checks the display listing and the monitor management against a running X server, reached
 * through Qt's xcb platform. Each test makes a display source from the environment, hands it with
 * the product data's monitor tables to a MonitorManagement and reads back the current monitor.
 * LUMIVANE_LAB decides which source is made, so it is set or cleared before
 * makeDisplaySourceFromEnvironment is called. With DISPLAY unset or empty, both tests skip.
 */
#include <QGuiApplication>
#include <QScreen>

#include <cstdlib>

#include <gtest/gtest.h>

#include "displays/FacadeCapabilities.h"
#include "displays/LabDisplaySource.h"
#include "displays/MonitorManagement.h"
#include "displays/MonitorTables.h"
#include "platform/screens/XrandrOutputs.h"
#include "productdata/ProductData.h"

namespace app::displays {
namespace {

// Qt on the X server of $DISPLAY (Xvfb under make test); null without one.
QGuiApplication* xApplication() {
    // Built on first use and never deleted, because Qt allows one application object per process
    // and both tests share it.
    static QGuiApplication* application = [] () -> QGuiApplication* {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0') return nullptr;
        // Static because QGuiApplication keeps references to argc and argv for as long as it
        // lives.
        static int argc = 1;
        static char name[] = "app_displays_x11_tests";
        static char* argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    return application;
}

MonitorManagement::Tables programTables() {
    const auto data = lumivane::productdata::ProductData::loadDefault();
    EXPECT_TRUE(data) << data.error.toStdString();
    auto tables = loadMonitorTables(*data.data);
    EXPECT_TRUE(tables.tables) << tables.error.toStdString();
    return tables.tables->management;
}

TEST(LinuxDisplaysOnX, ListsNoSupportedMonitorAndDoesNotFail) {
    if (!xApplication()) GTEST_SKIP() << "no X server";
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ::unsetenv("LUMIVANE_LAB");
    const auto outputs = platform::screens::readXrandrOutputs();
    ASSERT_TRUE(outputs) << "the X server answers RandR";
    QtScreenList screens;
    const auto source = makeDisplaySourceFromEnvironment(screens);
    const DisplayListing listing = source->listDisplays();
    EXPECT_TRUE(listing.ok);
    // The listing holds one entry for each Qt screen, supported or not; the support check comes
    // later, in MonitorManagement, which counts none of them.
    EXPECT_EQ(listing.displays.size(), static_cast<std::size_t>(QGuiApplication::screens().size()));

    MonitorManagement monitors(*source, programTables());
    EXPECT_EQ(monitors.getConnectedOrbelMonitorCount(), 0U);
    EXPECT_EQ(monitors.getCurrentMonitorModelName(), QStringLiteral("None"));
    EXPECT_EQ(monitors.readCurrentOrbelScreen(), nullptr);
    EXPECT_EQ(FacadeCapabilities(&monitors).getOrbelExceptionalType(true, kManagerInitialised), kNoSupportedMonitor);
}

TEST(LinuxDisplaysOnX, TheLabMonitorIsCurrentOnThePrimaryScreen) {
    if (!xApplication()) GTEST_SKIP() << "no X server";
    ::setenv("LUMIVANE_LAB", "default", 1);
    QtScreenList screens;
    // The source is chosen in this call, so the variable can be cleared right after it and does
    // not reach a later test.
    const auto source = makeDisplaySourceFromEnvironment(screens);
    ::unsetenv("LUMIVANE_LAB");

    MonitorManagement monitors(*source, programTables());
    ASSERT_EQ(monitors.getConnectedOrbelMonitorCount(), 1U);
    EXPECT_EQ(monitors.getCurrentEDIDMonitorModelName(), QStringLiteral("Lumivane Lab"));
    EXPECT_EQ(monitors.readCurrentOrbelScreen(), QGuiApplication::primaryScreen());
    EXPECT_TRUE(FacadeCapabilities(&monitors).canOrbelUIEnable());
}

}  // namespace
}  // namespace app::displays
