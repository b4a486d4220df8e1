#pragma once
#include <QString>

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

} // namespace qx
