/*
 * Builds the rows of knee-point sliders and text fields and draws a preview of the target curve
 * beside them. A drag, an arrow key or typed text changes one control, the other control of that
 * row is brought into line, and the curve is redrawn from the row that is hovered or focused. A
 * flag marks slider moves made by code so that they do not run back into the text fields. Pointer
 * movement shows and hides the preview, subject to whether PQ or HLG is chosen. The rows must be
 * built before the preview, which reuses their layout.
 */
#include "screens/hdr_target/HdrKneeEditor.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "engine/values/InputNotifications.h"
#include "engine/values/LocalizedText.h"
#include "screens/hdr_target/TargetEotfCurve.h"
#include "widgets/HDRPreviewCurveView.h"
#include "widgets/HDRSlider.h"
#include "widgets/HDRTextField.h"
#include "widgets/ImageStore.h"
#include "widgets/KestAttributedTextField.h"

namespace app::hdrtarget {

namespace {

// The clip points of rows 2 to 5 in cd/m2 (a label is read back by its leading number).
constexpr const char* kFixedClipLabels[HdrKneeEditor::kRows] = {"", "1000 cd/m²", "2000 cd/m²", "4000 cd/m²",
                                                                "10000 cd/m²"};
// The knee points are percentages of the panel's peak.
constexpr const char* kKneeUnit = "%";
// Held as a float because gamma values are compared with it at float precision; 0.9 as a double is
// a different number.
constexpr float kTabAutomaticSystemGamma = 0.9F;
constexpr int kGraphWidth = 154;
constexpr int kGraphHeight = 119;
constexpr int kPanelMargin = 8;
constexpr int kPreviewGap = 8;
constexpr int kFieldPadding = 8;

// A missing key gives -1, which the mouse handler ignores because it closes the preview for code 0
// only.
std::int32_t integerOf(const platform::Notification& notification, const char* key) {
    const auto found = notification.userInfo.find(key);
    return found != notification.userInfo.end() ? static_cast<std::int32_t>(found->second.toInteger(-1)) : -1;
}

// asprintf writes a point whatever the system locale, and the entry rules need one because they
// split the text at '.'. 45.26 gives "45.3".
QString oneDecimal(double value) {
    return QString::asprintf("%.1f", value);
}

}  // namespace

HdrKneeEditor::HdrKneeEditor(HdrKneeEditorPorts& ports, std::shared_ptr<platform::qt::DelayTimer> clock,
                             QWidget* parent)
    : QWidget(parent), m_ports(ports) {
    setObjectName(QStringLiteral("m_viewKneePoint"));
    m_arrows = std::make_unique<KneeArrowAcceleration>(std::move(clock), [this] { return isPreviewShown(); });
    // The entry fields must exist before buildRows, which attaches each row's text field to them.
    m_entryFields = new HdrEntryFields([this] { return m_ports.isTabCurrent(); }, this);
    buildRows();
    buildPreview();
    connect(m_entryFields, &HdrEntryFields::kneeValueEntered, this,
            [this](QLineEdit* field, float value, bool rewrite) { updateKneePointUI(field, value, rewrite); });

    auto& center = platform::NotificationCenter::defaultCenter();
    m_arrowObserver = center.addObserver(values::kArrowKeyPressedNotification, [this](const auto& notification) {
        arrowKeyPressed(integerOf(notification, values::kPressedArrowObjectKey));
    });
    m_mouseObserver = center.addObserver(values::kMouseKeyPressedNotification, [this](const auto& notification) {
        mouseClickedInWindow(integerOf(notification, values::kMouseKeyObjectKey));
    });
}

HdrKneeEditor::~HdrKneeEditor() {
    // The notification center is shared beyond this widget, and both handlers capture this, so one
    // left registered would run on a destroyed editor.
    auto& center = platform::NotificationCenter::defaultCenter();
    center.removeObserver(m_arrowObserver);
    center.removeObserver(m_mouseObserver);
    m_arrows->stopTimer();
}

void HdrKneeEditor::buildRows() {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < kRows; ++i) {
        const QString number = QString::number(i + 1);
        Row& row = m_rows[i];
        row.label = new widgets::KestAttributedTextField(this);
        row.label->setObjectName(QStringLiteral("m_objLblKneePoint_") + number);
        row.label->setText(QString::fromUtf8(kFixedClipLabels[i]));
        row.slider = new widgets::HDRSlider(this);
        row.slider->setObjectName(QStringLiteral("m_objSliderKneePoint_") + number);
        // QSlider holds integers, so percentages are scaled by kSliderUnitsPerPercent here and in
        // both conversion helpers.
        row.slider->setRange(static_cast<int>(kKneeMinimum) * kSliderUnitsPerPercent,
                             static_cast<int>(kKneeMaximum) * kSliderUnitsPerPercent);
        row.field = new widgets::HDRTextField(this);
        // The identifier, not the pointer, links a field's events back to its row, so it has to
        // differ between rows.
        row.field->setIdentifier(QStringLiteral("m_objTextFieldKneePoint_") + number);
        // The field keeps room for the widest value ("100.0"); the slider gives way.
        row.field->setMinimumWidth(row.field->fontMetrics().horizontalAdvance(QStringLiteral("100.0")) + kFieldPadding);
        row.unit = new widgets::KestAttributedTextField(this);
        row.unit->setObjectName(QStringLiteral("m_objLblKneePointUnit_") + number);
        row.unit->setText(QString::fromUtf8(kKneeUnit));
        grid->addWidget(row.label, i, 0);
        grid->addWidget(row.slider, i, 1);
        grid->addWidget(row.field, i, 2);
        grid->addWidget(row.unit, i, 3);

        widgets::HDRSlider* slider = row.slider;
        connect(slider, &QSlider::valueChanged, this, [this, slider] { sliderValueChanged(slider); });
        connect(slider, &widgets::PaintedSlider::sliderClicked, this, [this] { removeFirstResponderForTextFields(); });
        connect(slider, &widgets::PaintedSlider::mouseEnteredSlider, this, [this] { mouseEnteredSlider(); });
        connect(slider, &widgets::PaintedSlider::mouseExitedSlider, this, [this] { hideGraphPreview(); });
        connect(row.field, &widgets::HDRTextField::mouseEnteredTextField, this,
                [this](const QString& identifier) { mouseEnteredTextField(identifier); });
        connect(row.field, &widgets::HDRTextField::mouseExitedTextField, this,
                [this](const QString& identifier) { mouseExitedTextField(identifier); });
        m_entryFields->attach(row.field, HdrFieldKind::Knee);
    }
}

