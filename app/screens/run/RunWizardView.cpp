/*
 * Builds the run screens' frame from child widgets and places them by hand, without Qt layout
 * objects. The constructor creates the children once; setters such as setRowHeight, setMiddleView
 * and applyLayout then store numbers and call layOut, which works out the children's places afresh
 * from those numbers and the current size. A resize goes the same way. layOut uses its children
 * unchecked, so they must exist before its first call, and a place given to one of them from
 * outside lasts only until the next call.
 */
#include "screens/run/RunWizardView.h"

#include <algorithm>

#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QTransform>
#include <QVariantAnimation>

#include "screens/run/RunPictures.h"
#include "screens/run/RunStepIndicator.h"
#include "screens/run/RunStepTable.h"
#include "screens/run/RunTextColour.h"
#include "widgets/CalibrationProcessView.h"
#include "widgets/KestAttributedTextField.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestProgressBar.h"

namespace app::run {
namespace {

constexpr int kColumnX = 20;
constexpr int kColumnWidth = 260;
constexpr int kLeftWidth = 300;
constexpr int kNextToBackSpacing = 10;
constexpr int kTopBarHeight = 60;
constexpr int kPatchInset = 20;     // patch area to patch view, each side
constexpr int kTimeHeight = 24;
constexpr int kStepsHeight = 120;
constexpr int kTargetPanelHeight = 200;
const QColor kButtonFill(62, 66, 71);
const QColor kButtonDisabledFill(46, 49, 53);

// The parent owns the new widget, so the frame's outlets are plain pointers that die with it.
template <class Widget>
Widget* named(const char* name, QWidget* parent) {
    auto* widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

widgets::KestAttributedTextField* label(const char* name, QWidget* parent) {
    auto* field = named<widgets::KestAttributedTextField>(name, parent);
    field->setWordWrap(true);
    QPalette palette = field->palette();
    palette.setColor(QPalette::WindowText, kInfoGrey);
    field->setPalette(palette);
    return field;
}

}  // namespace

BackdropView::BackdropView(const char* name, QWidget* parent) : QWidget(parent), m_brush(bodyPattern()) {
    setObjectName(QString::fromLatin1(name));
}

void BackdropView::setBackdrop(const QBrush& brush) {
    m_brush = brush;
    update();
}

void BackdropView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_brush);
}

// The lighter pixels run corner to corner through the tile, so repeated tiles join into unbroken
// diagonal stripes.
QBrush bodyPattern() {
    QImage tile(8, 8, QImage::Format_RGB32);
    tile.fill(QColor(38, 41, 44));
    for (int i = 0; i < 8; ++i) tile.setPixelColor(i, i, QColor(44, 47, 50));
    return QBrush(tile);
}

