/*
 * Inspects the live widget tree of a window and turns each visual defect into a line of text. One
 * pass over the window's descendants judges each shown widget by itself and collects the
 * rectangles of texts and contents; pairwise passes over those lists then find overlaps. Geometry
 * is brought into window coordinates first, so widgets from different containers can be compared.
 * Missing pictures come from the shared image store, so the caller has to clear its missed names
 * and paint the window before asking for the faults.
 */
#include "ScreenFaults.h"

#include <algorithm>
#include <functional>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTextDocument>
#include <QWidget>

#include "report/KestCIChartView.h"
#include "shell/window/KestMainWindow.h"
#include "widgets/FontProvider.h"
#include "widgets/GraphAxesView.h"
#include "widgets/ImageStore.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestErrorPopUpViewController.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/PaintedView.h"
#include "widgets/PopUpLooks.h"

namespace screen_walk {
namespace {

// "QLabel 'm_objLblInformation'" for failure texts.
std::string describe(const QWidget& widget) {
    return std::string(widget.metaObject()->className()) + " '" + widget.objectName().toStdString() + "'";
}

// Gives for instance "40 x 12 at (5, 8)" for a rectangle 40 wide and 12 high whose corner is at x
// 5, y 8.
std::string rectText(const QRect& rect) {
    return std::to_string(rect.width()) + " x " + std::to_string(rect.height()) + " at (" + std::to_string(rect.x()) +
           ", " + std::to_string(rect.y()) + ")";
}

// A widget's rectangle in `window`'s coordinates, cut to what its ancestors show.
struct Placement {
    QRect rect;     // where the widget lies
    QRect visible;  // the part of the window its ancestors leave it
};

// `local` is the part of the widget to place, in its own coordinates: its whole rectangle or just
// its painted text. `window` must be an ancestor of the widget, as mapTo requires.
Placement placementIn(const QWidget& widget, const QWidget& window, const QRect& local) {
    Placement placement{QRect(widget.mapTo(&window, local.topLeft()), local.size()), window.rect()};
    // Each ancestor below the window narrows the visible area. A widget at x 90, 30 wide, in a
    // panel that spans x 0 to 99 keeps its full rect, but only 10 of its pixels lie in `visible`.
    // The two stay separate so that callers can tell a cut widget from a whole one.
    for (const QWidget* parent = widget.parentWidget(); parent != nullptr && parent != &window;
         parent = parent->parentWidget()) {
        placement.visible &= QRect(parent->mapTo(&window, QPoint(0, 0)), parent->size());
    }
    return placement;
}

// Reduces rich text to the characters it shows, so that tags count neither as width nor as
// content.
QString plainText(const QString& text) {
    if (!Qt::mightBeRichText(text)) return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

// The rectangle a label's text is painted in, in the label's coordinates; empty without text.
QRect paintedTextRect(const QLabel& label) {
    const QString text = plainText(label.text());
    if (text.trimmed().isEmpty()) return {};
    const QRect contents = label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(), -label.margin());
    const int flags = static_cast<int>(label.alignment()) | (label.wordWrap() ? Qt::TextWordWrap : 0);
    // The bounding box follows the label's alignment, so it is usually smaller than the label: two
    // labels may overlap at their blank edges without their texts touching. Text running past the
    // label is cut off here; textOverflow measures that excess.
    return label.fontMetrics().boundingRect(contents, flags, text) & label.rect();
}

// The texts a widget paints: a label's, a button's title, a field's text and
// prompt, a pop-up's items.
QStringList paintedTexts(const QWidget& widget) {
    // The widget's own text goes in first, because the overflow message quotes entry 0.
    QStringList texts;
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) texts << label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) texts << button->text();
    if (const auto* field = qobject_cast<const QLineEdit*>(&widget)) texts << field->text() << field->placeholderText();
    if (const auto* popUp = qobject_cast<const app::widgets::KestPopUpButton*>(&widget)) {
        if (popUp->menu() != nullptr) {
            for (const QAction* item : popUp->menu()->actions()) texts << item->text();
        }
    }
    return texts;
}

bool isControl(const QWidget& widget) {
    return qobject_cast<const QAbstractButton*>(&widget) != nullptr ||
           qobject_cast<const QAbstractSlider*>(&widget) != nullptr ||
           qobject_cast<const QLineEdit*>(&widget) != nullptr;
}

// isVisible is also true for a widget that is scrolled away or covered, so this says nothing about
// whether the user sees it; placementIn and the checks on covers deal with that.
bool isShown(const QWidget& widget) { return widget.isVisible() && widget.width() > 0 && widget.height() > 0; }

// What the user reads or works: a control, a label with a text or a picture,
// a graph or the CIE chart. Axes are drawn behind their graph on purpose.
bool isContent(const QWidget& widget) {
    // Tested first, so that axes are left out even if a later test would accept them.
    if (qobject_cast<const app::widgets::GraphAxesView*>(&widget) != nullptr) return false;
    if (isControl(widget)) return true;
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        return !plainText(label->text()).trimmed().isEmpty() || !label->pixmap().isNull();
    }
    return qobject_cast<const app::widgets::PaintedView*>(&widget) != nullptr ||
           qobject_cast<const app::report::KestCIChartView*>(&widget) != nullptr;
}

