#pragma once

#include <QColor>
#include <QDialog>

class QPushButton;

namespace helpers::sweepcraft {

// The question asked before the clean-up: Remove accepts, Keep (or closing
// the window) refuses.
class UninstallConfirmation final : public QDialog {
public:
    static constexpr QColor kBackground{34, 35, 39};
    static constexpr QColor kKeepButton{60, 61, 66};
    static constexpr QColor kRemoveButton{176, 58, 46};

    explicit UninstallConfirmation(QWidget* parent = nullptr);

    QPushButton* removeButton() const { return m_remove; }
    QPushButton* keepButton() const { return m_keep; }

private:
    QPushButton* m_remove = nullptr;
    QPushButton* m_keep = nullptr;
};

// Shows the question and waits for the answer; true for Remove.
bool askToRemoveLumivaneFiles();

}  // namespace helpers::sweepcraft
