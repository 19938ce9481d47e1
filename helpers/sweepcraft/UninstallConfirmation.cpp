/*
 * Asks whether the program's files should be removed and gives the answer as a bool. The
 * constructor builds the text and two buttons, whose clicks end the dialog as accepted or
 * rejected. The asking function shows it modally and maps accepted to true, so leaving it another
 * way counts as a refusal.
 */
#include "UninstallConfirmation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace helpers::sweepcraft {
namespace {

QString buttonStyle(const QColor& color) {
    // QColor::name gives the #rrggbb form that style sheets take: 60, 61, 66 becomes #3c3d42.
    return QStringLiteral("QPushButton { background-color: %1; color: white; border: none; padding: 8px 22px; }")
        .arg(color.name());
}

}  // namespace

UninstallConfirmation::UninstallConfirmation(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Sweepcraft"));
    setFixedSize(460, 190);
    setAutoFillBackground(true);
    // The type selectors reach the labels inside the dialog too; the buttons get their colours
    // from their own style sheets.
    setStyleSheet(QStringLiteral("QDialog { background-color: %1; } QLabel { color: white; }").arg(kBackground.name()));

    auto* title = new QLabel(QStringLiteral("Lumivane was moved to the Trash"), this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSize(titleFont.pointSize() + 2);
    title->setFont(titleFont);
    auto* message = new QLabel(QStringLiteral("Remove its settings, calibration data, installed ICC profiles and "
                                              "login items? Your reports in the documents folder stay."),
                               this);
    message->setWordWrap(true);

    m_keep = new QPushButton(QStringLiteral("Keep"), this);
    m_keep->setObjectName(QStringLiteral("keep"));
    m_keep->setStyleSheet(buttonStyle(kKeepButton));
    m_remove = new QPushButton(QStringLiteral("Remove"), this);
    m_remove->setObjectName(QStringLiteral("remove"));
    m_remove->setStyleSheet(buttonStyle(kRemoveButton));
    // Nothing is removed by a stray Return.
    m_keep->setDefault(true);
    connect(m_keep, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_remove, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    // The stretch takes the spare width, which pushes both buttons to the right.
    buttons->addStretch();
    buttons->addWidget(m_keep);
    buttons->addWidget(m_remove);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 18);
    layout->addWidget(title);
    layout->addWidget(message);
    // Takes the spare height, so the text stays at the top and the buttons at the bottom of the
    // fixed size.
    layout->addStretch();
    // Adding the row hands it to the dialog's layout, which then owns it; that is why it was made
    // without a parent.
    layout->addLayout(buttons);
}

bool askToRemoveLumivaneFiles() {
    UninstallConfirmation confirmation;
    confirmation.raise();
    confirmation.activateWindow();
    // exec runs its own event loop until the dialog ends, so the caller waits here. Escape
    // rejects, which gives false.
    return confirmation.exec() == QDialog::Accepted;
}

}  // namespace helpers::sweepcraft
