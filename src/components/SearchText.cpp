#include "SearchText.h"

namespace qx {

QString escapeLike(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == kLikeEscape || c == u'%' || c == u'_')
            out += kLikeEscape;
        out += c;
    }
    return out;
}

QString likeStartsWith(const QString& text) {
    return escapeLike(text) + QLatin1Char('%');
}

QString likeContaining(const QString& text) {
    return QLatin1Char('%') + escapeLike(text) + QLatin1Char('%');
}

QString likeIgnoringCase(const QString& column) {
    return QStringLiteral("UPPER(%1) LIKE UPPER(?) ESCAPE '%2'").arg(column, QString(kLikeEscape));
}

QString startsWithFolded(const QString& column) {
    return QStringLiteral("(%1 >= UPPER(?) AND %1 < UPPER(?) || ?)").arg(column);
}

QVariantList startsWithFoldedBinds(const QString& text) {
    // Text compares by code point on both engines: nothing that starts with the text sorts at or
    // after the text followed by the last code point. No text typed starts every value: bound as
    // empty text, not as Null, which compares with nothing.
    const QString typed = text.isNull() ? QStringLiteral("") : text;
    return {typed, typed, QString::fromUcs4(U"\U0010FFFF")};
}

} // namespace qx
