#pragma once
#include <QString>
#include <QVariantList>

namespace qx {

// Every LIKE over typed text names this escape character (`LIKE ? ESCAPE '\'`): PostgreSQL takes
// the backslash as its escape by default and SQLite has none, so only a named one makes the same
// text find the same rows on both engines.
inline constexpr QChar kLikeEscape = u'\\';

// The typed text with the escape character and the wildcards `%` and `_` escaped, so that it
// matches only itself.
QString escapeLike(const QString& text);
// A pattern for values that start with the text.
QString likeStartsWith(const QString& text);
// A pattern for values that contain the text.
QString likeContaining(const QString& text);

// The condition that `column` matches the bound pattern whatever the case, on both engines
// (`LIKE` ignores case only on SQLite): codes, ids and hospital numbers as much as names.
QString likeIgnoringCase(const QString& column);

// The condition that `column`, whose text is stored in upper case (a folded column, a code),
// starts with the bound text folded to upper case; binds: startsWithFoldedBinds(text). A range
// rather than a LIKE, so that an ordinary index of the column serves it on both engines (neither
// engine's LIKE can use one there).
QString startsWithFolded(const QString& column);
QVariantList startsWithFoldedBinds(const QString& text);

} // namespace qx
