#pragma once
#include <QString>

// The pharmacy's transcribed prescription lines (tbPharmaTranscription). A line is served once a
// stock-card line carries its request number: the stock ledger marks it Served in the save that
// posts that line, so that the readers of the waiting lines never read the stock card for them.
namespace qx::hospitaldb {

// SQL condition true for a line still waiting of the transcription aliased `t`: no status set
// (revoked is 'R') and not served. The partial index of the waiting lines is over this condition.
inline QString waitingTranscriptionSql(const QString& t) {
    return QStringLiteral("%1.Served = 0 AND COALESCE(TRIM(%1.RecordStatus), '') = ''").arg(t);
}

} // namespace qx::hospitaldb
