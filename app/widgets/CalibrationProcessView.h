#pragma once

#include <atomic>
#include <cstdint>

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QRectF>

#include "widgets/PaintedView.h"


namespace app::widgets {

// The surface the instrument measures: the run screens set a drawing state,
// the patch colours, the two shares and a picture, then ask for a redraw. The
// view paints strictly from those; device RGB is painted as given, every fill
// replaces the pixels beneath it.
//   states 5, 6, 8  the picture, stretched to the bounds
//   states 7, 10    the first colour over the whole view
//   states 9, 11    the two-band fill: the first colour over the band from p %
//                   to 2p % of the height, counted from the bottom; the second
//                   over the bottom q %, painted last; with p = 100 the first
//                   colour over the whole view
//   other states    nothing
// A two-band pass sets the first share back to 100, so a later repaint without
// new shares fills the whole view with the first colour. Setters never repaint.
class CalibrationProcessView : public PaintedView {
    Q_OBJECT
public:
    explicit CalibrationProcessView(QWidget* parent = nullptr);

    std::int32_t m_eCalibrationState() const { return m_state.load(); }
    void setM_eCalibrationState(std::int32_t state);
    const QColor& m_cViewFillColor() const { return m_firstColor; }
    void setM_cViewFillColor(const QColor& color);
    const QColor& m_cViewFillColor1() const { return m_secondColor; }
    void setM_cViewFillColor1(const QColor& color);
    float m_fillAreaPercentage() const { return m_firstShare.load(); }
    void setM_fillAreaPercentage(float percentage);
    float m_fillAreaPercentage1() const { return m_secondShare.load(); }
    void setM_fillAreaPercentage1(float percentage);
    const QImage& m_cBitmapImageRepObj() const { return m_picture; }
    void setM_cBitmapImageRepObj(const QImage& picture);
    // The label over the view that the run screens show and hide; the view never touches it.
    QLabel* m_calibrationPatchText() const { return m_patchText; }
    void setM_calibrationPatchText(QLabel* label) { m_patchText = label; }

    // Back to no picture, no colours, shares 100 and 0; the state stays.
    void reset();
    // Queues a repaint on the GUI thread; may be called from any thread.
    void requestRedisplay();

protected:
    void paint(QPainter& painter) override;

private:
    void paintTwoBands(QPainter& painter);

    std::atomic<std::int32_t> m_state{0};
    std::atomic<float> m_firstShare{100.0f};
    std::atomic<float> m_secondShare{0.0f};
    QColor m_firstColor;
    QColor m_secondColor;
    QImage m_picture;
    QPointer<QLabel> m_patchText;
};

// The two bands in Qt coordinates of a view of `size`: the first colour's
// from `firstShare` % to twice that of the height above the bottom, the
// second colour's over the bottom `secondShare` %.
struct PatchBands {
    QRectF first;
    QRectF second;
};
PatchBands patchBands(QSizeF size, float firstShare, float secondShare);

}  // namespace app::widgets
