#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QPoint>
#include <QUrl>
#include <QWidget>

#include "platform/Clock.h"
#include "updates/UpdateCheck.h"

class QNetworkAccessManager;

namespace app::widgets {
class KestAttributedTextField;
class KestCustomButton;
class KestView;
}  // namespace app::widgets

namespace app::settings::updates {

class ShortTextFetch;

// The window that offers a newer version at start-up: a two-line message and
// Close, Cancel and Download. However it closes (a button, the window manager,
// Escape) it posts the update notification once and hides; Download first
// re-fetches the latest-version text and opens the archive it names in the
// browser, and stays open when the text cannot be fetched or names no archive.
class AutoUpdateWindowController : public QWidget {
public:
    struct DownloadSource {
        QUrl latestVersionUrl;
        InstalledVersion installed;
        std::function<void(const std::string& url)> openUrl;
        platform::Clock::Duration fetchBound = std::chrono::seconds(10);
    };

    explicit AutoUpdateWindowController(DownloadSource source);
    ~AutoUpdateWindowController() override;

    // Raises the window above normal and floating windows, activates it and
    // shows it centred; a new showing posts its own one notification.
    void showWindow();
    // Centres the window on the full frame of its screen.
    void setWindowFrame();

    void onCloseButtonClick();
    void onCancelButtonClick();
    void onDownloadButtonClick();

    // Download's re-fetch is under way.
    bool isDownloadRunning() const;

    widgets::KestAttributedTextField* descriptionField() const { return m_cObjDescriptionPtr; }
    widgets::KestCustomButton* closeButton() const { return m_closeButton; }
    widgets::KestCustomButton* cancelButton() const { return m_cancelButton; }
    widgets::KestCustomButton* downloadButton() const { return m_downloadButton; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void windowDidLoad();
    void downloadTextArrived(const std::optional<QByteArray>& body);

    DownloadSource m_source;
    widgets::KestView* m_cTitleBarView;
    widgets::KestView* m_cContentView;
    widgets::KestAttributedTextField* m_cObjDescriptionPtr;
    widgets::KestCustomButton* m_closeButton;
    widgets::KestCustomButton* m_cancelButton;
    widgets::KestCustomButton* m_downloadButton;
    QNetworkAccessManager* m_network;
    std::unique_ptr<ShortTextFetch> m_downloadFetch;
    bool m_notified = false;
    bool m_dragging = false;
    QPoint m_dragOffset;
};

// The window's message: the texts of its two localisation keys on two lines.
QString autoUpdateMessage();

}  // namespace app::settings::updates