RunWizardView::RunWizardView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CalibrationProcessView"));
    // The order matters twice: layOut addresses these panels by index, and siblings created
    // earlier lie beneath later ones, so the backgrounds must come before the controls.
    const char* backdropNames[] = {"wholeKestBackgroundView", "backgroundKestView",   "leftKestView",
                                   "backgroundKestMiddleView", "calibrationCenterView", "backgroundViewCenter"};
    for (std::size_t i = 0; i < 6; ++i) backdrops[i] = new BackdropView(backdropNames[i], this);
    tabView = new BackdropView("m_objTabView", this);
    steps = new RunStepIndicator(tabView);
    backdrops[6] = tabView;
    topHolder = named<QWidget>("viewTopHolder", this);
    topHolder->setAttribute(Qt::WA_TransparentForMouseEvents);

    patchView = named<widgets::CalibrationProcessView>("m_ptrCalibrationPatchView", this);
    patchText = named<QLabel>("m_calibrationPatchText", this);
    patchText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    patchText->setWordWrap(true);
    QPalette textPalette = patchText->palette();
    textPalette.setColor(QPalette::WindowText, kInfoGrey);
    patchText->setPalette(textPalette);
    patchView->setM_calibrationPatchText(patchText);
    picture = named<QLabel>("m_objImgCalibration", this);
    picture->setScaledContents(true);
    info = label("m_objLblCalibrationInfo", this);
    cancelHint = label("m_objLblCancelCalibration", this);
    progressBar = named<widgets::KestProgressBar>("m_objViewProgressBar", this);
    timeRemaining = label("m_objLblTimeRemaining", this);

    compactPanel = named<QWidget>("m_objInfoAndProgressViewOLED", this);
    compactInfo = label("m_objLblCalibrationInfoOLED", compactPanel);
    compactProgressBar = named<widgets::KestProgressBar>("m_objViewProgressBarOLED", compactPanel);
    compactTimeRemaining = label("m_objLblTimeRemainingOLED", compactPanel);
    // These places inside the compact panel are fixed; layOut moves the panel as a whole, and the
    // last row (90 + 30) just fills its height of 120.
    compactInfo->setGeometry(0, 0, 500, 60);
    compactProgressBar->setGeometry(0, 70, 500, 10);
    compactTimeRemaining->setGeometry(0, 90, 500, 30);

    channelPanel = named<QWidget>("m_objViewCAChannelInfo", this);
    targetPanelNormal = named<QWidget>("viewCalibrationDataNormal", this);
    targetPanelPictureMode = named<QWidget>("viewCalibrationDataPictureMode", this);

    // Both arrays follow the order of the Row enum, which is also the column's order from top to
    // bottom.
    const char* buttonNames[] = {"m_objBtnCancel", "m_objBtnInitialize", "m_objBtnNext", "m_objBtnBack"};
    const char* buttonKeys[] = {"T_CANCEL", "T_INITIALIZE", "T_NEXT", "T_BACK"};
    for (int row = 0; row < kRowCount; ++row) {
        m_buttons[row] = named<widgets::KestCustomButton>(buttonNames[row], this);
        m_buttons[row]->setXibLocKey(QString::fromLatin1(buttonKeys[row]));
        m_buttons[row]->setNormalColor(kButtonFill);
        m_buttons[row]->setTextColor(kInfoGrey);
        m_buttons[row]->setDisableColor(kButtonDisabledFill);
        m_rowHeights[row] = 30;
    }

    animation = named<QLabel>("m_objAnimationImageView", this);
    animation->setPixmap(QPixmap::fromImage(runPicture(QStringLiteral("cancel_spinner"))));
    animation->setAlignment(Qt::AlignCenter);
    animation->hide();
    m_spin = new QVariantAnimation(this);
    m_spin->setStartValue(0.0);
    m_spin->setEndValue(-360.0);
    m_spin->setDuration(500);
    m_spin->setLoopCount(-1);
    // Each step turns the original picture by the full angle, since turning the last result again
    // would blur it more every time. The turned image's outline grows and shrinks with the angle;
    // the label's centred alignment keeps its middle in place.
    QObject::connect(m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant& angle) {
        const QImage spinner = runPicture(QStringLiteral("cancel_spinner"));
        const QImage turned = spinner.transformed(QTransform().rotate(angle.toDouble()), Qt::SmoothTransformation);
        animation->setPixmap(QPixmap::fromImage(turned));
    });
    layOut();
}

void RunWizardView::applyLayout(const RunLayout& layout) {
    m_layout = layout;
    steps->setLeading(layout.leadingStepLists);
    layOut();
}

std::function<void(bool on)> RunWizardView::buttonSwitch(Row row) const {
    // The lambda holds a plain pointer to the button, so it must not be called once the frame and
    // its buttons are destroyed.
    return [button = m_buttons[row]](bool on) { button->setMbIsEnabled(on); };
}

void RunWizardView::setUserCalibrationPanel(QWidget* panel) {
    m_userCalibrationPanel = panel;
    // setParent hides a widget, so a panel that changes parent here has to be shown afterwards.
    // Null only ends the placing; the former panel stays a child.
    if (panel != nullptr && panel->parentWidget() != this) panel->setParent(this);
    layOut();
}

void RunWizardView::updateColorPatchViewPosition(std::int32_t calibratorType) {
    picture->hide();
    if (calibratorType != instrument::kBuiltInSensor) return;
    // layOut sizes the holder from the unmoved patch area, so a second call at the same size gives
    // the same offset. In a frame 800 high with an area of 200, the holder ends at 300 and its
    // origin is 500; the offset becomes -250 and the patch centre moves from 400 to 150. A resize
    // does not renew the offset.
    m_patchCentreOffset = -topHolderOriginY() / 2;
    layOut();
}

