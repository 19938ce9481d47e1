#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QMouseEvent>
#include <QLineEdit>
#include <QTest>

#include "platform/qt/testing/FakeDelayTimer.h"
#include "screens/hdr_target/HdrKneeEditor.h"
#include "widgets/HDRSlider.h"
#include "widgets/HDRTextField.h"

// The HDR tab as the knee editor sees it.
struct FakeHdrTab final : app::hdrtarget::HdrKneeEditorPorts {
    bool pq = true;
    bool hlg = false;
    float gamma = 1.2F;
    int mode = 3;
    bool pointerOnGammaPopUp = false;
    bool current = true;

    bool isPqChosen() const override { return pq; }
    bool isHlgChosen() const override { return hlg; }
    float systemGamma() const override { return gamma; }
    int actualCurveMode() const override { return mode; }
    bool isPointerOnSystemGammaPopUp() const override { return pointerOnGammaPopUp; }
    bool isTabCurrent() const override { return current; }
};

// The knee editor on a fake clock, loaded as the tab loads it for a PQ monitor
// with knee points at a 1000 cd/m² panel peak, beside the tab's other entry
// fields behind the editor's filters.
class Screens : public ::testing::Test {
protected:
    void SetUp() override {
        editor.setPanelPeakBrightness(1000);
        editor.setFirstClipLabel("Max");
        editor.loadKneeValues({100.0F, 50.0F, 50.0F, 50.0F, 50.0F});
        for (QLineEdit* field : {&brightness, &contrast, &whiteX}) field->resize(80, 20);
        brightness.setText("250");
        contrast.setText("800");
        whiteX.setText("0.3127");
        auto& fields = editor.entryFields();
        fields.attach(&brightness, app::hdrtarget::HdrFieldKind::Brightness);
        fields.attach(&contrast, app::hdrtarget::HdrFieldKind::ContrastWhite);
        fields.attach(&whiteX, app::hdrtarget::HdrFieldKind::WhitePoint);
        fields.setBrightnessLimit([this] { return limit; });
        QObject::connect(&fields, &app::hdrtarget::HdrEntryFields::brightnessApplied,
                         [this](int value) { applied.push_back(value); });
    }

    // The pointer moving in: a bare enter is also what a control appearing
    // under a resting pointer gets, and it does not hover.
    static void enter(QWidget* widget) {
        QMouseEvent event(QEvent::MouseMove, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    }
    static void leave(QWidget* widget) {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(widget, &event);
    }
    // Typing over the whole text, as a user who selected it does.
    static void retype(QLineEdit& field, const QString& typed) {
        field.selectAll();
        if (typed.isEmpty()) {
            QTest::keyClick(&field, Qt::Key_Backspace);
        } else {
            QTest::keyClicks(&field, typed);
        }
    }
    static void paste(QLineEdit& field, const QString& text) {
        field.selectAll();
        field.insert(text);  // the path a paste takes
    }
    static void finish(QLineEdit& field) { QTest::keyClick(&field, Qt::Key_Return); }

    double percent(int row) const { return app::hdrtarget::HdrKneeEditor::sliderPercent(*editor.slider(row)); }
    QLineEdit& knee(int row) { return *editor.field(row); }

    FakeHdrTab tab;
    std::shared_ptr<platform::qt::testing::FakeDelayTimer> clock =
        std::make_shared<platform::qt::testing::FakeDelayTimer>();
    app::hdrtarget::HdrKneeEditor editor{tab, clock};
    int limit = 600;
    QLineEdit brightness, contrast, whiteX;
    std::vector<int> applied;
};
