/*
 * Looks a picture up in the cache first, then in the table of drawing recipes. A recipe's result
 * is kept for later calls, while an unknown name is reported and not cached.
 */
#include "widgets/ImageStore.h"

#include "widgets/LogOnce.h"
#include "widgets/images/ImageRecipes.h"

namespace app::widgets {

ImageStore& ImageStore::shared() {
    static ImageStore instance;
    return instance;
}

QPixmap ImageStore::pixmap(const QString& name) {
    const auto cached = m_pixmaps.constFind(name);
    if (cached != m_pixmaps.constEnd()) return *cached;
    const auto recipe = images::imageRecipes().constFind(name);
    if (recipe == images::imageRecipes().constEnd()) {
        reportMissing(name);
        return QPixmap();
    }
    const QPixmap drawn = QPixmap::fromImage((*recipe)());
    m_pixmaps.insert(name, drawn);
    return drawn;
}

void ImageStore::reportMissing(const QString& name) {
    logOnce("image:" + name.toStdString(), "Image \"" + name.toStdString() + "\" does not exist");
    // Repeated misses of a name reach this point, so the test keeps it listed once; after
    // clearMissedNames it can be listed again.
    if (!m_missed.contains(name)) m_missed.append(name);
}

bool ImageStore::hasImage(const QString& name) {
    return images::imageRecipes().contains(name);
}

QStringList ImageStore::imageNames() {
    return images::imageRecipes().keys();
}

}  // namespace app::widgets