int RunWizardView::topHolderOriginY() const { return height() - (topHolder->y() + topHolder->height()); }

// Starts only the turning; the label, hidden at construction, has to be shown separately.
void RunWizardView::startSpinner() { m_spin->start(); }

void RunWizardView::stopSpinner() { m_spin->stop(); }

bool RunWizardView::isSpinning() const { return m_spin->state() == QAbstractAnimation::Running; }

void RunWizardView::setRowHeight(Row row, int height) {
    m_rowHeights[row] = std::max(height, 0);
    m_buttons[row]->setVisible(m_rowHeights[row] > 0);
    layOut();
}

void RunWizardView::setRowSpacings(int cancelToInitialize, int initializeToNext) {
    m_cancelToInitialize = cancelToInitialize;
    m_initializeToNext = initializeToNext;
    layOut();
}

void RunWizardView::showCompactForm(bool compact) {
    compactPanel->setVisible(compact);
    for (QWidget* widget : {static_cast<QWidget*>(patchView), static_cast<QWidget*>(info),
                            static_cast<QWidget*>(progressBar), static_cast<QWidget*>(timeRemaining),
                            static_cast<QWidget*>(picture)}) {
        widget->setVisible(!compact);
    }
    // The way back leaves the patch text's visibility and the middle view's numbers as they are;
    // the numbers place only the compact panel, which is hidden by then.
    if (!compact) return;
    patchText->hide();
    setMiddleView(-188, 440);
}

void RunWizardView::setMiddleView(int centreOffset, int height) {
    m_middleOffset = centreOffset;
    m_middleHeight = height;
    layOut();
}

void RunWizardView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

