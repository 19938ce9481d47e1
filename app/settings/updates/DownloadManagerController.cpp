/*
 * Streams an archive from an update address into a local file and shows its progress, with
 * controls for choosing where to save. initDownloadManager opens the file and starts the request;
 * the reply's signals then drive didReceiveResponse, didReceiveData and didComplete. A non-null
 * m_reply means that a transfer is under way, and the handlers return at once when it is null.
 * Failures and cancelling meet in endTransfer, which drops the reply, closes and removes the file
 * and resets the controls. m_downloadError holds the latest result code.
 */
#include "updates/DownloadManagerController.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStandardPaths>

#include "platform/Logger.h"
#include "updates/LatestVersionFetch.h"
#include "updates/UpdateAddress.h"
#include "widgets/KestAttributedTextField.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestProgressBar.h"
#include "widgets/KestView.h"
#include "widgets/Localiser.h"
#include "widgets/Theme.h"

namespace app::settings::updates {
namespace {

const char* const kHintKey = "Browse and select the location to download the file.";
const char* const kProgressKey = "File download is in Progress";
const char* const kSaveKey = "save";
const char* const kArchiveBase = "Tarnwick";
const char* const kArchiveExtension = "zip";
// The archive's transfer: no bytes for this long ends it (nominal, platform clock).
constexpr auto kStallBound = std::chrono::seconds(60);

QString text(const char* key) { return widgets::localizedString(QString::fromUtf8(key)); }

QString desktopFolder() {
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // Falls back to a Desktop folder under the home directory when the platform reports none.
    return desktop.isEmpty() ? QDir::homePath() + QStringLiteral("/Desktop") : desktop;
}

void setTextColour(QWidget* field, const QColor& colour) {
    // palette() returns a const reference, so a copy is changed and set back.
    QPalette palette = field->palette();
    palette.setColor(QPalette::WindowText, colour);
    field->setPalette(palette);
}

widgets::KestCustomButton* makeDownloadButton(QWidget* parent, const char* key) {
    auto* button = new widgets::KestCustomButton(parent);
    const widgets::Theme& theme = widgets::theme();
    button->setXibLocKey(QString::fromLatin1(key));
    button->setNormalColor(theme.faceNormal);
    button->setFocusColor(theme.faceHover);
    button->setPressedColor(theme.facePressed);
    button->setCornerRadius(4);
    button->setFixedSize(100, 30);
    return button;
}

}  // namespace

// Gives a value from 0 to 100, rounded up, by subtracting the rounded-down missing share from 100.
// For 1 of 3 bytes, 2 * 100 / 3 is 66, so the result is 34. Rounding up also means that 999 of
// 1000 already gives 100, so 100 does not prove that the transfer is complete. An expected size of
// 0 stands for an unknown length and gives 0.
std::int32_t downloadPercentage(std::uint64_t expected, std::uint64_t received) {
    if (expected == 0) return 0;
    // Also keeps the unsigned subtraction below from wrapping when more bytes arrive than were
    // announced.
    if (received >= expected) return 100;
    __extension__ using Wide = unsigned __int128;
    // The product is formed in 128 bits, because a 64-bit byte count times 100 could overflow.
    const auto missing = static_cast<Wide>(expected - received) * 100U / expected;
    return static_cast<std::int32_t>(100U - static_cast<std::uint64_t>(missing));
}

DownloadManagerController::DownloadManagerController(QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_cDownloadPathTxtField(nullptr),
      m_cDownloadProgressTxtField(nullptr),
      m_cSavePathTxtField(nullptr),
      m_progressView(nullptr),
      BackgroundView(new widgets::KestView(this)),
      m_cBrowseBtn(nullptr),
      m_cCancelBtn(nullptr),
      m_cDownloadBtn(nullptr),
      m_cCloseBtn(nullptr),
      m_network(new QNetworkAccessManager(this)) {
    // These widgets are created in the body, once BackgroundView exists to be their parent.
    // windowDidLoad needs all of them, so it runs last.
    m_cDownloadPathTxtField = new widgets::KestAttributedTextField(BackgroundView);
    m_cDownloadProgressTxtField = new widgets::KestAttributedTextField(BackgroundView);
    m_cSavePathTxtField = new widgets::KestAttributedTextField(BackgroundView);
    m_progressView = new widgets::KestProgressBar(BackgroundView);
    m_cBrowseBtn = makeDownloadButton(BackgroundView, "Browse");
    m_cCancelBtn = makeDownloadButton(BackgroundView, "Cancel");
    m_cDownloadBtn = makeDownloadButton(BackgroundView, "Download");
    m_cCloseBtn = makeDownloadButton(BackgroundView, "Close");
    windowDidLoad();
}

DownloadManagerController::~DownloadManagerController() {
    if (QNetworkReply* reply = m_reply) {
        // abort() emits finished(), which would run didComplete on an object being destroyed, so
        // the signals are cut first. The reply itself is a child of the network manager and is
        // deleted along with it.
        reply->disconnect(this);
        reply->abort();
    }
    m_fileHandle.reset();
}

void DownloadManagerController::windowDidLoad() {
    const widgets::Theme& theme = widgets::theme();
    setWindowTitle(QStringLiteral("Lumivane"));
    setFixedSize(520, 220);
    BackgroundView->setRed(static_cast<float>(theme.windowBackground.red()));
    BackgroundView->setGreen(static_cast<float>(theme.windowBackground.green()));
    BackgroundView->setBlue(static_cast<float>(theme.windowBackground.blue()));
    BackgroundView->setAlpha(1.0F);
    BackgroundView->setBackgroundColor();

    // m_cSavePath holds only the folder, while the text field shows the full path with the file
    // name.
    m_cSavePath = desktopFolder();
    m_cSavePathTxtField->setText(QStringLiteral("%1/%2").arg(m_cSavePath, archiveFileName()));
    m_cDownloadPathTxtField->setText(text(kHintKey));
    setTextColour(m_cDownloadPathTxtField, theme.primaryText);
    setTextColour(m_cSavePathTxtField, theme.primaryText);
    showGreyProgressText();
    m_progressView->setFixedHeight(12);
    m_cCancelBtn->setMbIsEnabled(false);
    m_cBrowseBtn->setMbIsEnabled(true);
    m_cDownloadBtn->setMbIsEnabled(true);
    m_cCloseBtn->setMbIsEnabled(true);

    connect(m_cBrowseBtn, &widgets::KestCustomButton::actionTriggered, this, [this] { onBrowseButtonClicked(); });
    connect(m_cDownloadBtn, &widgets::KestCustomButton::actionTriggered, this, [this] { onDownloadButtonCLicked(); });
    connect(m_cCancelBtn, &widgets::KestCustomButton::actionTriggered, this, [this] { onCancelButtonClicked(); });
    connect(m_cCloseBtn, &widgets::KestCustomButton::actionTriggered, this, [this] { onExitButtonClicked(); });

    auto* grid = new QGridLayout(BackgroundView);
    grid->setContentsMargins(20, 20, 20, 20);
    grid->addWidget(m_cDownloadPathTxtField, 0, 0, 1, 3);
    grid->addWidget(m_cSavePathTxtField, 1, 0, 1, 2);
    grid->addWidget(m_cBrowseBtn, 1, 2);
    grid->addWidget(m_progressView, 2, 0, 1, 3);
    grid->addWidget(m_cDownloadProgressTxtField, 3, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cCloseBtn);
    buttons->addWidget(m_cCancelBtn);
    buttons->addWidget(m_cDownloadBtn);
    grid->addLayout(buttons, 4, 0, 1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(BackgroundView);
}

// Version fields 2, 5 and 1, in the order used below, give "Tarnwick_V2.5.1.zip".
QString DownloadManagerController::archiveFileName() const {
    return QStringLiteral("%1_V%2.%3.%4.%5")
        .arg(QString::fromLatin1(kArchiveBase))
        .arg(m_swVersion.nSWVersion)
        .arg(m_swVersion.nSWMajorVersion)
        .arg(m_swVersion.nSWMinorVersion)
        .arg(QString::fromLatin1(kArchiveExtension));
}

// The save panel builds its suggested name each time it opens, so it picks up a version set here
// at the next opening.
void DownloadManagerController::setSwVersion(const SWVersionInformation& version) { m_swVersion = version; }

// Starts a transfer and returns its first result code, which is also stored in m_downloadError.
// kDownloadRunningOrDone means that the request was started, not that it finished; didComplete
// stores the same code at the end. Later failures show only in m_downloadError.
int DownloadManagerController::initDownloadManager(const QString& address, const QString& path) {
    // Must come before m_fileName changes, because endTransfer removes the file that this member
    // names.
    if (m_reply != nullptr) endTransfer(kDownloadCancelled, true);
    if (path.isEmpty()) return m_downloadError = kDownloadFileNotCreated;
    auto file = std::make_unique<QFile>(path);
    // Truncate empties an existing file at this path, even if the address is refused further down.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) return m_downloadError = kDownloadFileNotCreated;
    m_fileHandle = std::move(file);
    m_fileName = path;

    const QUrl url(address, QUrl::StrictMode);
    if (!isPermittedUpdateAddress(url)) {
        // The file is already open here, so endTransfer is used to close and remove it. It also
        // sets the kDownloadFailed that the next line returns.
        endTransfer(kDownloadFailed, true);
        return m_downloadError;
    }
    useDirectConnectionForLoopback(*m_network, url);
    m_reply = m_network->get(updateServerRequest(url, kStallBound));
    guardRedirects(m_reply);
    m_firstChunk = true;
    // Connecting after get() loses nothing, since the reply's signals are delivered later through
    // the event loop.
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] { didReceiveResponse(); });
    connect(m_reply, &QNetworkReply::readyRead, this, [this] { didReceiveData(); });
    connect(m_reply, &QNetworkReply::finished, this, [this] { didComplete(); });
    m_bConnectionStatus = true;
    return m_downloadError = kDownloadRunningOrDone;
}

void DownloadManagerController::didReceiveResponse() {
    if (m_reply == nullptr) return;
    // metaDataChanged can arrive more than once for one reply, so the count starts again with each
    // set of headers.
    m_downloadDataLength = 0;
    // A missing Content-Length header converts to 0, which downloadPercentage treats as an unknown
    // size.
    const qint64 length = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    m_expectedContentLength = length > 0 ? static_cast<std::uint64_t>(length) : 0;
    showProgressText(0);
}

// Appends whatever has arrived to the file and updates the display. With 250 of 1000 bytes
// received, the missing share is 75 and the display shows 25. When the size is unknown the bar is
// left alone and the text stays at 0. After endTransfer the method must return at once, because
// the reply and file members are null by then.
void DownloadManagerController::didReceiveData() {
    if (m_reply == nullptr || m_fileHandle == nullptr) return;
    const QByteArray chunk = m_reply->readAll();
    if (chunk.isEmpty()) return;
    m_downloadDataLength += static_cast<std::uint64_t>(chunk.size());
    const std::int32_t percentage = downloadPercentage(m_expectedContentLength, m_downloadDataLength);
    if (m_expectedContentLength > 0) m_progressView->updateProgressBar(percentage, 0);
    if (m_firstChunk) {
        m_firstChunk = false;
        if (!m_fileHandle->seek(0)) {
            platform::log::write(platform::log::Level::Error, "File Operation Failed:: seek");
            endTransfer(kDownloadWriteFailed, true);
            return;
        }
    }
    // A short write counts as a failure too, as it does when the disk fills up.
    if (m_fileHandle->write(chunk) != chunk.size()) {
        platform::log::write(platform::log::Level::Error,
                             "File Operation Failed:: " + m_fileHandle->errorString().toStdString());
        endTransfer(kDownloadWriteFailed, true);
        return;
    }
    showProgressText(percentage);
}

void DownloadManagerController::didComplete() {
    QNetworkReply* reply = m_reply;
    if (reply == nullptr) return;
    // Bytes may still be unread when finished() arrives, so they are written before the result is
    // judged.
    didReceiveData();
    if (m_reply == nullptr) return;  // a write failed and ended the transfer
    // Without an HTTP status the attribute converts to 0, which the range test below rejects.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299 || m_fileHandle == nullptr ||
        !m_fileHandle->flush()) {
        endTransfer(kDownloadFailed, true);
        return;
    }
    // Set directly, because with an unknown length the bar has not moved during the transfer.
    m_progressView->updateProgressBar(100, 0);
    m_reply = nullptr;
    reply->disconnect(this);
    // This runs inside the reply's own signal, so deletion is left to the event loop.
    reply->deleteLater();
    m_fileHandle->close();
    m_fileHandle.reset();
    m_downloadError = kDownloadRunningOrDone;
}

