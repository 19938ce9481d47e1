#pragma once

#include <QHash>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace app::widgets {

// Every image the widgets draw, by name. The images are drawn in code on first
// use and kept. Besides the names the product fixes ("result_body_bg",
// "loading", "num_0" ... "num_9", the five "btn_dropdown_*" faces and the 24
// "Scroll_*.png" knob pieces, "Radio_on" and "Radio_off", the tutorial's
// "img_tutorial_01.png" ... "_06.png" and "tutorial_flow_img_1.png" ... "_6.png",
// the HDR knee graph's "preview_graph0_3_max.png", the target previews
// "preview_Image_01.png" and "preview_Image_02.png"), the store holds faces, each
// with the suffixes _n (normal), _f (hover), _s (selected), _p (pressed) and _d (disabled):
//   "btn_face"                               plain button face
//   "btn_close", "btn_minimize"              window buttons
//   "close", "minimize"                      the main window's title-bar buttons
//   "btn_previous", "btn_next"               page buttons
//   "tutorial_left_arrow", "tutorial_right_arrow"  the tutorial's page arrows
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

    // A picture that could not be drawn, from this store or from another
    // source of named pictures: logged once per name and kept, so that checks
    // can read what a walk through the screens missed.
    void reportMissing(const QString& name);
    // The names reported missing, each once, in the order first reported.
    QStringList missedNames() const { return m_missed; }
    void clearMissedNames() { m_missed.clear(); }

private:
    QHash<QString, QPixmap> m_pixmaps;
    QStringList m_missed;
};

}  // namespace app::widgets