void HdrKneeEditor::buildPreview() {
    m_previewPanel = new QWidget(this);
    m_previewPanel->setObjectName(QStringLiteral("m_viewGammaCurve"));
    m_previewPanel->setFixedSize(kGraphWidth + 2 * kPanelMargin, kGraphHeight + 2 * kPanelMargin);
    m_graphImageView = new QLabel(m_previewPanel);
    m_graphImageView->setObjectName(QStringLiteral("m_objKneePointGraphImage"));
    m_graphImageView->setGeometry(kPanelMargin, kPanelMargin, kGraphWidth, kGraphHeight);
    m_graphImageView->setScaledContents(true);
    // The curve view shares the image's rectangle and, being created later, lies on top of it.
    m_previewGraph = new widgets::HDRPreviewCurveView(m_previewPanel);
    m_previewGraph->setObjectName(QStringLiteral("m_objPreviewGraphView"));
    m_previewGraph->setGeometry(kPanelMargin, kPanelMargin, kGraphWidth, kGraphHeight);
    // The panel stands right of the rows in room they always leave it: rows
    // that moved when it showed would move from under the pointer that shows it.
    static_cast<QGridLayout*>(layout())->setContentsMargins(0, 0, m_previewPanel->width() + kPreviewGap, 0);
    placePreview();
    m_previewPanel->hide();
}

