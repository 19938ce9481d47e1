/*
 * Shows a six-page tutorial as one set of widgets that is refilled from a constant table whenever
 * the page changes. The arrow handlers move the current page number within its limits, then
 * refresh the arrows' enabled state and the page's texts and pictures from it. The start button
 * leaves the pages alone and asks the delegate to close the screen. Each time the view is shown,
 * its bottom margin is chosen again from the height of the screen it is on.
 */
#include "shell/window/TutorialViewController.h"

#include <QHBoxLayout>
#include <QScreen>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QVBoxLayout>
#include <QWidget>

#include "engine/values/LocalizedText.h"
#include "shell/window/ShowWatcher.h"
#include "widgets/CustomImageButton.h"
#include "widgets/ImageStore.h"
#include "widgets/KestCustomButton.h"
#include "widgets/Theme.h"

namespace app::window {
namespace {

// Both offsets end up as the layout's bottom margin, so the larger one lifts the start button
// further from the lower edge.
constexpr int kShortScreenStartOffset = 100;
constexpr int kTallScreenStartOffset = 18;

// Entries stand in page order, and each gives heading, picture, step title, explanation lines,
// explanation font size and progress picture. The progress pictures are numbered backwards: page 1
// uses tutorial_flow_img_6.png and page 6 uses tutorial_flow_img_1.png.
const TutorialViewController::Page kPages[] = {
    {"T_PLEASE_COMPLETE_PREPARATION_STEP", "img_tutorial_01.png", "T_TUT_STEP1_PREPARATION",
     {"T_TUT_CONNECT_ONLY_1_MONITOR", "T_TUT_CONNECT_USB_CABLE_TO_PC_MONITOR", "T_TUT_FOR_USB_C_DONT_CONNECT_USB",
      "T_TUT_CONNECT_SUPPORTED_METER"},
     16, "tutorial_flow_img_6.png"},
    {"T_TUT_CALIBRATE_MONITOR_WITH_PELL", "img_tutorial_02.png", "T_TUT_STEP2_TARGET_SETTING",
     {"T_TUT_SET_TARGET_COLOR_GAMUT_BRIGHTNESS"}, 14, "tutorial_flow_img_5.png"},
    {"T_TUT_CALIBRATE_MONITOR_WITH_PELL", "img_tutorial_03.png", "T_TUT_STEP3_CALIBRATION",
     {"T_TUT_CHECK_POSITION_METER"}, 16, "tutorial_flow_img_4.png"},
    {"T_TUT_CALIBRATE_MONITOR_WITH_PELL", "img_tutorial_04.png", "T_TUT_STEP4_CALIBRATION_RESULT",
     {"T_TUT_COMPARE_BEFORE_AFTER"}, 16, "tutorial_flow_img_3.png"},
    {"T_TUT_CALIBRATE_MONITOR_WITH_PELL", "img_tutorial_05.png", "T_TUT_STEP5_VALIDATION",
     {"T_TUT_CLICK_VALIDATION_FROMMENU_OR_RESULT"}, 14, "tutorial_flow_img_2.png"},
    {"T_TUT_CALIBRATE_MONITOR_WITH_PELL", "img_tutorial_06.png", "T_TUT_STEP6_VALIDATION_RESULT",
     {"T_TUT_GET_DETAILED_VALIDATION_RESULT"}, 16, "tutorial_flow_img_1.png"},
};

// A null key gives an empty string, so a label filled through here is cleared rather than left
// with the previous page's text.
QString localizedOrEmpty(const char* key) {
    return key != nullptr ? app::values::localizedText(key) : QString();
}

}  // namespace

// Pages count from 1 and the table from 0, so page(1) is kPages[0]. Nothing is checked here: the
// caller must pass a number from 1 to 6.
const TutorialViewController::Page& TutorialViewController::page(int number) { return kPages[number - 1]; }

// The view is the parent of all the other widgets and deletes them with itself. Members are
// initialised in their declaration order, so the header must declare m_view before the widgets
// that take it as parent. The delegate may be null; otherwise it must outlive the last click on
// the start button.
TutorialViewController::TutorialViewController(ITutorialDelegate* delegate)
    : m_delegate(delegate),
      m_view(std::make_unique<QWidget>()),
      m_leftBtn(new app::widgets::CustomImageButton(m_view.get())),
      m_rightBtn(new app::widgets::CustomImageButton(m_view.get())),
      m_TutorialHeading(new QLabel(m_view.get())),
      m_TutorialSteps(new QLabel(m_view.get())),
      m_stepDescription(new QLabel(m_view.get())),
      m_TutorialImageView(new QLabel(m_view.get())),
      m_pageIndicatorImageView(new QLabel(m_view.get())),
      m_startBtn(new app::widgets::KestCustomButton(m_view.get())) {
    m_view->setObjectName(QStringLiteral("TutorialViewController"));
    // Without this a child widget would not paint its palette's Window brush, and the background
    // set below would not show.
    m_view->setAutoFillBackground(true);
    // The window's textured body behind the pages, with the widgets' light text on it.
    QPalette body = m_view->palette();
    body.setBrush(QPalette::Window, QBrush(app::widgets::ImageStore::shared().pixmap(QStringLiteral("result_body_bg"))));
    body.setColor(QPalette::WindowText, app::widgets::theme().primaryText);
    m_view->setPalette(body);
    m_leftBtn->setFaceFamily(QStringLiteral("tutorial_left_arrow"));
    m_rightBtn->setFaceFamily(QStringLiteral("tutorial_right_arrow"));
    m_leftBtn->setFixedSize(48, 48);
    m_rightBtn->setFixedSize(48, 48);
    m_stepDescription->setWordWrap(true);
    m_stepDescription->setAlignment(Qt::AlignCenter);
    m_TutorialHeading->setAlignment(Qt::AlignCenter);
    m_TutorialSteps->setAlignment(Qt::AlignCenter);
    m_TutorialImageView->setAlignment(Qt::AlignCenter);
    m_pageIndicatorImageView->setAlignment(Qt::AlignCenter);
    m_startBtn->setObjectName(QStringLiteral("m_startBtn"));
    m_startBtn->setXibLocKey(QStringLiteral("T_START"));
    app::widgets::applyPushButtonLook(*m_startBtn, true);
    m_startBtn->setMbIsEnabled(true);
    m_startBtn->setFixedSize(130, 30);

    auto* pictureRow = new QHBoxLayout;
    pictureRow->addWidget(m_leftBtn);
    // The stretch gives the picture the spare width, which keeps the fixed-size arrows at the two
    // edges.
    pictureRow->addWidget(m_TutorialImageView, 1);
    pictureRow->addWidget(m_rightBtn);
    auto* layout = new QVBoxLayout(m_view.get());
    layout->addWidget(m_TutorialHeading);
    layout->addWidget(m_pageIndicatorImageView);
    layout->addWidget(m_TutorialSteps);
    // The picture row also takes the spare height, so the texts above and below keep to the height
    // they need.
    layout->addLayout(pictureRow, 1);
    layout->addWidget(m_stepDescription);
    layout->addWidget(m_startBtn, 0, Qt::AlignHCenter);

    // The view is the context object of these connections, so they end when it is destroyed and
    // the captured controller is no longer called through them.
    QObject::connect(m_leftBtn, &app::widgets::PaintedButton::actionTriggered, m_view.get(),
                     [this] { onLeftArrowBtnClicked(); });
    QObject::connect(m_rightBtn, &app::widgets::PaintedButton::actionTriggered, m_view.get(),
                     [this] { onRightArrowBtnClicked(); });
    QObject::connect(m_startBtn, &app::widgets::KestCustomButton::actionTriggered, m_view.get(),
                     [this] { onStartBtnClicked(); });

    // Reading the screen on each show, not once here, lets a view that reappears on another
    // monitor get the margin for that monitor's height. With no screen the margins stay as they
    // were.
    onEachShow(m_view.get(), [this] {
        const QScreen* screen = m_view->screen();
        if (screen != nullptr) viewWillAppear(screen->geometry().height());
    });

    loadUIAsPerPageNumber();
    m_TutorialPageNumber = kFirstPage;
    setButtonEnableState();
}

TutorialViewController::~TutorialViewController() = default;

QWidget* TutorialViewController::view() { return m_view.get(); }

QWidget* TutorialViewController::leftArrow() const { return m_leftBtn; }
QWidget* TutorialViewController::rightArrow() const { return m_rightBtn; }
QWidget* TutorialViewController::startButton() const { return m_startBtn; }

bool TutorialViewController::isLeftArrowEnabled() const { return m_leftBtn->isEnabled(); }
bool TutorialViewController::isRightArrowEnabled() const { return m_rightBtn->isEnabled(); }
QString TutorialViewController::headingText() const { return m_TutorialHeading->text(); }
QString TutorialViewController::stepText() const { return m_TutorialSteps->text(); }
QString TutorialViewController::explanationText() const { return m_stepDescription->text(); }
int TutorialViewController::explanationFontSize() const { return m_stepDescription->font().pointSize(); }

void TutorialViewController::onLeftArrowBtnClicked() {
    // Page 3 goes to 2 and 2 to 1, while page 1 stays where it is, so the number cannot drop below
    // the first page.
    m_TutorialPageNumber = m_TutorialPageNumber < 2 ? kFirstPage : m_TutorialPageNumber - 1;
    setButtonEnableState();
    loadUIAsPerPageNumber();
}

void TutorialViewController::onRightArrowBtnClicked() {
    // The last page stays put instead of wrapping round to the first.
    m_TutorialPageNumber = m_TutorialPageNumber >= kLastPage ? kLastPage : m_TutorialPageNumber + 1;
    setButtonEnableState();
    loadUIAsPerPageNumber();
}

void TutorialViewController::onStartBtnClicked() {
    // With no delegate the click does nothing. The call comes last, so no member is touched after
    // the delegate has acted on the close request.
    if (m_delegate != nullptr) m_delegate->closeTutorialViewController();
}

void TutorialViewController::viewWillAppear(int screenHeight) {
    // A screen exactly kTallScreenHeight high counts as tall and gets 18; one pixel less gets 100.
    m_startBtnConstraint = screenHeight < kTallScreenHeight ? kShortScreenStartOffset : kTallScreenStartOffset;
    m_view->layout()->setContentsMargins(9, 9, 9, m_startBtnConstraint);
}

void TutorialViewController::setButtonEnableState() {
    // The left arrow is off on the first page and the right arrow on the last. Call this after
    // every change of the page number, since the arrows don't follow it by themselves.
    for (auto [button, enabled] : {std::pair{m_leftBtn, m_TutorialPageNumber != kFirstPage},
                                   std::pair{m_rightBtn, m_TutorialPageNumber != kLastPage}}) {
        // Each button gets the same value through both setters, to keep the two states from
        // drifting apart.
        button->setEnabled(enabled);
        button->setMbIsEnabled(enabled);
    }
}

void TutorialViewController::loadUIAsPerPageNumber() {
    // Guards the unchecked table lookup below; a number outside the range leaves the widgets
    // showing what they had.
    if (m_TutorialPageNumber < kFirstPage || m_TutorialPageNumber > kLastPage) return;
    const Page& shown = page(m_TutorialPageNumber);
    QStringList lines;
    // Null entries are skipped so that they add no blank lines. Page 1 gives four lines joined by
    // line breaks, page 2 a single one.
    for (const char* key : shown.explanation) {
        if (key != nullptr) lines << localizedOrEmpty(key);
    }
    m_TutorialHeading->setText(localizedOrEmpty(shown.heading));
    m_pictureName = QString::fromLatin1(shown.picture);
    m_TutorialImageView->setPixmap(app::widgets::ImageStore::shared().pixmap(m_pictureName));
    m_TutorialSteps->setText(localizedOrEmpty(shown.step));
    m_stepDescription->setText(lines.join(QLatin1Char('\n')));
    // The label's font is copied and only its size changed, which keeps the family and style. The
    // size has to be set for each page because it differs: page 1 uses 16 points, page 2 uses 14.
    QFont font = m_stepDescription->font();
    font.setPointSize(shown.fontSize);
    m_stepDescription->setFont(font);
    m_progressPictureName = QString::fromLatin1(shown.progressPicture);
    m_pageIndicatorImageView->setPixmap(app::widgets::ImageStore::shared().pixmap(m_progressPictureName));
}

}  // namespace app::window
