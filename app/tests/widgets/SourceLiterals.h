#pragma once

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <vector>

// Reads the program's own sources (app/ and helpers/ under LUMIVANE_SOURCE_ROOT,
// their tests left out) to find the names the code hands to a call.
namespace source_literals {

struct Literal {
    QString callee;
    QString text;
    QString where;  // "<file>:<line>"
};

// A source file without its comments, line breaks kept so lines still count.
inline QString withoutComments(const QString& text) {
    static const QRegularExpression comments(QStringLiteral(R"(//[^\n]*|/\*.*?\*/)"),
                                             QRegularExpression::DotMatchesEverythingOption);
    QString result = text;
    QRegularExpressionMatchIterator it = comments.globalMatch(text);
    qsizetype removed = 0;
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        // A "//" inside a string literal is left alone: the match starts after an odd number of quotes.
        if (text.left(match.capturedStart()).section(QLatin1Char('\n'), -1).count(QLatin1Char('"')) % 2 != 0) continue;
        const QString kept(match.captured().count(QLatin1Char('\n')), QLatin1Char('\n'));
        result.replace(match.capturedStart() - removed, match.capturedLength(), kept);
        removed += match.capturedLength() - kept.size();
    }
    return result;
}

// The program's source files whose path (relative to the root) matches `pattern`.
inline QStringList sourceFiles(const QRegularExpression& pattern) {
    QStringList files;
    for (const char* top : {"app", "helpers"}) {
        const QString root = QStringLiteral(LUMIVANE_SOURCE_ROOT "/") + QLatin1String(top);
        QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = path.mid(static_cast<qsizetype>(sizeof(LUMIVANE_SOURCE_ROOT)));
            if (relative.contains(QStringLiteral("/tests/"))) continue;
            if (pattern.match(relative).hasMatch()) files << path;
        }
    }
    return files;
}

inline QString readSource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return withoutComments(QString::fromUtf8(file.readAll()));
}

// Every string literal in the arguments of a call of one of `callees` (a
// member call, a free call or a qualified one), up to the end of its statement.
inline std::vector<Literal> literalsPassedTo(const QStringList& callees) {
    std::vector<Literal> found;
    if (callees.isEmpty()) return found;
    const QRegularExpression call(QStringLiteral(R"(\b(%1)\s*\(([^;{}]*))").arg(callees.join(QLatin1Char('|'))));
    static const QRegularExpression literal(QStringLiteral(R"lit("((?:[^"\\\n]|\\.)*)")lit"));
    for (const QString& path : sourceFiles(QRegularExpression(QStringLiteral(".")))) {
        const QString text = readSource(path);
        QRegularExpressionMatchIterator calls = call.globalMatch(text);
        while (calls.hasNext()) {
            const QRegularExpressionMatch match = calls.next();
            const QString where = path.mid(static_cast<qsizetype>(sizeof(LUMIVANE_SOURCE_ROOT))) + QLatin1Char(':') +
                                  QString::number(text.left(match.capturedStart()).count(QLatin1Char('\n')) + 1);
            QRegularExpressionMatchIterator literals = literal.globalMatch(match.captured(2));
            while (literals.hasNext()) found.push_back({match.captured(1), literals.next().captured(1), where});
        }
    }
    return found;
}

}  // namespace source_literals
