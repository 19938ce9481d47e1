/*
 * Searches the given folders for incompatible applications and, if there are any to report, shows
 * a fixed-width modal dialog naming them. showWindowAndReturnStatus drives it: getString runs the
 * search and builds the text, an empty text ends the call, and otherwise exec() blocks until the
 * OK button accepts the dialog.
 */
#include "shell/program/SoftwareIncompatibleWindowController.h"

#include <QPalette>
#include <QVBoxLayout>

#include "shell/program/IncompatibleSoftware.h"
#include "widgets/KestAttributedTextField.h"
#include "widgets/KestCustomButton.h"
#include "widgets/Localiser.h"

namespace app::program {
namespace {

const QColor kBackground(64, 65, 69);
constexpr int kWindowWidth = 520;
constexpr int kMargin = 24;
constexpr QSize kOkButtonSize(120, 36);

}  // namespace

SoftwareIncompatibleWindowController::SoftwareIncompatibleWindowController()
    : SoftwareIncompatibleWindowController(incompatible::applicationFolders()) {}

SoftwareIncompatibleWindowController::SoftwareIncompatibleWindowController(std::vector<std::filesystem::path> folders)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint),
      m_folders(std::move(folders)),
      mDescriptionField(new widgets::KestAttributedTextField(this)),
      mOKBtn(new widgets::KestCustomButton(this)) {
    setWindowTitle(QStringLiteral("Lumivane"));
    setWindowModality(Qt::ApplicationModal);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kBackground);
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
    // Only the width is fixed; the wrapped description decides the height, which adjustSize()
    // settles once the text is known.
    setFixedWidth(kWindowWidth);

    mDescriptionField->setWordWrap(true);
    mDescriptionField->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    mOKBtn->setText(widgets::localizedString(QStringLiteral("OK")));
    mOKBtn->setFixedSize(kOkButtonSize);
    connect(mOKBtn, &widgets::KestCustomButton::actionTriggered, this,
            &SoftwareIncompatibleWindowController::onOkButtonClicked);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->addWidget(mDescriptionField);
    layout->addWidget(mOKBtn, 0, Qt::AlignRight);
}

void SoftwareIncompatibleWindowController::getInstalledApplicationName() {
    // Replaces the earlier result, so the list matches the latest search.
    m_cInstalledIncompatibleSotware = incompatible::installedApplications(m_folders);
}

// Each call searches the folders again and so also refreshes what installedIncompatibleSoftware()
// returns.
QString SoftwareIncompatibleWindowController::getString() {
    getInstalledApplicationName();
    const QString introduction = widgets::localizedString(QString::fromUtf8(incompatible::kIntroductionKey));
    const auto text = incompatible::message(introduction.toStdString(), m_cInstalledIncompatibleSotware);
    // No message becomes an empty string, which the caller takes as nothing to show.
    return text ? QString::fromStdString(*text) : QString();
}

void SoftwareIncompatibleWindowController::showWindowAndReturnStatus() {
    const QString text = getString();
    if (text.isEmpty()) return;
    mDescriptionField->setText(text);
    adjustSize();
    // Runs a nested event loop, so timers and queued calls are still delivered while the caller
    // waits here.
    exec();
}

void SoftwareIncompatibleWindowController::onOkButtonClicked() { accept(); }

}  // namespace app::program