void HdrKneeEditor::placePreview() {
    // Keeps the panel at the right edge: it is 170 wide, so an editor 500 wide puts it at 330, and
    // one narrower than the panel at 0.
    m_previewPanel->move(std::max(width() - m_previewPanel->width(), 0), 0);
}

void HdrKneeEditor::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placePreview();
}

void HdrKneeEditor::setGraphImage(const QString& name) {
    if (name == m_graphImage) return;
    m_graphImage = name;
    m_graphImageView->setPixmap(widgets::ImageStore::hasImage(name) ? widgets::ImageStore::shared().pixmap(name) : QPixmap());
}

void HdrKneeEditor::loadKneeValues(const std::array<float, kRows>& values) {
    m_rows[0].slider->toggleKnob(true);
    for (int i = 0; i < kRows; ++i) {
        // The first row shows 100.0 whatever its value is, while its slider still takes values[0].
        // Neither setter reports an edit, so loading draws no curve.
        m_entryFields->setAcceptedText(m_rows[i].field, i == 0 ? QStringLiteral("100.0") : oneDecimal(values[i]));
        setSliderPercent(*m_rows[i].slider, values[i]);
    }
    setFieldsEditable(false);
}

std::array<float, HdrKneeEditor::kRows> HdrKneeEditor::kneeValues() const {
    std::array<float, kRows> values{};
    // Values are read from the text, not the sliders, so they are as precise as the fields: a
    // loaded 45.26 comes back as 45.3, and an empty field as 0.
    for (int i = 0; i < kRows; ++i) values[i] = leadingFloatValue(m_rows[i].field->text());
    return values;
}

void HdrKneeEditor::setFieldsEditable(bool editable) {
    for (const Row& row : m_rows) {
        row.field->setReadOnly(!editable);
        row.field->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
    }
}

void HdrKneeEditor::setFirstClipLabel(const QString& text) {
    m_rows[0].label->setText(text);
}

void HdrKneeEditor::setKneePointViewHeight(int height) {
    // Only zero or non-zero matters; showGammaCurve uses the stored height to block the PQ preview
    // while the rows are collapsed.
    m_kneePointViewHeight = height;
    const bool open = height != 0;
    for (const Row& row : m_rows) {
        row.label->setVisible(open);
        row.slider->setVisible(open);
        row.field->setVisible(open);
        row.unit->setVisible(open);
    }
    // Collapsed, the editor stays only for its preview of the HLG system gamma.
    setVisible(open || m_ports.isHlgChosen());
}

void HdrKneeEditor::enableTracking(bool on) {
    for (const Row& row : m_rows) {
        row.slider->setHoverTracking(on);
        row.field->setHoverTracking(on);
    }
}

double HdrKneeEditor::sliderPercent(const widgets::HDRSlider& slider) {
    return static_cast<double>(slider.value()) / kSliderUnitsPerPercent;
}

void HdrKneeEditor::setSliderPercent(widgets::HDRSlider& slider, double percent) {
    // setValue emits valueChanged at once, inside this call. Without the flag the handler would
    // rewrite the field during typing, turning "45." into "45.0".
    m_isSettingSlider = true;
    slider.setValue(static_cast<int>(std::lround(percent * kSliderUnitsPerPercent)));
    m_isSettingSlider = false;
}

void HdrKneeEditor::setFieldText(widgets::HDRTextField* field, double value) {
    // Goes through the entry fields so that a later refused keystroke falls back to this value and
    // not to an older one.
    m_entryFields->setAcceptedText(field, oneDecimal(value));
}

// Knee editing.

void HdrKneeEditor::arrowKeyPressed(std::int32_t code) {
    const float step = m_arrows->handleArrowCode(code);
    if (code == KneeArrowAcceleration::kLeftDown || code == KneeArrowAcceleration::kRightDown) updateSliderBy(step);
}