// Ends a transfer early from any stage. The null checks let it run before a request exists, as
// when initDownloadManager refuses an address.
void DownloadManagerController::endTransfer(int code, bool removeFile) {
    m_downloadError = code;
    if (QNetworkReply* reply = m_reply) {
        // Cleared and disconnected before abort(), whose finished() signal would otherwise lead
        // back into didComplete and a second ending.
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    if (m_fileHandle) {
        // Closed before the removal below, since some platforms refuse to delete an open file.
        m_fileHandle->close();
        m_fileHandle.reset();
    }
    if (removeFile && !m_fileName.isEmpty()) QFile::remove(m_fileName);
    showIdleButtons();
    m_progressView->updateProgressBar(0, 0);
    showGreyProgressText();
}

void DownloadManagerController::showIdleButtons() {
    m_cCancelBtn->setMbIsEnabled(false);
    m_cBrowseBtn->setMbIsEnabled(true);
    m_cCloseBtn->setMbIsEnabled(true);
    m_cDownloadBtn->setMbIsEnabled(true);
}

void DownloadManagerController::showProgressText(std::int32_t percentage) {
    // A value of 25 ends the text with "25%"; the last percent sign has no digit after it, so
    // arg() leaves it as it is.
    m_cDownloadProgressTxtField->setText(QStringLiteral("%1: %2%").arg(text(kProgressKey)).arg(percentage));
}

// Shows the label without a number in the secondary colour. showProgressText changes only the
// text, so the colour stays until something sets it again.
void DownloadManagerController::showGreyProgressText() {
    m_cDownloadProgressTxtField->setText(text(kProgressKey));
    setTextColour(m_cDownloadProgressTxtField, widgets::theme().secondaryText);
}

void DownloadManagerController::onBrowseButtonClicked() { showDownloadSavePanel(); }

void DownloadManagerController::showDownloadSavePanel() {
    // The dialog is built on first use and then kept, so the signal is connected only once. Folder
    // and file name are set again at each opening, which drops what was picked there before.
    if (m_savePanel == nullptr) {
        m_savePanel = new QFileDialog(this);
        m_savePanel->setAcceptMode(QFileDialog::AcceptSave);
        m_savePanel->setLabelText(QFileDialog::Accept, text(kSaveKey));
        m_savePanel->setNameFilter(QStringLiteral("*.%1").arg(QString::fromLatin1(kArchiveExtension)));
        // A name typed without an extension gets one, so "backup" becomes "backup.zip".
        m_savePanel->setDefaultSuffix(QString::fromLatin1(kArchiveExtension));
        m_savePanel->setWindowModality(Qt::WindowModal);
        connect(m_savePanel, &QFileDialog::finished, this, [this](int result) { savePanelEnded(result); });
    }
    m_savePanel->setDirectory(desktopFolder());
    m_savePanel->selectFile(archiveFileName());
    // open() returns at once; the choice arrives later in savePanelEnded.
    m_savePanel->open();
}

void DownloadManagerController::savePanelEnded(int result) {
    // Dismissing the panel keeps the earlier folder and path.
    if (result != QDialog::Accepted || m_savePanel->selectedFiles().isEmpty()) return;
    const QString chosen = m_savePanel->selectedFiles().constFirst();
    m_cSavePath = QFileInfo(chosen).absolutePath();
    m_cSavePathTxtField->setText(chosen);
}

void DownloadManagerController::onDownloadButtonCLicked() {
    const QFileInfo folder(m_cSavePath);
    // Returns with no message when the folder is missing or not writable, or when no path is
    // shown.
    if (!folder.isDir() || !folder.isWritable() || m_cSavePathTxtField->text().isEmpty()) return;
    // The reverse of showIdleButtons, which endTransfer calls to undo it.
    m_cCancelBtn->setMbIsEnabled(true);
    m_cBrowseBtn->setMbIsEnabled(false);
    m_cCloseBtn->setMbIsEnabled(false);
    m_cDownloadBtn->setMbIsEnabled(false);
    setTextColour(m_cDownloadProgressTxtField, Qt::white);
}

void DownloadManagerController::onCancelButtonClicked() { endTransfer(kDownloadCancelled, true); }

void DownloadManagerController::onExitButtonClicked() { m_downloadError = kDownloadExited; }

void DownloadManagerController::showErrorDialog() {
    if (m_errorSheet == nullptr) {
        // The message is copied into the box when it is built, so m_cErrMsg must be set
        // beforehand. A box that is still open is shown again with its old text.
        m_errorSheet = new QMessageBox(QMessageBox::Warning, windowTitle(), m_cErrMsg, QMessageBox::Ok, this);
        m_errorSheet->setWindowModality(Qt::WindowModal);
        connect(m_errorSheet, &QMessageBox::finished, this, [this](int) { onOkErrorWindow(); });
    }
    m_errorSheet->open();
}

void DownloadManagerController::onOkErrorWindow() {
    if (m_errorSheet == nullptr) return;
    // Clearing the member first makes the next showErrorDialog build a new box with the current
    // message, and a repeated call returns at the check above. deleteLater is needed because this
    // runs from the box's own finished signal.
    QMessageBox* sheet = std::exchange(m_errorSheet, nullptr);
    sheet->hide();
    sheet->deleteLater();
}

void DownloadManagerController::releaseDownloadManger() {
    m_downloadDataLength = 0;
    m_bConnectionStatus = false;
    // Resetting the handle closes the file but does not abort a running reply. didReceiveData then
    // ignores further data, and didComplete ends that transfer as failed.
    m_fileHandle.reset();
}

}  // namespace app::settings::updates