// How much wider (or, wrapped, taller) than where it is drawn a widget's text
// is, in pixels; 0 when it fits or the widget draws no text this way.
struct Overflow {
    int width = 0;
    int height = 0;
};

// Measures the text with the font and in the room that the widget's kind uses; the first kind that
// matches decides, so a pop-up is measured against its title area and not as a plain button.
Overflow textOverflow(const QWidget& widget) {
    // One pixel of excess is tolerated: a text of 121 px in a width of 120 gives 0, one of 125 px
    // gives 4.
    constexpr int kSlack = 1;
    if (const auto* popUp = qobject_cast<const app::widgets::KestPopUpButton*>(&widget)) {
        const QRectF area = app::widgets::popUpTitleRect(QSizeF(popUp->size()), popUp->text());
        const int needed = popUp->fontMetrics().horizontalAdvance(popUp->text());
        return {std::max(needed - static_cast<int>(area.width()) - kSlack, 0), 0};
    }
    if (const auto* button = qobject_cast<const app::widgets::KestCustomButton*>(&widget)) {
        QFont font = button->font();
        // The title size is kept apart from the widget's font, so the font has to be set to it
        // before measuring.
        font.setPixelSize(app::widgets::pixelSizeForPoints(button->titleSize()));
        const int needed = QFontMetrics(font).horizontalAdvance(button->text());
        return {std::max(needed - button->width() - kSlack, 0), 0};
    }
    if (const auto* field = qobject_cast<const QLineEdit*>(&widget)) {
        const int needed = field->fontMetrics().horizontalAdvance(field->text());
        const int room = field->contentsRect().width() - 2 * field->textMargins().left();
        return {std::max(needed - room - kSlack, 0), 0};
    }
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        const QString text = plainText(label->text());
        if (text.trimmed().isEmpty() || !label->pixmap().isNull()) return {};
        const QRect contents = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                              -label->margin());
        const int flags = static_cast<int>(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        // The height is practically unlimited while the width stays that of the contents, so
        // wrapped text breaks as in the label and shows its full height. Three lines of 14 px in
        // contents 30 px high need 42, which gives 42 - 30 - 1 = 11 px too tall. Alignment moves
        // the box but does not change its size, and only the size is used.
        const QRect needed = label->fontMetrics().boundingRect(QRect(contents.topLeft(), QSize(contents.width(), 100000)),
                                                               flags, text);
        return {std::max(needed.width() - contents.width() - kSlack, 0),
                std::max(needed.height() - contents.height() - kSlack, 0)};
    }
    return {};
}

// Whether one of the two widgets holds the other.
bool isNested(const QWidget& a, const QWidget& b) { return a.isAncestorOf(&b) || b.isAncestorOf(&a); }

struct Shown {
    QWidget* widget;
    QRect rect;  // in window coordinates, cut to what its ancestors show
};

// The screen a window shows on top of its own content: a run screen or the tutorial laid over the main window.
QWidget* coverOf(QWidget& window) {
    // Any other kind of window gives null here and so has no cover.
    const auto* main = qobject_cast<app::window::KestMainWindow*>(&window);
    QWidget* cover = main != nullptr ? main->coverView() : nullptr;
    return cover != nullptr && isShown(*cover) ? cover : nullptr;
}

}  // namespace