void HdrKneeEditor::updateSliderBy(float step) {
    // The slider under the pointer moves, also the first row's with its knob hidden.
    for (const Row& row : m_rows) {
        if (!row.slider->isMouseInSlider()) continue;
        const float moved = static_cast<float>(sliderPercent(*row.slider)) + step;
        setSliderPercent(*row.slider, moved);
        // setValue clamps to the slider's range, so the field takes the position read back and not
        // the sum, which may lie outside.
        setFieldText(row.field, sliderPercent(*row.slider));
        break;
    }
    showGammaCurve(m_ports.systemGamma());
}

void HdrKneeEditor::sliderValueChanged(widgets::HDRSlider* slider) {
    // A slider with a hidden knob is left alone too, so dragging it does not alter its field.
    if (m_isSettingSlider || slider->readIsKnobHidden()) return;
    for (const Row& row : m_rows) {
        if (row.slider == slider) {
            setFieldText(row.field, static_cast<float>(sliderPercent(*slider)));
            break;
        }
    }
    showGammaCurve(m_ports.systemGamma());
}

void HdrKneeEditor::updateKneePointUI(QLineEdit* field, float value, bool rewrite) {
    const auto* typed = qobject_cast<widgets::HDRTextField*>(field);
    for (const Row& row : m_rows) {
        if (typed == nullptr || row.field->identifier() != typed->identifier()) continue;
        const double minimum = static_cast<double>(row.slider->minimum()) / kSliderUnitsPerPercent;
        const double maximum = static_cast<double>(row.slider->maximum()) / kSliderUnitsPerPercent;
        // The entry rule lets 100.5 through, because only the integer part is compared with 100,
        // so the value is held to the slider's range here.
        if (minimum > value) {
            value = static_cast<float>(minimum);
        } else if (value > maximum) {
            value = static_cast<float>(maximum);
        }
        // While typing, the text stays as the user left it and only the slider follows; the commit
        // writes the clamped value with one decimal.
        if (rewrite) setFieldText(row.field, value);
        setSliderPercent(*row.slider, value);
        break;
    }
    showGammaCurve(m_ports.systemGamma());
}

// The preview.

bool HdrKneeEditor::isPreviewShown() const {
    return !m_previewPanel->isHidden();
}

// Takes the first row that is hovered or focused, with the same test as readCurrentKneePoint, so
// that both describe one row. The number comes from the label: "4000 cd/m²" gives 4000. With no
// such row the result is 0.
int HdrKneeEditor::readCurrentClipPoint() const {
    for (const Row& row : m_rows) {
        if (row.slider->isMouseInSlider() || row.field->isMouseInTextField() || row.field->hasFocus())
            return leadingIntegerValue(row.label->text());
    }
    return 0;
}

// Reads the slider, not the text, so a caller must move the slider before it redraws the curve.
double HdrKneeEditor::readCurrentKneePoint() const {
    for (const Row& row : m_rows) {
        if (row.slider->isMouseInSlider() || row.field->isMouseInTextField() || row.field->hasFocus())
            return sliderPercent(*row.slider);
    }
    return 0.0;
}

// With PQ the rows must be open; with HLG the pointer must be on the system gamma pop-up. HLG
// passes zeros for the clip and knee points, and with neither chosen nothing is drawn.
void HdrKneeEditor::showGammaCurve(double systemGamma) {
    if (m_kneePointViewHeight == 0 && m_ports.isPqChosen()) return;
    if (!m_ports.isPointerOnSystemGammaPopUp() && m_ports.isHlgChosen()) return;
    if (m_ports.isPqChosen()) {
        drawTargetCurve(m_panelPeakBrightness, readCurrentClipPoint(), static_cast<float>(readCurrentKneePoint()),
                        systemGamma);
    } else if (m_ports.isHlgChosen()) {
        drawTargetCurve(m_panelPeakBrightness, 0.0, 0.0F, systemGamma);
    }
}

