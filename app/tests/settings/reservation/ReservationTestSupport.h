#pragma once

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QAction>
#include <QCoreApplication>
#include <QString>
#include <gtest/gtest.h>
#include <unistd.h>

#include "settings/reservation/ConfigureReservationViewController.h"
#include "shell/PreferenceManager.h"
#include "widgets/KestAttributedTextField.h"
#include "widgets/KestPopUpButton.h"

// Readable failures for texts.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace reservation_testing {

using app::reservation::ConfigureReservationViewController;
using app::reservation::ReservationOutlets;
// The outlets, short, as the tests name their cells: &O::m_goalBrightness.
using O = ReservationOutlets;
using Cell = ReservationOutlets::Field* ReservationOutlets::*;

// A local date in the tests' time zone (nine hours east of UTC, no daylight saving).
inline platform::Date localDate(int year, int month, int day, int hour, int minute) {
    std::tm time{};
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_isdst = -1;
    return platform::Date(std::chrono::seconds(std::mktime(&time)));
}

// A preference file of the test's own, copied from a fixture, and the pop-up on it.
// "Now" is fixed at 3 January 2030, 10:00 local time.
class ReservationTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "-" + test->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        m_folder = std::filesystem::temp_directory_path() / ("lumivane-reservation-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        remember("TZ", "JST-9");
        tzset();
    }

    void TearDown() override {
        m_controller.reset();
        m_store.reset();
        for (const auto& [variable, value] : m_saved) {
            if (value) {
                setenv(variable.c_str(), value->c_str(), 1);
            } else {
                unsetenv(variable.c_str());
            }
        }
        tzset();
        std::filesystem::remove_all(m_folder);
    }

    std::filesystem::path preferenceFile() const { return m_folder / "GlobalPreferences.plist"; }

    // Copies the fixture into place and opens a preference store on it.
    app::shell::PreferenceManager& useFixture(const std::string& fixture) {
        m_controller.reset();
        std::filesystem::copy_file(std::filesystem::path(LUMIVANE_RESERVATION_FIXTURES) / fixture, preferenceFile(),
                                   std::filesystem::copy_options::overwrite_existing);
        m_store = std::make_unique<app::shell::PreferenceManager>(preferenceFile());
        return *m_store;
    }

    app::shell::PreferenceManager& store() { return *m_store; }

    // A new pop-up on the store, shown the way the main window shows it.
    ConfigureReservationViewController& openPopUp() {
        app::reservation::ReservationPorts ports;
        ports.preferences = m_store.get();
        ports.closePopUp = [this] { ++m_closeRequests; };
        ports.postReschedule = [this](const platform::UserInfo& userInfo) { m_posted.push_back(userInfo); };
        ports.now = [] { return now(); };
        if (m_post) ports.postReschedule = m_post;
        m_controller = std::make_unique<ConfigureReservationViewController>(std::move(ports));
        m_controller->viewWillAppear();
        settle();
        return *m_controller;
    }

    void closePopUp() { m_controller.reset(); }

    static platform::Date now() { return localDate(2030, 1, 3, 10, 0); }

public:
    // Runs the queued work: localised captions, font sizes, the close request.
    static void settle() {
        for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
    }

protected:

    QString text(Cell cell) const { return (m_controller->outlets().*cell)->text(); }

    static std::string readBytes(const std::filesystem::path& file) {
        std::ifstream stream(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    }

    std::unique_ptr<ConfigureReservationViewController> m_controller;
    std::vector<platform::UserInfo> m_posted;
    std::function<void(const platform::UserInfo&)> m_post;
    int m_closeRequests = 0;

private:
    void remember(const std::string& variable, const std::string& value) {
        const char* previous = std::getenv(variable.c_str());
        m_saved.emplace_back(variable, previous ? std::optional<std::string>(previous) : std::nullopt);
        setenv(variable.c_str(), value.c_str(), 1);
    }

    std::filesystem::path m_folder;
    std::unique_ptr<app::shell::PreferenceManager> m_store;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// The user picks the period entry of `code`, as the list's action sees it.
inline void choosePeriod(ConfigureReservationViewController& popUp, int code) {
    app::widgets::KestPopUpButton& list = *popUp.outlets().m_SchedulerPeriodList;
    for (int index = 0; index < list.numberOfItems(); ++index) {
        const QAction* item = list.itemAtIndex(index);
        if (!item->isSeparator() && item->data().toInt() == code) list.selectItemAtIndex(index);
    }
    popUp.schedulerPeriodButtonAction();
}

// The user picks the time entry with `title`.
inline void chooseTime(ConfigureReservationViewController& popUp, const QString& title) {
    popUp.outlets().m_SchedulerTimeList->selectItemWithTitle(title);
    EXPECT_NE(popUp.outlets().m_SchedulerTimeList->selectedItem(), nullptr) << title.toStdString();
    popUp.onSchedulerTabTimeListPopupBtnClicked();
}

}  // namespace reservation_testing
