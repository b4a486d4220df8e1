#include "hospitaldb/SalesInvoiceWords.h"

#include <QRegularExpression>
#include <QSet>

namespace qx::hospitaldb {

void addSalesInvoiceWords(Connection& c, const QString& number, const QString& payee) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QStringList words = payee.split(blanks, Qt::SkipEmptyParts);
    words.prepend(number);
    QSet<QString> seen;
    for (const QString& word : words) {
        if (seen.contains(word))
            continue;
        seen.insert(word);
        // Folded as the search folds the typed text; a word that folds like another is kept once.
        c.execute(QStringLiteral("INSERT INTO tbInvSalesInvoiceWord (SINumber, Word) VALUES (?, UPPER(?)) "
                                 "ON CONFLICT (Word, SINumber) DO NOTHING"),
                  {number, word});
    }
}

} // namespace qx::hospitaldb
