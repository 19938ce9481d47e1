#pragma once

#include <QScrollArea>

namespace app::widgets {

// A scroll area with the image scrollers. A wheel event scrolls it first; one
// with any vertical movement then goes on to the enclosing widgets, so that an
// enclosing scroll view scrolls too. A purely sideways one stops here.
class KestScrollView : public QScrollArea {
    Q_OBJECT
public:
    explicit KestScrollView(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
};

}  // namespace app::widgets
