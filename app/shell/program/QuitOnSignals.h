#pragma once

#include <memory>

#include <QObject>

class QSocketNotifier;

namespace app::program {

// Turns SIGTERM and SIGINT into a quit of the application's event loop, so the
// ordered shut-down runs on the main thread. The handler only writes a byte to
// a pipe; the main thread reads it. One per process, made after the
// application object; the handlers before it come back when it goes.
class QuitOnSignals final : public QObject {
    Q_OBJECT
public:
    QuitOnSignals();
    ~QuitOnSignals() override;

    // False when the pipe or the handlers could not be set up (logged).
    bool isActive() const { return m_notifier != nullptr; }

private:
    void onSignal();

    int m_readEnd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

}  // namespace app::program
