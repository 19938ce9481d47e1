#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringView>

#include <optional>

namespace lumivane::productdata {

// The program's shipped product-data file: one JSON object with "format": 1 and
// one table per top-level key. Each table's owner reads and checks its own
// section; this class only finds the file and checks the envelope.
class ProductData {
public:
    // The largest file accepted; the shipped one is a few kilobytes.
    static constexpr qint64 kLargestFileBytes = 4 * 1024 * 1024;
    static constexpr int kFormat = 1;

    struct Loaded;

    // Reads and checks one file. On failure `error` names the file and the fault.
    static Loaded load(const QString& path);
    // The file the program uses: $LUMIVANE_PRODUCT_DATA, else
    // <executable folder>/../share/lumivane/product-data.json, else the source copy.
    static QString defaultPath();
    static Loaded loadDefault();

    // The table under `name`; an empty object when there is none.
    QJsonObject section(QStringView name) const;
    bool hasSection(QStringView name) const;
    const QString& path() const { return m_path; }

    // Parses text already read (tests, and load()).
    static Loaded parse(const QByteArray& text, const QString& origin);

private:
    ProductData(QJsonObject root, QString path) : m_root(std::move(root)), m_path(std::move(path)) {}

    QJsonObject m_root;
    QString m_path;
};

struct ProductData::Loaded {
    std::optional<ProductData> data;
    QString error;
    explicit operator bool() const { return data.has_value(); }
};

}  // namespace lumivane::productdata
