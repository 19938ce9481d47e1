#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <QDialog>

namespace app::widgets {
class KestAttributedTextField;
class KestCustomButton;
}  // namespace app::widgets

namespace app::program {

// The start-up warning that applications of an instrument vendor are installed
// that keep the instruments from calibration. It only informs: it names them
// and waits, modal for the whole program, until the user confirms.
class SoftwareIncompatibleWindowController : public QDialog {
    Q_OBJECT
public:
    // Looks in `folders` (the desktop's application folders by default).
    explicit SoftwareIncompatibleWindowController(std::vector<std::filesystem::path> folders);
    SoftwareIncompatibleWindowController();

    // Runs the search; when something is found shows the window and returns
    // once it is confirmed, otherwise at once.
    void showWindowAndReturnStatus();
    // The search and the message; empty when nothing listed is installed.
    QString getString();
    const std::vector<std::string>& installedIncompatibleSoftware() const { return m_cInstalledIncompatibleSotware; }

    void onOkButtonClicked();
    widgets::KestAttributedTextField* descriptionField() const { return mDescriptionField; }
    widgets::KestCustomButton* okButton() const { return mOKBtn; }

private:
    void getInstalledApplicationName();

    std::vector<std::filesystem::path> m_folders;
    widgets::KestAttributedTextField* mDescriptionField;
    widgets::KestCustomButton* mOKBtn;
    std::vector<std::string> m_cInstalledIncompatibleSotware;
};

}  // namespace app::program