// The layout's constants place the patch area (its height), the instruction
// picture (its size, at most the column's width, aspect kept), the progress
// block with the step lists (its space to the bottom) and the target panel
// (its width, halved beside the patch area, and its space to the bottom).
void RunWizardView::layOut() {
    const int w = width();
    const int h = height();
    backdrops[0]->setGeometry(0, 0, w, h);
    backdrops[1]->setGeometry(0, 0, w, kTopBarHeight);
    backdrops[2]->setGeometry(0, kTopBarHeight, kLeftWidth, h - kTopBarHeight);
    backdrops[3]->setGeometry(kLeftWidth, kTopBarHeight, std::max(w - kLeftWidth, 0), h - kTopBarHeight);
    // The upper bound is raised to the lower one where needed, as in a frame less than 200 high,
    // because std::clamp is undefined when the bounds cross. The least area of 80 leaves a patch
    // of 40.
    const int area = std::clamp(m_layout.heightColorPatchAlgoUpdateView, 2 * kPatchInset + 40,
                                std::max(h - 2 * kTopBarHeight, 2 * kPatchInset + 40));
    // The holder spans the middle column from the top bar down to where the
    // patch area stands unmoved; the patch area keeps its centre offset.
    const int areaTop = h / 2 - area / 2;
    topHolder->setGeometry(kLeftWidth, kTopBarHeight, std::max(w - kLeftWidth, 0),
                           std::max(areaTop - kTopBarHeight, 0));
    // Three nested squares share one centre: an area of 200 gives an inner backdrop of 180 and a
    // patch of 160.
    const QRect centre(w / 2 - area / 2, areaTop + m_patchCentreOffset, area, area);
    backdrops[4]->setGeometry(centre);
    backdrops[5]->setGeometry(centre.adjusted(kPatchInset / 2, kPatchInset / 2, -kPatchInset / 2, -kPatchInset / 2));
    const QRect patch = centre.adjusted(kPatchInset, kPatchInset, -kPatchInset, -kPatchInset);
    patchView->setGeometry(patch);
    // The area ends 20 below the patch, so 24 puts the text just beneath the area.
    patchText->setGeometry(patch.x() - 60, patch.bottom() + 24, patch.width() + 120, 48);

    // A picture of 520 by 400 shrinks to 260 by 200. A layout width of 0 skips the division.
    const int pictureWidth = std::min(m_layout.imageViewWidth, kColumnWidth);
    const int pictureHeight = m_layout.imageViewWidth > 0
                                  ? m_layout.imageViewHeight * pictureWidth / m_layout.imageViewWidth
                                  : m_layout.imageViewHeight;
    picture->setGeometry(kColumnX, kTopBarHeight + 20, pictureWidth, pictureHeight);
    // QRect::bottom is the last row inside, so 11 leaves a gap of 10. A picture 200 high spans 80
    // to 279, which puts the text at 290, the channel panel at 355 and the buttons at 390. A
    // hidden picture still keeps this room.
    const int infoTop = picture->geometry().bottom() + 11;
    info->setGeometry(kColumnX, infoTop, kColumnWidth, 60);
    channelPanel->setGeometry(kColumnX, infoTop + 65, kColumnWidth, 30);
    if (m_userCalibrationPanel != nullptr) m_userCalibrationPanel->move(kColumnX, infoTop + 65);
    int y = infoTop + 100;
    // A spacing counts only while the row before it is shown, so removed rows close up. With rows
    // of 30 and spacings of 10, Next stands 80 below Cancel, or 40 when Initialize is removed.
    const int spacings[] = {m_cancelToInitialize, m_initializeToNext, kNextToBackSpacing, 0};
    // The wizard's buttons stand in one column; Next takes the layout's width
    // and its space to the left panel's trailing edge.
    for (int row = 0; row < kRowCount; ++row) {
        if (row == kNextRow) {
            const int nextWidth = std::clamp(m_layout.widthNextButton, 0, kColumnWidth);
            // With a width of 120 and a trailing space of 20, Next starts at 300 - 20 - 120 = 160.
            const int nextX = std::max(kLeftWidth - m_layout.trailingNextButton - nextWidth, kColumnX);
            m_buttons[row]->setGeometry(nextX, y, nextWidth, m_rowHeights[row]);
        } else {
            m_buttons[row]->setGeometry(kColumnX, y, kColumnWidth, m_rowHeights[row]);
        }
        if (m_rowHeights[row] > 0) y += m_rowHeights[row] + spacings[row];
    }
    cancelHint->setGeometry(kColumnX, y + 10, kColumnWidth, 40);

    // From the bottom: the remaining time, the bar, the step lists.
    const int timeTop = h - m_layout.bottomNextData - kTimeHeight;
    // With h = 800 and bottomNextData = 30 the time starts at 746, the bar spans 728 to 738 and
    // the step lists 598 to 718; a larger bottom space lifts all three together.
    timeRemaining->setGeometry(kColumnX, timeTop, kColumnWidth, kTimeHeight);
    progressBar->setGeometry(kColumnX, timeTop - 18, kColumnWidth, 10);
    tabView->setGeometry(kColumnX, timeTop - 28 - kStepsHeight, kColumnWidth, kStepsHeight);
    steps->setGeometry(0, 0, kColumnWidth, kStepsHeight);

    // At least as wide as the panel's rows, whose values would else be cut at the panel's edge.
    const int rowsWidth = std::max(targetPanelNormal->childrenRect().right(), targetPanelPictureMode->childrenRect().right()) + 1;
    // A layout width of 700 halves to 350 and is held to 300, but rows that need 340 win. Hidden
    // rows don't count in childrenRect, and a panel without rows needs 0.
    const int targetWidth = std::max(std::min(m_layout.widthTargetDataView / 2, 300), rowsWidth);
    targetPanelNormal->setGeometry(std::max(w - targetWidth - 20, kLeftWidth),
                                   h - m_layout.bottomCalibrationData - kTargetPanelHeight, targetWidth,
                                   kTargetPanelHeight);
    targetPanelPictureMode->setGeometry(targetPanelNormal->geometry());
    // The middle height only acts as a switch here: at 0 the compact panel is centred, otherwise
    // its top stands at the offset from the frame's centre, such as 400 - 188 = 212, but no higher
    // than 20.
    const int middleTop = m_middleHeight > 0 ? std::max(h / 2 + m_middleOffset, 20) : h / 2 - 60;
    compactPanel->setGeometry(w / 2 - 250, middleTop, 500, 120);
    animation->setGeometry(w / 2 - 40, h / 2 - 40, 80, 80);
    // Repeated on each pass, since a panel taken in later by setUserCalibrationPanel is stacked
    // above its older siblings.
    animation->raise();
}

}  // namespace app::run
