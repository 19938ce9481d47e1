/*
 * Passes the name straight to the shared image store and keeps no copy.
 */
#include "screen/RadioImages.h"

#include "widgets/ImageStore.h"

namespace app::settings::screen {

QPixmap radioImage(const QString& name) { return widgets::ImageStore::shared().pixmap(name); }

}  // namespace app::settings::screen
