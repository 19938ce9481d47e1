#pragma once

#include <memory>

#include <QString>

#include "shell/window/ScreenControllers.h"

class QLabel;
class QWidget;

namespace app::widgets {
class CustomImageButton;
class KestCustomButton;
}

namespace app::window {

// The six-page walk through a calibration and a validation: arrows page
// through it, the start button ends it through the delegate.
class TutorialViewController final : public IScreenController {
public:
    static constexpr int kFirstPage = 1;
    static constexpr int kLastPage = 6;
    // Screens lower than this get the start button higher up.
    static constexpr int kTallScreenHeight = 1000;

    struct Page {
        const char* heading;
        const char* picture;
        const char* step;
        // Up to four keys, joined with new lines.
        const char* explanation[4];
        int fontSize;
        const char* progressPicture;
    };
    static const Page& page(int number);

    explicit TutorialViewController(ITutorialDelegate* delegate);
    ~TutorialViewController() override;

    QWidget* view() override;

    void onLeftArrowBtnClicked();
    void onRightArrowBtnClicked();
    void onStartBtnClicked();
    // The start button's distance from the bottom for a screen of that height.
    void viewWillAppear(int screenHeight);

    int pageNumber() const { return m_TutorialPageNumber; }
    bool isLeftArrowEnabled() const;
    bool isRightArrowEnabled() const;
    QString headingText() const;
    QString stepText() const;
    QString explanationText() const;
    int explanationFontSize() const;
    QString pictureName() const { return m_pictureName; }
    QString progressPictureName() const { return m_progressPictureName; }
    int startButtonConstraint() const { return m_startBtnConstraint; }
    QWidget* leftArrow() const;
    QWidget* rightArrow() const;
    QWidget* startButton() const;

private:
    void setButtonEnableState();
    void loadUIAsPerPageNumber();

    ITutorialDelegate* m_delegate;
    std::unique_ptr<QWidget> m_view;
    app::widgets::CustomImageButton* m_leftBtn;
    app::widgets::CustomImageButton* m_rightBtn;
    QLabel* m_TutorialHeading;
    QLabel* m_TutorialSteps;
    QLabel* m_stepDescription;
    QLabel* m_TutorialImageView;
    QLabel* m_pageIndicatorImageView;
    app::widgets::KestCustomButton* m_startBtn;
    int m_TutorialPageNumber = kFirstPage;
    int m_startBtnConstraint = 18;
    QString m_pictureName;
    QString m_progressPictureName;
};

}  // namespace app::window
