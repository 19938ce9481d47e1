#pragma once

#include <cstdint>
#include <memory>

#include <QFile>
#include <QNetworkReply>
#include <QPointer>
#include <QString>
#include <QWidget>

class QFileDialog;
class QMessageBox;
class QNetworkAccessManager;

namespace app::widgets {
class KestAttributedTextField;
class KestCustomButton;
class KestProgressBar;
class KestView;
}  // namespace app::widgets

namespace app::settings::updates {

struct SWVersionInformation {
    std::int32_t nSWVersion = 0;
    std::int32_t nSWMajorVersion = 0;
    std::int32_t nSWMinorVersion = 0;
};

// Result codes of the download sheet.
enum DownloadResult : int {
    kDownloadFailed = 0,
    kDownloadFileNotCreated = 4,
    kDownloadWriteFailed = 5,
    kDownloadRunningOrDone = 6,
    kDownloadCancelled = 8,
    kDownloadExited = 9,
};

// The progress shown after `received` of `expected` bytes:
// 100 - floor(100 * (expected - received) / expected); 100 once all arrived.
std::int32_t downloadPercentage(std::uint64_t expected, std::uint64_t received);

// A sheet that downloads an update archive into a folder the user picks, with a
// progress bar and Browse, Download, Cancel and Close. Its Download button only
// arms the buttons; initDownloadManager() runs a transfer. Every transfer
// event reaches the widgets on the main thread.
class DownloadManagerController : public QWidget {
public:
    explicit DownloadManagerController(QWidget* parent = nullptr);
    ~DownloadManagerController() override;

    // Starts downloading `address` into `path` (replaced when it exists) and
    // answers the code it also keeps: 6 started, 4 file not created or not
    // opened, 0 no transfer (an address that is neither https nor http to a
    // loopback host, or an empty one).
    int initDownloadManager(const QString& address, const QString& path);

    void onBrowseButtonClicked();
    void onDownloadButtonCLicked();
    void onCancelButtonClicked();
    void onExitButtonClicked();
    void showDownloadSavePanel();
    void showErrorDialog();
    void onOkErrorWindow();
    void releaseDownloadManger();

    int downloadError() const { return m_downloadError; }
    void setDownloadError(int code) { m_downloadError = code; }
    const QString& fileName() const { return m_fileName; }
    void setFileName(const QString& name) { m_fileName = name; }
    const QString& errorMessage() const { return m_cErrMsg; }
    void setErrorMessage(const QString& message) { m_cErrMsg = message; }
    const QString& savePath() const { return m_cSavePath; }
    void setSavePath(const QString& path) { m_cSavePath = path; }
    SWVersionInformation swVersion() const { return m_swVersion; }
    void setSwVersion(const SWVersionInformation& version);

    bool isTransferRunning() const { return m_reply != nullptr; }
    std::uint64_t receivedLength() const { return m_downloadDataLength; }
    std::uint64_t expectedLength() const { return m_expectedContentLength; }
    // "Tarnwick_V<version>.zip".
    QString archiveFileName() const;

    widgets::KestAttributedTextField* hintField() const { return m_cDownloadPathTxtField; }
    widgets::KestAttributedTextField* progressField() const { return m_cDownloadProgressTxtField; }
    widgets::KestAttributedTextField* savePathField() const { return m_cSavePathTxtField; }
    widgets::KestProgressBar* progressView() const { return m_progressView; }
    widgets::KestCustomButton* browseButton() const { return m_cBrowseBtn; }
    widgets::KestCustomButton* cancelButton() const { return m_cCancelBtn; }
    widgets::KestCustomButton* downloadButton() const { return m_cDownloadBtn; }
    widgets::KestCustomButton* closeButton() const { return m_cCloseBtn; }
    QFileDialog* savePanel() const { return m_savePanel; }
    QMessageBox* errorSheet() const { return m_errorSheet; }

private:
    void windowDidLoad();
    void didReceiveResponse();
    void didReceiveData();
    void didComplete();
    // Stops the transfer, closes the file and removes it; buttons back to idle.
    void endTransfer(int code, bool removeFile);
    void showIdleButtons();
    void showProgressText(std::int32_t percentage);
    void showGreyProgressText();
    void savePanelEnded(int result);

    std::uint64_t m_downloadDataLength = 0;
    bool m_bConnectionStatus = false;
    QString m_fileName;
    std::unique_ptr<QFile> m_fileHandle;
    widgets::KestAttributedTextField* m_cDownloadPathTxtField;
    widgets::KestAttributedTextField* m_cDownloadProgressTxtField;
    widgets::KestAttributedTextField* m_cSavePathTxtField;
    widgets::KestProgressBar* m_progressView;
    int m_downloadError = kDownloadRunningOrDone;
    std::uint64_t m_expectedContentLength = 0;
    widgets::KestView* BackgroundView;
    QString m_cErrMsg;
    QString m_cSavePath;
    widgets::KestCustomButton* m_cBrowseBtn;
    widgets::KestCustomButton* m_cCancelBtn;
    widgets::KestCustomButton* m_cDownloadBtn;
    widgets::KestCustomButton* m_cCloseBtn;
    SWVersionInformation m_swVersion;

    QNetworkAccessManager* m_network;
    QPointer<QNetworkReply> m_reply;
    bool m_firstChunk = true;
    QFileDialog* m_savePanel = nullptr;
    QMessageBox* m_errorSheet = nullptr;
};

}  // namespace app::settings::updates
