#pragma once

#include <QByteArray>
#include <QString>

namespace lumivane::productdata {
class ProductData;
}

namespace app::report {

// The report's document information. Title and creator go into the PDF's
// information dictionary; all four go into its XMP metadata, which is the
// only place the writer can carry the author and subject.
struct ReportDocumentInfo {
    QString title = QStringLiteral("Lumivane");
    QString author;
    QString subject = QStringLiteral("Kest Color Calibration report");
    QString creator;
};

// The author and creator names of the product-data file's "reportDocument"
// section; a missing or empty name keeps the shipped default.
ReportDocumentInfo reportDocumentInfo(const lumivane::productdata::ProductData& productData);
ReportDocumentInfo defaultReportDocumentInfo();

// An XMP packet with the title, author, subject and creator tool.
QByteArray reportXmpMetadata(const ReportDocumentInfo& info);

}  // namespace app::report