void HdrKneeEditor::drawTargetCurve(int peak, double clip, float knee, double systemGamma) {
    const int mode = m_ports.actualCurveMode();
    if (mode == kCurveNone) return;
    // The tab stores automatic as 0.9; the curve unit takes 100.0.
    const double gamma = static_cast<float>(systemGamma) == kTabAutomaticSystemGamma ? kAutomaticSystemGamma
                                                                                      : systemGamma;
    TargetCurve curve{};
    // A failed computation returns before anything changes, so a curve already on show stays.
    if (computeTargetEotfCurve(curve, kTargetCurvePoints, mode, peak, 0.0, clip, knee, gamma) != 0) return;
    m_previewGraph->setMaxYValue(peak);
    m_previewGraph->setTargetValues(std::vector<double>(curve.begin(), curve.end()));
    m_previewPanel->show();
    m_previewGraph->update();
}

void HdrKneeEditor::hideGraphPreview() {
    if (m_ports.isPointerOnSystemGammaPopUp() && m_ports.isHlgChosen()) return;
    // Losing focus makes a line edit finish editing, which commits the knee value and can show the
    // curve again. The panel is therefore hidden after that, not before.
    removeFirstResponderForTextFields();
    m_previewPanel->hide();
    m_arrows->stopTimer();
}

void HdrKneeEditor::removeFirstResponderForTextFields() {
    QWidget* focused = QApplication::focusWidget();
    if (focused != nullptr && focused->window() == window()) focused->clearFocus();
    for (const Row& row : m_rows) row.field->refreshBorder();
}

widgets::HDRTextField* HdrKneeEditor::findActiveTextFieldUsingID(const QString& identifier) const {
    for (const Row& row : m_rows) {
        if (row.field->identifier() == identifier) return row.field;
    }
    return nullptr;
}

void HdrKneeEditor::mouseClickedInWindow(std::int32_t code) {
    for (const Row& row : m_rows) {
        if (row.field->isMouseInTextField()) return;
    }
    // A click while the pointer is in a knee field has already returned above; elsewhere only code
    // 0 closes the preview.
    if (code == 0) hideGraphPreview();
}

void HdrKneeEditor::mouseEnteredSlider() {
    // Focus goes first: a focused field in a higher row would be found before the slider under the
    // pointer, and its curve shown instead.
    removeFirstResponderForTextFields();
    showGammaCurve(m_ports.systemGamma());
}

void HdrKneeEditor::mouseEnteredTextField(const QString& identifier) {
    bool handled = false;
    for (const Row& row : m_rows) {
        if (row.field->identifier() == identifier) continue;
        QWidget* focused = QApplication::focusWidget();
        if (focused != nullptr && focused->window() == window()) focused->clearFocus();
        row.field->refreshBorder();
        handled = true;
    }
    if (handled) showGammaCurve(m_ports.systemGamma());
}

void HdrKneeEditor::mouseExitedTextField(const QString& identifier) {
    widgets::HDRTextField* field = findActiveTextFieldUsingID(identifier);
    // A focused field keeps its preview when the pointer leaves, since its row still counts as the
    // current one.
    if (field != nullptr && !field->hasFocus()) hideGraphPreview();
}

void HdrKneeEditor::mouseEnteredPopupButton(const QString& shownTitle) {
    showGammaCurve(gammaOfTitle(shownTitle));
}

void HdrKneeEditor::mouseExitedPopupButton() {
    hideGraphPreview();
}

void HdrKneeEditor::mouseEnteredKestMenuItem(const QString& title) {
    if (title.isNull()) return;
    // Previews the entry under the pointer before it is chosen, so the gamma comes from its title
    // and not from the port.
    showGammaCurve(gammaOfTitle(title));
}

// Gives 0.9 for the automatic entry, which drawTargetCurve then exchanges for the curve unit's own
// value. Other titles are read by their leading number, so "2.2" gives 2.2 and text without a
// number gives 0.
double HdrKneeEditor::gammaOfTitle(const QString& title) const {
    // The automatic entry carries the localised text of its key.
    if (title == values::localizedText("T_AUTO")) return kTabAutomaticSystemGamma;
    return leadingFloatValue(title);
}

}  // namespace app::hdrtarget
