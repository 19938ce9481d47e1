#include <QApplication>
#include <QSystemTrayIcon>
#include <QTimer>

#include "helpers/TimeScaleFromEnvironment.h"
#include "shell/program/Program.h"
#include "shell/program/ProgramTexts.h"
#include "shell/program/QuitOnSignals.h"

// The main program Lumivane. It takes no command-line options of its own.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // With a tray its "exit" item ends the program; without one, closing the window does.
    QApplication::setQuitOnLastWindowClosed(!QSystemTrayIcon::isSystemTrayAvailable());
    helpers::applyTimeScaleFromEnvironment();
    app::program::installProgramTexts();
    app::program::QuitOnSignals quitOnSignals;
    app::program::Program program;
    QTimer::singleShot(0, &application, [&program] { program.start(); });
    return QApplication::exec();
}
