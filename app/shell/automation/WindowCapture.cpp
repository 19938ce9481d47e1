/*
 * Renders a widget into a PNG file for the automated tests. The checks run from cheapest to
 * costliest, so a missing window or an unsuitable name is turned away before anything is drawn or
 * any folder is created.
 */
#include "shell/automation/WindowCapture.h"

#include <system_error>

#include <QPixmap>
#include <QSaveFile>
#include <QStandardPaths>
#include <QString>
#include <QWidget>

#include "platform/Logger.h"
#include "profiles/ProfileFileName.h"

namespace app::automation {

std::filesystem::path documentsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
}

bool capturePellWindowForAutoTestResultWithName(QWidget* window, const std::string& name,
                                                const std::filesystem::path& folder) {
    if (window == nullptr) {
        LV_LOG("windowImage is nil");
        return false;
    }
    const std::string fileName = name + ".png";
    if (!profiles::isBareFileName(name) || !profiles::isBareFileName(fileName)) {
        LV_LOG("the capture name \"%s\" is no file name", name.c_str());
        return false;
    }
    const QPixmap picture = window->grab();
    if (picture.isNull()) {
        LV_LOG("windowImage is nil");
        return false;
    }
    // The error is not looked at: if the folder could not be made, opening the file below fails
    // and reports it.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    QSaveFile file(QString::fromStdString((folder / fileName).string()));
    // QSaveFile writes to a temporary file and only commit() puts it in place, so a failure at an
    // earlier step leaves an existing capture of that name as it was.
    if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "PNG") || !file.commit()) {
        LV_LOG("the capture %s was not written", fileName.c_str());
        return false;
    }
    return true;
}

}  // namespace app::automation
