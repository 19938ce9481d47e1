/*
 * Supplies the report's author, creator, title and subject, and turns them into XMP. The names
 * come from product data or from the defaults here; title and subject keep the initial values of
 * ReportDocumentInfo unless a caller changes them.
 */
#include "report/ReportDocumentInfo.h"

#include <QJsonObject>

#include "productdata/ProductData.h"

namespace app::report {
namespace {

const QString kDefaultAuthor = QStringLiteral("Kest");
const QString kDefaultCreator = QStringLiteral("Kest Color Calibration");

// A missing key or a value that is not a string reads as empty, and trimming makes a name of
// blanks empty too, so these cases return the fallback.
QString nameOr(const QJsonObject& section, const char* key, const QString& fallback) {
    const QString name = section.value(QLatin1String(key)).toString().trimmed();
    return name.isEmpty() ? fallback : name;
}

}  // namespace

ReportDocumentInfo defaultReportDocumentInfo() {
    ReportDocumentInfo info;
    info.author = kDefaultAuthor;
    info.creator = kDefaultCreator;
    return info;
}

ReportDocumentInfo reportDocumentInfo(const lumivane::productdata::ProductData& productData) {
    const QJsonObject section = productData.section(u"reportDocument");
    ReportDocumentInfo info;
    info.author = nameOr(section, "author", kDefaultAuthor);
    info.creator = nameOr(section, "creator", kDefaultCreator);
    return info;
}

QByteArray reportXmpMetadata(const ReportDocumentInfo& info) {
    // XMP stores title and description as language alternatives, hence the x-default wrapper.
    // Escaping turns "A & B" into "A &amp; B", which keeps the XML well formed.
    const auto alt = [](const QString& text) {
        return QStringLiteral("<rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt>").arg(text.toHtmlEscaped());
    };
    // The four values go in with one arg() call, so a "%2" inside a title is not taken for a
    // placeholder.
    const QString packet =
        QStringLiteral(
            "<?xpacket begin=\"\uFEFF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
            "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
            "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
            "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
            "  xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n"
            "<dc:title>%1</dc:title>\n"
            "<dc:creator><rdf:Seq><rdf:li>%2</rdf:li></rdf:Seq></dc:creator>\n"
            "<dc:description>%3</dc:description>\n"
            "<xmp:CreatorTool>%4</xmp:CreatorTool>\n"
            "</rdf:Description>\n"
            "</rdf:RDF>\n"
            "</x:xmpmeta>\n"
            "<?xpacket end=\"w\"?>")
            .arg(alt(info.title), info.author.toHtmlEscaped(), alt(info.subject), info.creator.toHtmlEscaped());
    return packet.toUtf8();
}

}  // namespace app::report
