/*
 * Opens a file dialog without blocking and hands the outcome to a callback from the dialog's
 * finished signal.
 */
#include "screens/setup/ProfileChooser.h"

#include <QFileDialog>

namespace app::setup {

void openProfileChooser(QWidget* parent, const QString& folder, std::function<void(std::optional<QString> file)> done) {
    auto* dialog = new QFileDialog(parent, QString(), folder, QStringLiteral("ICC profiles (*.icc *.icm)"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setWindowModality(Qt::WindowModal);
    // The dialog deletes itself once closed, so the caller holds no pointer to it; the handler
    // below reads the selection while it still exists.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
        const QStringList files = dialog->selectedFiles();
        if (result == QDialog::Accepted && !files.isEmpty()) {
            done(files.front());
        } else {
            done(std::nullopt);
        }
    });
    dialog->open();
}

}  // namespace app::setup
