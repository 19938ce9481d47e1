/*
 * Builds a tick and a caption for every indicator entry once, then shows the slice of them that
 * belongs to the current mode. The labels and the collapsed flags share one entry index. Changes
 * of list, leading offset, collapsed rows or widget size all end in the layout pass, which
 * recomputes positions from the stored fields. The stage picture runs apart from this: a looping
 * animation supplies a turn from 0 to 1, and each value redraws the pixmap.
 */
#include "screens/run/RunStepIndicator.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVariantAnimation>

#include "screens/run/RunTextColour.h"
#include "widgets/Localiser.h"

namespace app::run {
namespace {

constexpr int kRowHeight = 15;
constexpr int kTickSize = 12;
constexpr int kStageSize = 40;
const QColor kCaptionGrey(120, 124, 128);

QPixmap tickPicture() {
    QPixmap picture(kTickSize, kTickSize);
    // A new pixmap starts with undefined contents, so it is cleared before painting.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(96, 200, 120), 2.0));
    painter.drawPolyline(QPolygonF({QPointF(2, 6), QPointF(5, 9), QPointF(10, 3)}));
    return picture;
}

}  // namespace

RunStepIndicator::RunStepIndicator(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("m_objViewCalibrationSteps"));
    const QPixmap tick = tickPicture();
    for (int entry = 0; entry < kIndicatorEntries; ++entry) {
        const IndicatorEntryNames& names = indicatorEntryNames(entry);
        // The labels are children of this widget, which deletes them; the arrays only refer to
        // them.
        m_ticks[entry] = new QLabel(this);
        m_ticks[entry]->setObjectName(QString::fromLatin1(names.tick));
        m_ticks[entry]->setPixmap(tick);
        m_captions[entry] = new QLabel(widgets::localizedString(QString::fromLatin1(names.captionKey)), this);
        m_captions[entry]->setObjectName(QString::fromLatin1(names.caption));
        setTextColour(*m_captions[entry], kCaptionGrey);
    }
    m_stage = new QLabel(this);
    m_stage->setObjectName(QStringLiteral("m_objImgGIFProgressIndicator"));
    m_stageTurn = new QVariantAnimation(this);
    m_stageTurn->setStartValue(0.0);
    m_stageTurn->setEndValue(1.0);
    m_stageTurn->setDuration(1200);
    // A loop count of -1 repeats the 1.2 second turn until the animation is stopped.
    m_stageTurn->setLoopCount(-1);
    QObject::connect(m_stageTurn, &QVariantAnimation::valueChanged, this,
                     [this](const QVariant& turn) { drawStage(turn.toDouble()); });
    // Child labels appear with their parent unless hidden explicitly, and showList hides only the
    // ticks outside its list. The list is shown last because its layout pass also places the stage
    // label, which must exist by then.
    hideAllTicks();
    showList(0);
}

void RunStepIndicator::showList(std::int32_t calibrationMode) {
    m_mode = calibrationMode;
    const std::optional<IndicatorList> list = indicatorList(calibrationMode);
    for (int entry = 0; entry < kIndicatorEntries; ++entry) {
        // The range is half-open: a list with first 3 and count 4 covers entries 3 to 6. A mode
        // without a list hides every row.
        const bool inList = list && entry >= list->first && entry < list->first + list->count;
        m_captions[entry]->setVisible(inList);
        if (!inList) m_ticks[entry]->hide();
    }
    layOut();
}

void RunStepIndicator::setRowCollapsed(int entry, bool collapsed) {
    if (entry < 0 || entry >= kIndicatorEntries) return;
    // The flag stays with the entry when another list is shown, until it is set again.
    m_collapsed[entry] = collapsed;
    layOut();
}

bool RunStepIndicator::isRowShown(int entry) const {
    if (entry < 0 || entry >= kIndicatorEntries || m_collapsed[entry]) return false;
    // isHidden reads the label's own state. isVisible would also be false whenever the surrounding
    // window is not on screen. The height is the one the last layout pass gave.
    return !m_captions[entry]->isHidden() && m_captions[entry]->height() > 0;
}

