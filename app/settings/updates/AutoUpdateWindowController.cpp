/*
 * Shows the frameless update offer and carries out its three choices. Close, Cancel, Escape and a
 * finished Download all go through close(), so closeEvent is the one place that aborts a fetch and
 * posts the notification. Download fetches the latest-version text again, and downloadTextArrived
 * turns it into an archive address for the browser. The window object is reused between showings,
 * so showWindow and closeEvent must leave the button and the m_notified flag ready for the next
 * one.
 */
#include "updates/AutoUpdateWindowController.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QScreen>
#include <QStringDecoder>
#include <QVBoxLayout>
#include <QWindow>

#include "platform/NotificationCenter.h"
#include "updates/AutoUpdateManager.h"
#include "updates/LatestVersionFetch.h"
#include "updates/UpdateAddress.h"
#include "widgets/KestAttributedTextField.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestView.h"
#include "widgets/Localiser.h"
#include "widgets/Theme.h"

namespace app::settings::updates {
namespace {

constexpr QSize kWindowSize(480, 210);
constexpr int kTitleBarHeight = 32;
constexpr int kMargin = 20;
constexpr QSize kButtonSize(120, 32);
constexpr QSize kCloseButtonSize(64, 22);

// The colour channels are passed on in QColor's 0 to 255 range, while alpha is given as 1.0.
// setBackgroundColor takes no colour itself, so it comes after the four setters.
void colourView(widgets::KestView* view, const QColor& colour) {
    view->setRed(static_cast<float>(colour.red()));
    view->setGreen(static_cast<float>(colour.green()));
    view->setBlue(static_cast<float>(colour.blue()));
    view->setAlpha(1.0F);
    view->setBackgroundColor();
}

widgets::KestCustomButton* makeUpdateButton(QWidget* parent, const char* key, const QColor& normal,
                                            const QColor& hover, const QColor& pressed) {
    auto* button = new widgets::KestCustomButton(parent);
    button->setXibLocKey(QString::fromLatin1(key));
    button->setNormalColor(normal);
    button->setFocusColor(hover);
    button->setPressedColor(pressed);
    button->setCornerRadius(4);
    button->setMbIsEnabled(true);
    return button;
}

// The text as the server sent it: a byte-order mark decides, UTF-8 otherwise.
std::optional<QString> decodeDetected(const QByteArray& body) {
    // A body starting with the bytes FF FE, for example, is decoded as UTF-16 little-endian. A
    // UTF-8 mark, or no mark, falls through to decodeUtf8. Malformed input in a marked encoding
    // gives nullopt, not a partly decoded text.
    if (const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(body);
        marked && *marked != QStringConverter::Utf8) {
        QStringDecoder decoder(*marked);
        QString text = decoder.decode(body);
        if (decoder.hasError()) return std::nullopt;
        return text;
    }
    return decodeUtf8(body);
}

}  // namespace

QString autoUpdateMessage() {
    // The two-argument arg() fills both places in one pass, so a "%2" inside the first localised
    // text would not be replaced.
    return QStringLiteral("%1\n%2").arg(widgets::localizedString(QStringLiteral("T_NEW_VER_PELL_AVAILABLE")),
                                        widgets::localizedString(QStringLiteral("T_CLICK_DOWNLOAD_TO_START_DOWNLOAD")));
}

// The content view is created before the description field because it is that field's parent. The
// buttons start as null and are made in the body, and windowDidLoad comes last because it uses all
// of them.
AutoUpdateWindowController::AutoUpdateWindowController(DownloadSource source)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_source(std::move(source)),
      m_cTitleBarView(new widgets::KestView(this)),
      m_cContentView(new widgets::KestView(this)),
      m_cObjDescriptionPtr(new widgets::KestAttributedTextField(m_cContentView)),
      m_closeButton(nullptr),
      m_cancelButton(nullptr),
      m_downloadButton(nullptr),
      m_network(new QNetworkAccessManager(this)) {
    const widgets::Theme& theme = widgets::theme();
    m_closeButton = makeUpdateButton(m_cTitleBarView, "Close", theme.faceNormal, theme.faceHover, theme.facePressed);
    m_cancelButton = makeUpdateButton(m_cContentView, "Cancel", theme.faceNormal, theme.faceHover, theme.facePressed);
    m_downloadButton =
        makeUpdateButton(m_cContentView, "Download", theme.accent, theme.accentHover, theme.accentPressed);
    windowDidLoad();
}

// Defined here because the header only forward-declares ShortTextFetch, and unique_ptr needs the
// complete type to delete it. The fetch, a member, is destroyed before the base class deletes the
// child network manager it was given.
AutoUpdateWindowController::~AutoUpdateWindowController() = default;

void AutoUpdateWindowController::windowDidLoad() {
    const widgets::Theme& theme = widgets::theme();
    setWindowTitle(QStringLiteral("Lumivane"));
    // Without this, closing the offer while no other window is open could quit the application
    // before start-up goes on.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(kWindowSize);
    colourView(m_cTitleBarView, theme.panelBackground);
    colourView(m_cContentView, theme.windowBackground);
    useDirectConnectionForLoopback(*m_network, m_source.latestVersionUrl);

    m_closeButton->setFixedSize(kCloseButtonSize);
    m_cancelButton->setFixedSize(kButtonSize);
    m_downloadButton->setFixedSize(kButtonSize);
    connect(m_closeButton, &widgets::KestCustomButton::actionTriggered, this, [this] { onCloseButtonClick(); });
    connect(m_cancelButton, &widgets::KestCustomButton::actionTriggered, this, [this] { onCancelButtonClick(); });
    connect(m_downloadButton, &widgets::KestCustomButton::actionTriggered, this, [this] { onDownloadButtonClick(); });

    auto* titleLayout = new QHBoxLayout(m_cTitleBarView);
    titleLayout->setContentsMargins(8, 5, 8, 5);
    titleLayout->addStretch();
    titleLayout->addWidget(m_closeButton);

    m_cObjDescriptionPtr->setWordWrap(true);
    m_cObjDescriptionPtr->setAlignment(Qt::AlignCenter);
    QPalette text = m_cObjDescriptionPtr->palette();
    text.setColor(QPalette::WindowText, theme.primaryText);
    m_cObjDescriptionPtr->setPalette(text);
    m_cObjDescriptionPtr->setText(autoUpdateMessage());

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    buttons->addSpacing(12);
    buttons->addWidget(m_downloadButton);
    auto* contentLayout = new QVBoxLayout(m_cContentView);
    contentLayout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    contentLayout->addWidget(m_cObjDescriptionPtr, 1);
    contentLayout->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_cTitleBarView->setFixedHeight(kTitleBarHeight);
    layout->addWidget(m_cTitleBarView);
    layout->addWidget(m_cContentView, 1);
}

void AutoUpdateWindowController::showWindow() {
    // Re-arms the notification, since the same window object may be shown again after a close.
    m_notified = false;
    setWindowFrame();
    show();
    raise();
    activateWindow();
}

void AutoUpdateWindowController::setWindowFrame() {
    const QScreen* screen = this->screen();
    if (screen == nullptr) return;
    // Uses the whole screen, not the area left free by panels. On a 1920x1080 screen at (0, 0), a
    // 480x210 frame goes to x = (1920 - 480) / 2 = 720 and y = (1080 - 210) / 2 = 435. Adding
    // full.x() and full.y() keeps it on its own screen when there are several.
    const QRect full = screen->geometry();
    const QRect frame = frameGeometry();
    move(full.x() + (full.width() - frame.width()) / 2, full.y() + (full.height() - frame.height()) / 2);
}

void AutoUpdateWindowController::onCloseButtonClick() { close(); }

void AutoUpdateWindowController::onCancelButtonClick() { close(); }

void AutoUpdateWindowController::onDownloadButtonClick() {
    // One fetch at a time: a second call would replace m_downloadFetch while it is still running.
    if (isDownloadRunning()) return;
    m_downloadButton->setMbIsEnabled(false);
    m_downloadFetch = std::make_unique<ShortTextFetch>(
        *m_network, m_source.latestVersionUrl, m_source.fetchBound, false,
        [this](std::optional<QByteArray> body) { downloadTextArrived(body); });
}

bool AutoUpdateWindowController::isDownloadRunning() const { return m_downloadFetch && m_downloadFetch->isRunning(); }

void AutoUpdateWindowController::downloadTextArrived(const std::optional<QByteArray>& body) {
    // Enabled before the early returns below, so after a failed fetch or an unusable text the user
    // can try again.
    m_downloadButton->setMbIsEnabled(true);
    const std::optional<QString> text = body ? decodeDetected(*body) : std::nullopt;
    if (!text) return;
    const LatestVersionVerdict verdict = readLatestVersionText(text->toStdString(), m_source.installed);
    // Only the archive name decides here; an empty one leaves the window open.
    if (verdict.archiveName.empty()) return;
    const QUrl archive = archiveUrl(m_source.latestVersionUrl, verdict.archiveName);
    // Fully encoded, because the default openUrl parses the string in strict mode.
    if (m_source.openUrl) m_source.openUrl(archive.toString(QUrl::FullyEncoded).toStdString());
    close();
}

void AutoUpdateWindowController::closeEvent(QCloseEvent* event) {
    // The window is only hidden by closing, so a fetch left running could still open the browser
    // later.
    if (m_downloadFetch) m_downloadFetch->abort();
    m_downloadButton->setMbIsEnabled(true);
    if (!m_notified) {
        // Set before posting, so a further close() made during the post does not notify twice.
        m_notified = true;
        platform::NotificationCenter::defaultCenter().post(kAutoUpdateNotification);
    }
    event->accept();
}

void AutoUpdateWindowController::keyPressEvent(QKeyEvent* event) {
    // A plain QWidget, unlike QDialog, does not close on Escape by itself.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AutoUpdateWindowController::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    // The window manager moves the window where the platform supports it; the manual drag below is
    // the fallback.
    if (QWindow* window = windowHandle(); window != nullptr && window->startSystemMove()) return;
    m_dragging = true;
    // Pressing at (800, 450) with the frame at (720, 435) stores (80, 15). Moving the pointer to
    // (810, 460) then puts the frame at (730, 445), so the grabbed point stays under the pointer.
    m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void AutoUpdateWindowController::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging) return QWidget::mouseMoveEvent(event);
    move(event->globalPosition().toPoint() - m_dragOffset);
}

void AutoUpdateWindowController::mouseReleaseEvent(QMouseEvent* event) {
    m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

}  // namespace app::settings::updates
