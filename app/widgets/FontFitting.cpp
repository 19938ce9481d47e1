/*
 * Chooses title and text sizes by comparing measured widths with the space available. The
 * functions keep no state and measure nothing themselves; only the push button's rule calls back
 * for further widths while it shrinks a title.
 */
#include "widgets/FontFitting.h"

namespace app::widgets {

double pushButtonTitleSize(double buttonWidth, double widthAt18,
                           const std::function<double(double points)>& systemWidthAt) {
    double size = 13;
    if (widthAt18 > buttonWidth + 30) size = 14;
    else if (widthAt18 > buttonWidth + 20) size = 15;
    else if (widthAt18 > buttonWidth) size = 16;

    double width = widthAt18;
    double candidate = size;
    // A title that fits at 18 skips the loop. With a button of 100 and a width of 125, size starts
    // at 15; if the system font gives 104 at 15 and 97 at 14, the result is 14.
    while (width > buttonWidth && candidate >= kSmallestShrinkSize) {
        width = systemWidthAt(candidate);
        if (width < buttonWidth) size = candidate;
        candidate -= 1;
    }
    // A title that fits at no size (a button of no width) draws at the smallest size tried.
    return width <= buttonWidth ? size : kSmallestShrinkSize;
}

double tabButtonTitleSize(double buttonWidth, double widthAt18) {
    // The largest excess is tested first, because a title over by 30 also passes the tests below.
    if (widthAt18 > buttonWidth + 30) return 14;
    if (widthAt18 > buttonWidth + 20) return 15;
    if (widthAt18 > buttonWidth) return 16;
    return 18;
}

double checkButtonTitleSize(double buttonWidth, double widthAt20) {
    if (widthAt20 > buttonWidth + 20) return 13;
    if (widthAt20 > buttonWidth) return 17;
    return 20;
}

bool isJapaneseTutorialTitle(const QString& title, const QString& tutorialText, const QString& firstLanguage) {
    if (title != tutorialText) return false;
    // The hyphen keeps out other language codes that merely begin with "ja".
    return firstLanguage.compare(QStringLiteral("ja"), Qt::CaseInsensitive) == 0 ||
           firstLanguage.startsWith(QStringLiteral("ja-"), Qt::CaseInsensitive);
}

double textFieldTextSize(double ownSize, double textWidth, double textHeight, double fieldWidth, double fieldHeight) {
    if (textHeight <= fieldHeight) return ownSize;
    // In a field 100 wide, a too-tall text of 210 gets 12, 130 gets 15 and 110 gets 16.
    if (textWidth > 2 * fieldWidth) return 12;
    if (textWidth > fieldWidth + 20) return 15;
    if (textWidth > fieldWidth) return 16;
    return ownSize;
}

}  // namespace app::widgets