void RunStepIndicator::setLeading(int leading) {
    m_leading = leading;
    layOut();
}

void RunStepIndicator::hideAllTicks() {
    for (QLabel* tick : m_ticks) tick->hide();
}

void RunStepIndicator::lightEntry(int entry) {
    if (entry < 0 || entry >= kIndicatorEntries) return;
    m_ticks[entry]->show();
    setTextColour(*m_captions[entry], reachedCaptionColour());
}

bool RunStepIndicator::isTickShown(int entry) const {
    return entry >= 0 && entry < kIndicatorEntries && !m_ticks[entry]->isHidden();
}

QColor RunStepIndicator::captionColour(int entry) const {
    // An entry out of range gives an invalid QColor, which callers can tell by isValid.
    if (entry < 0 || entry >= kIndicatorEntries) return {};
    return m_captions[entry]->palette().color(QPalette::WindowText);
}

void RunStepIndicator::setStagePicture(const QString& name) {
    m_stageName = name;
    m_stage->setProperty("pictureName", name);
    // Draws the first frame at once. Starting an animation that already runs has no effect, so a
    // change of name during a run keeps the current turn going.
    drawStage(0.0);
    m_stageTurn->start();
}

void RunStepIndicator::stopStageAnimation() {
    m_stageTurn->stop();
    // Stopping leaves the last frame in place, so the arc is put back to its rest position.
    drawStage(0.0);
}

bool RunStepIndicator::isStageAnimating() const { return m_stageTurn->state() == QAbstractAnimation::Running; }

// A ring with a bright arc that turns once per cycle; frame 0 has the arc at the top.
void RunStepIndicator::drawStage(double turn) {
    QPixmap picture(kStageSize, kStageSize);
    picture.fill(Qt::transparent);
    // The name only decides whether anything is drawn: every non-empty name gives the same ring,
    // and an empty one a transparent picture.
    if (!m_stageName.isEmpty()) {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        // The inset leaves room for the pen: the ring runs from 4 to 36, and its 4 pixel stroke
        // from 2 to 38 of the 40.
        const QRectF ring(4, 4, kStageSize - 8, kStageSize - 8);
        painter.setPen(QPen(QColor(70, 74, 78), 4.0));
        painter.drawEllipse(ring);
        painter.setPen(QPen(reachedCaptionColour(), 4.0));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
        // Subtracting the turn moves the arc clockwise: at 0.25 it starts at 0 degrees, and the
        // negative span carries it on to six o'clock.
        painter.drawArc(ring, static_cast<int>((90.0 - turn * 360.0) * 16.0), -90 * 16);
    }
    m_stage->setPixmap(picture);
}

void RunStepIndicator::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

// The ticks stand left of the captions at the leading offset, one row per
// entry of the shown list, a collapsed row with no height; the stage picture
// keeps the top right corner, clear of both.
void RunStepIndicator::layOut() {
    const std::optional<IndicatorList> list = indicatorList(m_mode);
    // At width 300 and leading 62 a caption gets 300 - 62 - 40 - 8 = 190 pixels. The floor of 20
    // keeps the width positive in a narrow widget.
    const int captionWidth = std::max(width() - m_leading - kStageSize - 8, 20);
    int y = 0;
    for (int entry = 0; entry < kIndicatorEntries; ++entry) {
        const bool inList = list && entry >= list->first && entry < list->first + list->count;
        if (inList && entry == list->first) y = 0;
        const int height = m_collapsed[entry] ? 0 : kRowHeight;
        m_ticks[entry]->setGeometry(m_leading - kTickSize - 4, y + 1, kTickSize, std::min(kTickSize, height));
        m_captions[entry]->setGeometry(m_leading, y, captionWidth, height);
        // Only rows of the shown list move the position on. With the second of three rows
        // collapsed, the rows start at 0, 15 and 15. Entries outside the list get a geometry too,
        // but showList has hidden them.
        if (inList) y += height;
    }
    m_stage->setGeometry(std::max(width() - kStageSize, 0), 0, kStageSize, kStageSize);
}

}  // namespace app::run
