#pragma once

#include <vector>

#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace app::report::testing {

// One word of a page as `pdftotext -bbox` places it, in points from the page's top left.
struct PdfWord {
    int page = 0;
    QString text;
    QRectF box;
};

// Every word of every page in what `pdftotext -bbox` wrote.
inline std::vector<PdfWord> pdfWords(const QString& html) {
    static const QRegularExpression page(QStringLiteral("<page\\b"));
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" xMax=\"([-\\d.]+)\" yMax=\"([-\\d.]+)\">([^<]*)</word>"));
    std::vector<PdfWord> words;
    int pageNumber = 0;
    for (const QString& line : html.split(u'\n')) {
        if (page.match(line).hasMatch()) ++pageNumber;
        const QRegularExpressionMatch match = word.match(line);
        if (!match.hasMatch()) continue;
        const QPointF topLeft(match.captured(1).toDouble(), match.captured(2).toDouble());
        const QPointF bottomRight(match.captured(3).toDouble(), match.captured(4).toDouble());
        words.push_back({pageNumber, match.captured(5), QRectF(topLeft, bottomRight)});
    }
    return words;
}

// "page N: 'a' over 'b'" for each two words of a page whose boxes overlap by
// more than `slack` points each way (boxes that only touch do not count).
inline QStringList overlappingWords(const std::vector<PdfWord>& words, double slack = 0.5) {
    QStringList found;
    for (std::size_t i = 0; i < words.size(); ++i) {
        for (std::size_t j = i + 1; j < words.size(); ++j) {
            if (words[i].page != words[j].page) continue;
            const QRectF common = words[i].box.intersected(words[j].box);
            if (common.width() > slack && common.height() > slack) {
                found << QStringLiteral("page %1: '%2' over '%3'").arg(words[i].page).arg(words[i].text, words[j].text);
            }
        }
    }
    return found;
}

// The words that are localisation keys rather than texts.
inline QStringList keyWords(const std::vector<PdfWord>& words) {
    static const QRegularExpression key(QStringLiteral("T_[A-Z0-9_]+"));
    QStringList found;
    for (const PdfWord& word : words) {
        if (key.match(word.text).hasMatch()) found << QStringLiteral("page %1: %2").arg(word.page).arg(word.text);
    }
    return found;
}

}  // namespace app::report::testing
