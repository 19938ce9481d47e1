#pragma once

#include <QHash>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace app::widgets {

// Every image the widgets draw, by name. The images are drawn in code on first
// use and kept. Besides the names the product fixes ("result_body_bg",
// "loading", "num_0" ... "num_9", the five "btn_dropdown_*" faces and the 24
// "Scroll_*.png" knob pieces, "Radio_on" and "Radio_off"), the store holds default faces for layouts, each
// with the suffixes _n (normal), _f (hover), _s (selected), _p (pressed) and _d (disabled):
//   "btn_face"                               plain button face
//   "btn_close", "btn_minimize"              window buttons
//   "btn_previous", "btn_next"               page buttons
//   "btn_check_on", "btn_check_off"          check boxes
//   "txt_field"                              text-field frame, transparent inside
// GUI thread only.
class ImageStore {
public:
    static ImageStore& shared();

    // The image of `name`; a null pixmap, which draws nothing, for a name the
    // store does not hold (logged once per name).
    QPixmap pixmap(const QString& name);

    static bool hasImage(const QString& name);
    static QStringList imageNames();

private:
    QHash<QString, QPixmap> m_pixmaps;
};

}  // namespace app::widgets
