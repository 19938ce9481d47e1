#include "ProgramHarness.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QWidget>

#include "shell/program/Program.h"

namespace screen_test {

ProgramHarness::ProgramHarness() : m_program(std::make_unique<app::program::Program>()) {}

ProgramHarness::~ProgramHarness() {
    m_program.reset();
    QApplication::processEvents();
}

void ProgramHarness::start() { m_program->start(); }

lab::LabApplication* ProgramHarness::lab() const { return m_program->labApplication(); }

bool ProgramHarness::waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() >= limit.count()) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

QWidget* ProgramHarness::findNamed(const QString& name) {
    for (QWidget* widget : QApplication::allWidgets()) {
        if (widget->objectName() == name && widget->isVisible()) return widget;
    }
    return nullptr;
}

bool ProgramHarness::click(const QString& name, std::chrono::milliseconds limit) {
    QWidget* target = nullptr;
    const bool isShown = waitFor(
        [&] {
            target = findNamed(name);
            return target != nullptr && target->isEnabled();
        },
        limit);
    if (!isShown) return false;
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->rect().center());
    return true;
}

}  // namespace screen_test
