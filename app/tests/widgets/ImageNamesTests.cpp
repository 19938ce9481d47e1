#include <gtest/gtest.h>

#include <set>

#include <QRegularExpression>

#include "LogCapture.h"
#include "SourceLiterals.h"
#include "widgets/ImageStore.h"
#include "widgets/WidgetLook.h"

namespace app::widgets {
namespace {

// The setters of the widget library that take image names, read from its
// headers: "<Something>Image", "<Something>IconName" and "ImageName" setters
// take one name each, "<Something>Family" and "<Something>Families" setters
// the base names of face families.
struct ImageSetters {
    QStringList names;
    QStringList families;
};

ImageSetters imageSetters() {
    static const QRegularExpression setter(QStringLiteral(R"(\bvoid\s+(set\w*(Image|IconName|Family|Families))\s*\()"));
    ImageSetters setters;
    for (const QString& path : source_literals::sourceFiles(QRegularExpression(QStringLiteral(R"(^app/widgets/[^/]+\.h$)")))) {
        QRegularExpressionMatchIterator it = setter.globalMatch(source_literals::readSource(path));
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            QStringList& list = match.captured(2).startsWith(QLatin1String("Famil")) ? setters.families : setters.names;
            if (!list.contains(match.captured(1))) list << match.captured(1);
        }
    }
    return setters;
}

struct AskedName {
    QString name;
    QString where;
};

// Every image name the program's sources hand to the store or to a widget
// that looks it up there; a family stands for its faces of all five looks.
std::vector<AskedName> askedImageNames() {
    const ImageSetters setters = imageSetters();
    std::vector<AskedName> asked;
    for (const auto& literal : source_literals::literalsPassedTo(setters.names + QStringList{"pixmap", "hasImage"})) {
        asked.push_back({literal.text, literal.where});
    }
    for (const auto& literal : source_literals::literalsPassedTo(setters.families)) {
        for (const WidgetLook look :
             {WidgetLook::Normal, WidgetLook::Hover, WidgetLook::Pressed, WidgetLook::Selected, WidgetLook::Disabled}) {
            asked.push_back({faceImageName(literal.text, look), literal.where});
        }
    }
    return asked;
}

TEST(WidgetsImageNames, FindsTheSettersAndTheNamesTheProgramAsksFor) {
    // The scan itself works: it sees the setters and the names the window's
    // title bar and the error pop-up ask for.
    const ImageSetters setters = imageSetters();
    EXPECT_TRUE(setters.names.contains("setNormalImage"));
    EXPECT_TRUE(setters.names.contains("setNormalIconName"));
    EXPECT_TRUE(setters.families.contains("setFaceFamily"));
    EXPECT_TRUE(setters.families.contains("setBoxFamilies"));
    std::set<QString> names;
    for (const AskedName& asked : askedImageNames()) names.insert(asked.name);
    for (const char* expected : {"close_n", "minimize_d", "tutorial_left_arrow_d", "btn_close_f", "result_body_bg",
                                 "Radio_on"}) {
        EXPECT_TRUE(names.count(expected)) << expected;
    }
}

TEST(WidgetsImageNames, EveryNameTheProgramAsksForIsDrawn) {
    for (const AskedName& asked : askedImageNames()) {
        EXPECT_TRUE(ImageStore::hasImage(asked.name))
            << "Image \"" << asked.name.toStdString() << "\" asked for at " << asked.where.toStdString()
            << " does not exist";
    }
}

TEST(WidgetsImageNames, KeepsTheNamesItMissedForChecks) {
    ImageStore& store = ImageStore::shared();
    store.clearMissedNames();
    testing::LogCapture log;
    store.pixmap("no_such_picture_a");
    store.pixmap("result_body_bg");
    store.pixmap("no_such_picture_a");
    store.reportMissing("no_such_picture_b");
    EXPECT_EQ(store.missedNames(), (QStringList{"no_such_picture_a", "no_such_picture_b"}));
    EXPECT_EQ(log.count("Image \"no_such_picture_b\" does not exist"), 1);
    store.clearMissedNames();
    EXPECT_TRUE(store.missedNames().isEmpty());
    // A name missed again after clearing is kept again; the log line is not repeated.
    store.pixmap("no_such_picture_a");
    EXPECT_EQ(store.missedNames(), QStringList{"no_such_picture_a"});
    EXPECT_EQ(log.count("no_such_picture_a"), 1);
    store.clearMissedNames();
}

}  // namespace
}  // namespace app::widgets
