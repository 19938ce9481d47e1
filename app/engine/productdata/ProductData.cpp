/*
 * Finds the product data on disk, reads it under a size limit and checks its outer shape before a
 * caller can see a table. loadDefault runs defaultPath, load and parse in turn, and the first
 * check that fails ends the chain through failure. A Loaded therefore holds either data with an
 * empty error, or an error with no data. The object keeps the root and the origin it was given,
 * and section and hasSection only read them.
 */
#include "productdata/ProductData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

namespace lumivane::productdata {
namespace {

ProductData::Loaded failure(const QString& origin, const QString& why) {
    return {std::nullopt, QStringLiteral("product data %1: %2").arg(origin, why)};
}

QString executableFolder() {
    // /proc/self/exe works before (and without) a QCoreApplication.
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    // Resolving the link gives the folder of the real binary. An empty result makes defaultPath
    // skip the installed copy.
    const QString target = exe.canonicalFilePath();
    return target.isEmpty() ? QString() : QFileInfo(target).absolutePath();
}

}  // namespace

ProductData::Loaded ProductData::parse(const QByteArray& text, const QString& origin) {
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        return failure(origin, QStringLiteral("not JSON (%1 at offset %2)")
                                   .arg(parseError.errorString())
                                   .arg(parseError.offset));
    }
    if (!document.isObject()) {
        return failure(origin, QStringLiteral("the top level is not an object"));
    }
    QJsonObject root = document.object();
    const QJsonValue format = root.value(QStringLiteral("format"));
    // JSON numbers compare as doubles, so 1 and 1.0 both pass, while a missing key or the string
    // "1" fails.
    if (!format.isDouble() || format.toDouble() != kFormat) {
        return failure(origin, QStringLiteral("\"format\" is not %1").arg(kFormat));
    }
    // After this loop, a name other than "format" for which section() gives an empty object is
    // either absent or an empty table, never a value of the wrong type.
    for (auto it = root.constBegin(); it != root.constEnd(); ++it) {
        if (it.key() != QStringLiteral("format") && !it.value().isObject()) {
            return failure(origin, QStringLiteral("section \"%1\" is not an object").arg(it.key()));
        }
    }
    return {ProductData(std::move(root), origin), QString()};
}

ProductData::Loaded ProductData::load(const QString& path) {
    QFile file(path);
    const QFileInfo info(path);
    if (!info.exists()) {
        return failure(path, QStringLiteral("no such file"));
    }
    if (!info.isFile()) {
        return failure(path, QStringLiteral("not a regular file"));
    }
    if (info.size() > kLargestFileBytes) {
        return failure(path, QStringLiteral("larger than %1 bytes").arg(kLargestFileBytes));
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return failure(path, file.errorString());
    }
    // Asks for one byte past the limit, so a file that grew after the size check is still caught:
    // 4194304 bytes pass, 4194305 are refused.
    const QByteArray text = file.read(kLargestFileBytes + 1);
    if (text.size() > kLargestFileBytes) {
        return failure(path, QStringLiteral("larger than %1 bytes").arg(kLargestFileBytes));
    }
    return parse(text, path);
}

QString ProductData::defaultPath() {
    const QString fromEnvironment = qEnvironmentVariable("LUMIVANE_PRODUCT_DATA");
    // An override is returned without testing that it exists, so a wrong path ends as an error
    // from load() and not as a silent fallback.
    if (!fromEnvironment.isEmpty()) {
        return fromEnvironment;
    }
    const QString folder = executableFolder();
    if (!folder.isEmpty()) {
        const QString installed =
            QDir(folder).absoluteFilePath(QStringLiteral("../share/lumivane/product-data.json"));
        if (QFileInfo::exists(installed)) {
            return QDir::cleanPath(installed);
        }
    }
    return QStringLiteral(LUMIVANE_PRODUCT_DATA_SOURCE);
}

ProductData::Loaded ProductData::loadDefault() { return load(defaultPath()); }

QJsonObject ProductData::section(QStringView name) const {
    return m_root.value(name).toObject();
}

bool ProductData::hasSection(QStringView name) const { return m_root.value(name).isObject(); }

}  // namespace lumivane::productdata
