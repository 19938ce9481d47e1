/*
 * Builds the child widgets the set-up tabs share, each at a fixed pixel position, plus the tab's
 * root view. The children come from named(), which gives them the passed parent, so Qt's parent
 * owns them and the pointers handed back are borrowed; makeTabRoot() alone passes ownership to its
 * caller. The lay functions return the widgets a tab works with later, while the captions they
 * place beside these mostly stay reachable only through the root's children. Colours and caption
 * texts are read once, at the time of the call.
 */
#include "screens/setup/SetupLayoutKit.h"

#include <QBrush>
#include <QEvent>
#include <QLabel>
#include <QPalette>

#include "screens/setup/SetupImages.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/KestTextField.h"
#include "widgets/Localiser.h"
#include "widgets/Theme.h"

namespace app::setup {

namespace {

// The colour is set on a copy of the label's palette, so its other roles stay as they were.
// WindowText is the role a QLabel draws plain text with.
QLabel* colouredLabel(QWidget* parent, const char* name, QRect frame, const QColor& colour) {
    auto* label = named<QLabel>(parent, name, frame);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}
}  // namespace

QLabel* caption(QWidget* parent, const char* name, const QString& key, QRect frame) {
    QLabel* label = colouredLabel(parent, name, frame, app::widgets::theme().secondaryText);
    label->setText(app::widgets::localizedString(key));
    return label;
}

QLabel* summaryValue(QWidget* parent, const char* name, QRect frame) {
    return colouredLabel(parent, name, frame, app::widgets::theme().primaryText);
}

void makeSliderValueField(app::widgets::KestTextField& field) {
    field.setReadOnly(true);
    // Read-only alone would still let a click or the Tab key put the focus here; without a focus
    // policy the field stays out of the tab order.
    field.setFocusPolicy(Qt::NoFocus);
}

app::widgets::KestCustomButton* pushButton(QWidget* parent, const char* name, const char* key, bool accent, QRect frame) {
    auto* button = named<app::widgets::KestCustomButton>(parent, name, frame);
    // The button is handed the key itself, unlike caption(), which looks the text up and sets the
    // result.
    button->setXibLocKey(QString::fromLatin1(key));
    app::widgets::applyPushButtonLook(*button, accent);
    return button;
}

SummaryRows laySummaryRows(QWidget& root, QRect firstCaption, int valueLeft, int valueWidth, int rowStep) {
    // The row order fixes the index of each returned label: 0 is brightness, 5 is blue. The loop
    // runs to the size of SummaryRows, so table and array must keep the same number of rows.
    const char* const rows[6][3] = {{"m_summaryBrightnessLabel", "T_BRIGHTNESS", "m_summaryBrightnessValue"},
                                    {"m_summaryColorTempLabel", "T_COLOR_TEMPERATURE", "m_summaryColorTempValue"},
                                    {"m_summaryGammaLabel", "T_GAMMA", "m_summaryGammaValue"},
                                    {"m_summaryRedLabel", "T_RED", "m_summaryRedValue"},
                                    {"m_summaryGreenLabel", "T_GREEN", "m_summaryGreenValue"},
                                    {"m_summaryBlueLabel", "T_BLUE", "m_summaryBlueValue"}};
    SummaryRows values{};
    QRect captionFrame = firstCaption;
    for (std::size_t row = 0; row < values.size(); ++row) {
        caption(&root, rows[row][0], QString::fromLatin1(rows[row][1]), captionFrame);
        // The value label takes its y and height from the caption, so the pair stays level. With a
        // first caption at y 300 and a step of 28, row 2 lies at y 356.
        values[row] = summaryValue(&root, rows[row][2], {valueLeft, captionFrame.y(), valueWidth, captionFrame.height()});
        captionFrame.translate(0, rowStep);
    }
    return values;
}

BottomButtons layBottomButtons(QWidget& root) {
    using namespace grid;
    BottomButtons buttons;
    // With kRight at 560 the buttons span 560 to 670, 680 to 800 and 810 to 940: gaps of 10, and
    // 20 left before the content's edge at 960. A wider button needs the offsets after it moved
    // too.
    buttons.reset = pushButton(&root, "m_ObjResetButton", "T_RESET", false, {kRight, kButtonTop, 110, kButtonHeight});
    buttons.reset->setMbIsEnabled(true);
    buttons.reservation = pushButton(&root, "m_ConfigureReservationBtn", "T_CONFIGURE_RESERVATION", false,
                                     {kRight + 120, kButtonTop, 120, kButtonHeight});
    buttons.start = pushButton(&root, "m_ObjCalibrationButton", "T_START_CALIBRATION", true,
                               {kRight + 250, kButtonTop, 130, kButtonHeight});
    return buttons;
}

std::unique_ptr<QWidget> makeTabRoot(const char* name) {
    auto root = std::make_unique<QWidget>();
    root->setObjectName(QString::fromLatin1(name));
    root->resize(grid::kContentWidth, grid::kContentHeight);
    // A child widget does not paint its Window brush by itself; without this the tiles set below
    // would not show once the root sits inside another widget.
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    palette.setBrush(QPalette::Window, QBrush(setupImage(QStringLiteral("body_bg.png"))));
    root->setPalette(palette);
    return root;
}

namespace {

// Relays the non-spontaneous hide events of the widget it watches.
class DisappearanceWatcher : public QObject {
public:
    // The watched root is also the QObject parent, so the watcher lives exactly as long as the
    // root and needs no other owner. Whatever the callback captures must stay valid for that time.
    DisappearanceWatcher(QWidget& root, std::function<void()> willDisappear)
        : QObject(&root), m_willDisappear(std::move(willDisappear)) {
        root.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A spontaneous hide comes from the window system, for example on minimising. The callback
        // runs before the root handles the event itself, and the base call then lets the event
        // through.
        if (event->type() == QEvent::Hide && !event->spontaneous() && m_willDisappear) m_willDisappear();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_willDisappear;
};

}  // namespace

void onDisappearing(QWidget& root, std::function<void()> willDisappear) {
    new DisappearanceWatcher(root, std::move(willDisappear));
}

TopRows layTopRows(QWidget& root, const char* brightnessFieldName) {
    using namespace grid;
    using app::widgets::KestPopUpButton;
    TopRows rows;
    // The rows start at y 24, 68 and 112, and nextY becomes 176, which leaves 8 below the 56 high
    // slider host.
    int y = 24;
    caption(&root, "m_CalibratorLabel", QStringLiteral("T_CALIBRATOR"), {kLeft, y, kCaptionWidth, kRowHeight});
    rows.calibrators = named<KestPopUpButton>(&root, "m_CalibratorListPopUp", {kControlLeft, y, 300, kRowHeight});
    y += 44;
    rows.pictureModeLabel =
        caption(&root, "m_PictureModeLabel", QStringLiteral("T_PICTURE_MODE"), {kLeft, y, kCaptionWidth, kRowHeight});
    rows.pictureModes = named<KestPopUpButton>(&root, "m_PictureModeComboBox", {kControlLeft, y, 300, kRowHeight});
    y += 44;
    // The offsets of 10 here and 12 for the lower number field put both on one centre line, y 137.
    // The field spans x 470 to 540, clear of the right column at 560.
    caption(&root, "m_BrightnessLabel", QStringLiteral("T_BRIGHTNESS"), {kLeft, y + 10, kCaptionWidth, kRowHeight});
    rows.brightnessSliderHost =
        named<QWidget>(&root, "m_BrightnessSliderView", {kControlLeft, y, kBrightnessSliderWidth, 56});
    rows.brightnessField = named<app::widgets::KestTextField>(
        &root, brightnessFieldName, {kControlLeft + kBrightnessSliderWidth + 10, y + 12, kFieldWidth, kFieldHeight});
    rows.nextY = y + 64;
    return rows;
}

}  // namespace app::setup