std::vector<std::string> faultsOf(QWidget& window) {
    // Multiline mode lets ^ match after each line break, so a key on the second line of a text is
    // found too. A key in the middle of a line is not.
    static const QRegularExpression textKey(QStringLiteral("^T_[A-Z0-9_]+"), QRegularExpression::MultilineOption);
    std::vector<std::string> faults;
    QWidget* cover = coverOf(window);
    const QRect coverRect = cover != nullptr ? placementIn(*cover, window, cover->rect()).rect : QRect();
    // The top screen: the cover's widgets, or all the window's.
    const auto onTop = [cover](const QWidget& widget) { return cover == nullptr || cover->isAncestorOf(&widget); };

    struct ShownLabel {
        const QLabel* label;
        QRect text;
    };
    std::vector<ShownLabel> labels;
    std::vector<Shown> contents;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!isShown(*widget)) continue;
        const auto* label = qobject_cast<const QLabel*>(widget);
        // The area that has to be seen whole: a label's text, a control's full rectangle. It is
        // empty for everything else, which exempts graphs and bare containers from the position
        // checks.
        const QRect local = label != nullptr ? paintedTextRect(*label) : (isControl(*widget) ? widget->rect() : QRect());
        if (!onTop(*widget)) {
            // Beneath the cover, nothing may show beside it.
            if (local.isEmpty()) continue;
            const Placement placement = placementIn(*widget, window, local);
            const QRect seen = placement.rect & placement.visible;
            if (!seen.isEmpty() && !coverRect.contains(seen)) {
                faults.push_back(describe(*widget) + " of the screen underneath shows beside the top screen: " +
                                 rectText(seen & window.rect()));
            }
            // Widgets beneath stay out of both lists; otherwise each one hidden by the cover would
            // be reported as overlapping it.
            continue;
        }
        for (const QString& text : paintedTexts(*widget)) {
            const QRegularExpressionMatch key = textKey.match(text);
            if (key.hasMatch()) faults.push_back(describe(*widget) + " shows the text key " + key.captured().toStdString());
        }
        if (isContent(*widget)) {
            const Placement whole = placementIn(*widget, window, widget->rect());
            // May be empty when ancestors hide the widget entirely; such entries are dropped
            // before the pairs are compared.
            contents.push_back({widget, whole.rect & whole.visible});
            const Overflow overflow = textOverflow(*widget);
            if (overflow.width > 0 || overflow.height > 0) {
                faults.push_back(describe(*widget) + " cannot show its text \"" +
                                 paintedTexts(*widget).value(0).toStdString() + "\": " +
                                 std::to_string(overflow.width) + " px too wide, " + std::to_string(overflow.height) +
                                 " px too tall");
            }
        }
        // Comes after the content step because graphs and charts have an empty `local` but still
        // take part in the panel overlap check.
        if (local.isEmpty()) continue;
        const Placement placement = placementIn(*widget, window, local);
        // A button 60 px wide at x 980 in a window 1024 px wide shows 44 of its 60 px and is
        // reported. A widget wholly outside is reported as 0 x 0 shown.
        if (!placement.visible.contains(placement.rect)) {
            const QRect shown = placement.rect & placement.visible;
            faults.push_back(describe(*widget) + " lies outside its window: " + std::to_string(shown.width()) + " x " +
                             std::to_string(shown.height()) + " of " + std::to_string(placement.rect.width()) + " x " +
                             std::to_string(placement.rect.height()) + " shown, at (" +
                             std::to_string(placement.rect.x()) + ", " + std::to_string(placement.rect.y()) + ")");
        }
        if (label != nullptr) labels.push_back({label, placement.rect & placement.visible});
    }
    // A message shown over the screen covers what lies beneath it.
    std::vector<const QWidget*> messages;
    for (const auto* message : window.findChildren<app::widgets::KestErrorPopUpViewController*>()) {
        if (message->isVisible()) messages.push_back(message);
    }
    const auto covered = [&](const QWidget& widget, const QRect& rect) {
        return std::any_of(messages.begin(), messages.end(), [&](const QWidget* message) {
            // A message does not cover its own widgets, so its texts are still compared with each
            // other. For other widgets, touching the message at all is enough.
            return !message->isAncestorOf(&widget) && placementIn(*message, window, message->rect()).rect.intersects(rect);
        });
    };
    // Only the overlap checks below lose these entries; what the loop above found on widgets under
    // a message is already recorded.
    std::erase_if(labels, [&](const ShownLabel& shown) { return covered(*shown.label, shown.text); });
    std::erase_if(contents, [&](const Shown& shown) { return shown.rect.isEmpty() || covered(*shown.widget, shown.rect); });
    // Starting the second index after the first compares each pair once and no label with itself.
    // Labels of the same container are compared too, unlike the contents below.
    for (std::size_t first = 0; first < labels.size(); ++first) {
        for (std::size_t second = first + 1; second < labels.size(); ++second) {
            const QRect both = labels[first].text & labels[second].text;
            if (!both.isEmpty()) {
                faults.push_back(describe(*labels[first].label) + " \"" + labels[first].label->text().toStdString() +
                                 "\" overlaps " + describe(*labels[second].label) + " \"" +
                                 labels[second].label->text().toStdString() + "\" at (" + std::to_string(both.x()) +
                                 ", " + std::to_string(both.y()) + ")");
            }
        }
    }
    // Widgets of one container may be laid over each other on purpose; those of two may not.
    for (std::size_t first = 0; first < contents.size(); ++first) {
        for (std::size_t second = first + 1; second < contents.size(); ++second) {
            const Shown& a = contents[first];
            const Shown& b = contents[second];
            // A shared parent means the same container, and a widget always overlaps the one that
            // holds it.
            if (a.widget->parentWidget() == b.widget->parentWidget() || isNested(*a.widget, *b.widget)) continue;
            // Whole widget rectangles are compared here, not painted texts, so two labels of
            // different panels can be reported by both checks.
            const QRect both = a.rect & b.rect;
            if (both.isEmpty()) continue;
            faults.push_back(describe(*a.widget) + " overlaps " + describe(*b.widget) + " of another panel: " +
                             rectText(both));
        }
    }
    // The store is shared by the whole program, so these names are not tied to `window`: they are
    // whatever was missed since the list was last cleared.
    for (const QString& name : app::widgets::ImageStore::shared().missedNames()) {
        faults.push_back("the picture \"" + name.toStdString() + "\" is missing");
    }
    return faults;
}

}  // namespace screen_walk
