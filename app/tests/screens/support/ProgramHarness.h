#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include <QString>

class QWidget;

namespace app::program {
class Program;
}
namespace lab {
class LabApplication;
}

namespace screen_test {

// The main program in the test's own process, on the virtual lab named by
// LUMIVANE_LAB (set by the test before it is made; the lab's own time scale
// holds). Screens are found and clicked by their object names; every wait is
// bounded and keeps the event loop running.
class ProgramHarness {
public:
    ProgramHarness();
    ~ProgramHarness();
    ProgramHarness(const ProgramHarness&) = delete;
    ProgramHarness& operator=(const ProgramHarness&) = delete;

    // Runs the program's first start-up stage.
    void start();
    // The lab the program runs on; null without one.
    lab::LabApplication* lab() const;

    // Keeps the event loop running until `done` answers true or `limit` has
    // passed; answers whether it became true.
    static bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit);

    // A visible widget of the program with the object name, or null.
    static QWidget* findNamed(const QString& name);
    // Waits (bounded) for the named widget to be visible and enabled, then
    // clicks its centre; answers false when it did not appear.
    static bool click(const QString& name, std::chrono::milliseconds limit);

private:
    std::unique_ptr<app::program::Program> m_program;
};

}  // namespace screen_test
