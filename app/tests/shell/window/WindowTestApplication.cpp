/*
 * Provides the Qt application that the window tests run under. An environment registered during
 * static initialisation writes the screen layout to a temporary file, names that file in
 * QT_QPA_PLATFORM and then creates the QApplication. After the tests it destroys the application
 * first and deletes the file last.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include <QApplication>
#include <QDir>

namespace {

// One QApplication for the binary, made only when tests run. On the offscreen
// platform it has two screens side by side: a large main screen and a second
// one of 800 x 600.
constexpr const char* kScreens = R"({
  "synchronousWindowSystemEvents": true,
  "windowFrameMargins": false,
  "screens": [
    {"name": "main", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
    {"name": "small", "x": 1920, "y": 0, "width": 800, "height": 600, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
  ]
})";

class WindowTestApplication : public ::testing::Environment {
public:
    void SetUp() override {
        const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
        // Another platform chosen by the caller is left alone; the tests then run on the screens
        // it offers, and m_config stays empty so that TearDown deletes nothing.
        if (platform.isEmpty() || platform == "offscreen") {
            // The process id in the name keeps test runs going on at the same time from
            // overwriting each other's file.
            m_config = QDir::temp().filePath(QStringLiteral("lumivane-window-screens-%1.json").arg(getpid())).toStdString();
            if (std::FILE* file = std::fopen(m_config.c_str(), "w")) {
                std::fputs(kScreens, file);
                std::fclose(file);
            }
            // Qt reads this variable while QApplication is being constructed, so it must be set
            // before that.
            qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + m_config.c_str());
        }
        m_application = std::make_unique<QApplication>(m_argc, m_argv);
    }
    void TearDown() override {
        m_application.reset();
        if (!m_config.empty()) std::remove(m_config.c_str());
    }

private:
    // QApplication keeps references to argc and argv, so they are members that live longer than
    // the application and not locals of SetUp.
    int m_argc = 1;
    char m_name[16] = "window_tests";
    char* m_argv[2] = {m_name, nullptr};
    std::string m_config;
    std::unique_ptr<QApplication> m_application;
};

// GoogleTest takes ownership of the environment and deletes it, so nothing here may do so.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new WindowTestApplication);

}  // namespace
