#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <QAction>

#include "PointerScene.h"
#include "widgets/CustomImageButton.h"
#include "widgets/CustomImageCheckButton.h"
#include "widgets/HDRSlider.h"
#include "widgets/HDRTextField.h"
#include "widgets/HoverTracker.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestCustomTabButton.h"
#include "widgets/KestMenuItemView.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/KestSlider.h"
#include "widgets/KestTextField.h"

namespace app::widgets {
namespace {

struct HoverKind {
    const char* name;
    std::function<QWidget*(QWidget* parent, QAction* item)> make;
    // How many leaves its tracker hears from the widget's end under the pointer.
    int leavesHeardAtTheEnd;
};

template <class Widget>
HoverKind hoverKind(const char* name) {
    return {name, [](QWidget* parent, QAction*) { return new Widget(parent); }, 0};
}

// A widget under the pointer sends a last leave from its QWidget destructor,
// when the parts its subclasses added have already gone. Each hover-tracked
// widget stops its tracker before that, so no listener of the tracker hears
// of the pointer from a half-destroyed widget. The plain widget with a tracker
// that never stops shows that the scene does deliver that leave.
TEST(WidgetsHoverTracked, EachWidgetStopsItsTrackerBeforeItsBaseSendsTheLastLeave) {
    const std::vector<HoverKind> kinds{
        hoverKind<KestCustomButton>("KestCustomButton"),
        hoverKind<KestCustomTabButton>("KestCustomTabButton"),
        hoverKind<CustomImageButton>("CustomImageButton"),
        {"CustomImageCheckButton",
         [](QWidget* parent, QAction*) {
             auto* button = new CustomImageCheckButton(parent);
             button->setBoxFamilies(QStringLiteral("btn_check_on"), QStringLiteral("btn_check_off"));
             return button;
         },
         0},
        hoverKind<KestPopUpButton>("KestPopUpButton"),
        {"KestMenuItemView", [](QWidget* parent, QAction* item) { return new KestMenuItemView(item, parent); }, 0},
        hoverKind<KestTextField>("KestTextField"),
        hoverKind<HDRTextField>("HDRTextField"),
        hoverKind<KestSlider>("KestSlider"),
        hoverKind<HDRSlider>("HDRSlider"),
        {"a plain widget whose tracker never stops",
         [](QWidget* parent, QAction*) {
             auto* widget = new QWidget(parent);
             new HoverTracker(widget);
             return widget;
         },
         1},
    };
    testing::PointerScene scene;
    ASSERT_TRUE(scene.show());
    QAction item(QStringLiteral("Row"));
    for (const HoverKind& k : kinds) {
        SCOPED_TRACE(k.name);
        scene.pointerOut();
        QWidget* widget = k.make(scene.window(), &item);
        widget->setGeometry(40, 40, 160, 30);
        widget->show();
        auto* tracker = widget->findChild<HoverTracker*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(tracker, nullptr);
        int leaves = 0;
        QObject::connect(tracker, &HoverTracker::pointerLeft, [&leaves] { ++leaves; });
        scene.pointerInto(widget);
        ASSERT_TRUE(tracker->isPointerInView()) << "the pointer rests on the widget";

        delete widget;
        EXPECT_EQ(leaves, k.leavesHeardAtTheEnd);
    }
}

}  // namespace
}  // namespace app::widgets
